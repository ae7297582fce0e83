#include "engine/core/asset.h"

namespace engine {

AssetStore& AssetStore::instance() {
  static AssetStore store;
  return store;
}

void AssetStore::add_entry(AssetEntry entry) {
  std::lock_guard lock(mutex_);
  std::string id = entry.id;
  failed_.erase(id);
  entries_[id] = std::move(entry);
}

const AssetEntry* AssetStore::entry(std::string_view id) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

bool AssetStore::known(std::string_view id) const {
  std::lock_guard lock(mutex_);
  return entries_.count(id) || loaded_.count(id);
}

void AssetStore::set_loader(std::string kind, AssetLoader loader) {
  std::lock_guard lock(mutex_);
  loaders_[std::move(kind)] = std::move(loader);
}

void AssetStore::add(std::unique_ptr<Asset> asset) {
  if (!asset) return;
  std::lock_guard lock(mutex_);
  std::string id = asset->id();
  failed_.erase(id);
  loaded_[id] = std::move(asset);
}

Asset* AssetStore::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  if (auto it = loaded_.find(id); it != loaded_.end()) return it->second.get();
  if (failed_.count(id)) return nullptr;
  auto e = entries_.find(id);
  if (e == entries_.end()) return nullptr;
  auto l = loaders_.find(e->second.kind);
  std::unique_ptr<Asset> asset = l == loaders_.end() ? nullptr : l->second(e->second);
  if (!asset) {
    failed_[std::string(id)] = true;
    return nullptr;
  }
  asset->set_id(std::string(id));
  Asset* raw = asset.get();
  loaded_[std::string(id)] = std::move(asset);
  return raw;
}

void AssetStore::preload(std::string_view id) { find(id); }

void AssetStore::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  loaded_.clear();
  failed_.clear();
  loaders_.clear();
  root_.clear();
}

}  // namespace engine
