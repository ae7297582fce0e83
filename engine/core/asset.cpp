/*
 * Keeps a process-wide catalogue of asset entries and turns an entry into a loaded asset the first
 * time it is looked up. A lookup goes from the loaded assets to the remembered failures, then to
 * the catalogue entry and the loader registered for its kind. The mutex guards the maps but is
 * released during a decode; the set of ids being decoded keeps a second thread from starting the
 * same work. Loaders have to be registered before the first lookup of their kind, because a
 * failure is remembered and not retried until the id is added again or the store is cleared.
 */
#include "engine/core/asset.h"

namespace engine {

AssetStore& AssetStore::instance() {
  static AssetStore store;
  return store;
}

void AssetStore::add_entry(AssetEntry entry) {
  std::lock_guard lock(mutex_);
  std::string id = entry.id;
  // A new entry deserves a new attempt, so an earlier failure under this id is forgotten.
  failed_.erase(id);
  entries_[id] = std::move(entry);
}

// The lock ends with the call, but map nodes do not move, so the pointer holds until clear() and
// sees a later add_entry of the same id in place.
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
  // The id is copied out before the asset is moved into the map.
  std::string id = asset->id();
  failed_.erase(id);
  loaded_[id] = std::move(asset);
}

Asset* AssetStore::find(std::string_view id) {
  std::unique_lock lock(mutex_);
  // Another thread decoding this asset: wait for it rather than decode twice.
  while (loading_.count(id)) loaded_or_failed_.wait(lock);
  if (auto it = loaded_.find(id); it != loaded_.end()) return it->second.get();
  if (failed_.count(id)) return nullptr;
  auto e = entries_.find(id);
  // An unknown id is not recorded as failed, so an entry added later is found at once.
  if (e == entries_.end()) return nullptr;
  auto l = loaders_.find(e->second.kind);
  if (l == loaders_.end()) {
    failed_[std::string(id)] = true;
    return nullptr;
  }
  // The decode runs unlocked, so the main thread's lookups of assets already
  // loaded never wait behind the loading thread's work.
  const AssetEntry entry = e->second;
  const AssetLoader loader = l->second;
  // Entry, loader and key are all copies: once the lock is released another thread may change the
  // maps.
  const std::string key(id);
  loading_.insert(key);
  lock.unlock();
  std::unique_ptr<Asset> asset = loader(entry);
  lock.lock();
  loading_.erase(key);
  // Woken threads cannot go on until this one releases the mutex, and by then the result is in
  // loaded_ or failed_.
  loaded_or_failed_.notify_all();
  if (!asset) {
    failed_[key] = true;
    return nullptr;
  }
  asset->set_id(key);
  Asset* raw = asset.get();
  loaded_[key] = std::move(asset);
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
