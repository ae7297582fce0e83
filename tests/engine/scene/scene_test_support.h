#pragma once
// Shared pieces of the scene and content tests: a folder for content files,
// small component and asset types registered under test names (the gate that
// holds the loading thread is tests/support/load_gate.h).
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/scene/content_error.h"
#include "engine/scene/template.h"

namespace engine::scene_testing {

// A fresh folder per test, removed afterwards.
class ContentFolder {
 public:
  ContentFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ldg-scene-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ContentFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  // Writes `text` to `relative` (folders made as needed) and returns the full path.
  std::string write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return file.string();
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A decoded test asset; remembers which thread decoded it.
struct Blob : Asset {
  std::thread::id decoded_on;
};

inline std::atomic<int>& blob_decodes() {
  static std::atomic<int> n{0};
  return n;
}

inline void register_blob_loader() {
  AssetStore::instance().set_loader("blob", [](const AssetEntry&) {
    auto b = std::make_unique<Blob>();
    b->decoded_on = std::this_thread::get_id();
    ++blob_decodes();
    return std::unique_ptr<Asset>(std::move(b));
  });
}

inline void add_blob_entry(const std::string& id) { AssetStore::instance().add_entry({id, "blob", id + ".bin"}); }

// A component with one field of every kind the loader fills, and a record of
// what its creation callback saw.
struct Probe : Component {
  int count = 0;
  float speed = 1;
  std::string label;
  bool flag = false;
  ObjectRef target;
  Ref<Probe> partner;
  AssetRef<Blob> blob;
  std::vector<ObjectRef> targets;
  Color tint{1, 1, 1, 1};

  bool awoke = false;
  int count_at_awake = -1;
  Object* target_at_awake = nullptr;
  bool enabled_called = false;

  void awake() override {
    awoke = true;
    count_at_awake = count;
    target_at_awake = target.get();
  }
  void on_enable() override { enabled_called = true; }

  static void describe(TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("flag", &Probe::flag)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("blob", &Probe::blob)
        .field("targets", &Probe::targets)
        .field("tint", &Probe::tint);
  }
};

// A second type, for "the object has no component of the wanted type".
struct Marker : Component {
  std::string note;
  static void describe(TypeBuilder<Marker>& t) { t.field("note", &Marker::note); }
};

// A single instance per world: a second copy removes its own object when created.
struct OnlyOne : Component {
  static inline Ref<OnlyOne> live;
  void awake() override {
    if (live.get() && live.get() != this) {
      world().destroy(&object());
      return;
    }
    live = Ref<OnlyOne>(this);
  }
};

inline void register_test_types() {
  auto& r = TypeRegistry::instance();
  r.add<Probe>("SceneTestProbe");
  r.add<Marker>("SceneTestMarker");
  r.add<OnlyOne>("SceneTestOnlyOne");
}

// Fresh singletons for every test: the asset store and the log are process-wide.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetStore::instance().clear();
    register_content_loaders();
    register_blob_loader();
    register_test_types();
    OnlyOne::live = {};
    echo_ = log().echo();
    log().set_echo(false);
    log().take_lines();
  }
  void TearDown() override {
    AssetStore::instance().clear();
    log().set_echo(echo_);
  }

  bool logged_warning(const std::string& text) const {
    for (const LogLine& l : log().lines())
      if (l.level == LogLevel::warning && l.text.find(text) != std::string::npos) return true;
    return false;
  }

  ContentFolder folder;

 private:
  bool echo_ = true;
};

inline std::string describe(const std::vector<ContentError>& errors) {
  std::string s;
  for (const ContentError& e : errors) s += "  " + to_string(e) + "\n";
  return s;
}

}  // namespace engine::scene_testing
