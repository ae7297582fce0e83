#pragma once
// Assets (sprites, clips, animation clips, templates...) are named by ids
// such as "letters/1/outline". References hold the id and look the asset up
// when used, so a missing asset resolves to nothing instead of failing.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& id() const { return id_; }
  void set_id(std::string id) { id_ = std::move(id); }

 private:
  std::string id_;
};

// One entry of the cooked asset catalogue.
struct AssetEntry {
  std::string id;
  std::string kind;  // "sprite", "clip", "animation", "template", "video", ...
  std::string file;  // path of the cooked file (relative to the data root)
  int width = 0, height = 0;
  double length = 0;  // seconds, for clips and videos
};

// Loads one kind of asset from its catalogue entry; nullptr when it cannot.
using AssetLoader = std::function<std::unique_ptr<Asset>(const AssetEntry&)>;

class AssetStore {
 public:
  static AssetStore& instance();

  void set_root(std::string folder) { root_ = std::move(folder); }
  const std::string& root() const { return root_; }
  void add_entry(AssetEntry entry);
  const AssetEntry* entry(std::string_view id) const;
  bool known(std::string_view id) const;
  const std::map<std::string, AssetEntry, std::less<>>& entries() const { return entries_; }

  void set_loader(std::string kind, AssetLoader loader);
  // Adds a ready asset (tests, generated content). Replaces one of the same id.
  void add(std::unique_ptr<Asset> asset);
  // The asset with this id, loading it on first use; nullptr when unknown,
  // failed, or not a T.
  Asset* find(std::string_view id);
  template <class T>
  T* find(std::string_view id) {
    return dynamic_cast<T*>(find(id));
  }
  // Loads now (for the asynchronous scene load, which may call it off the main thread).
  void preload(std::string_view id);
  void clear();

 private:
  mutable std::recursive_mutex mutex_;
  std::condition_variable_any loaded_or_failed_;
  std::set<std::string, std::less<>> loading_;  // being decoded, unlocked
  std::string root_;
  std::map<std::string, AssetEntry, std::less<>> entries_;
  std::map<std::string, AssetLoader, std::less<>> loaders_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded_;
  std::map<std::string, bool, std::less<>> failed_;
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string id) : id_(std::move(id)) {}
  AssetRef(const T* asset) : id_(asset ? asset->id() : std::string{}) {}  // NOLINT
  T* get() const { return id_.empty() ? nullptr : AssetStore::instance().find<T>(id_); }
  explicit operator bool() const { return get() != nullptr; }
  const std::string& id() const { return id_; }
  bool empty() const { return id_.empty(); }
  bool operator==(const AssetRef& o) const { return id_ == o.id_; }

 private:
  std::string id_;
};

}  // namespace engine
