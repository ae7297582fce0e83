#pragma once
// What the board tests share: the game's content cooked for real (art,
// letters, pictures, voices, sounds, animations and the boards) into a
// folder beside the test binary, once per build. Every test process finds
// it there; a rebuilt binary or changed content redoes only what changed,
// as the cooker does. Test processes may run side by side, so a lock file
// keeps the cooking to one of them at a time.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/media/media_types.h"
#include "engine/scene/catalogue.h"
#include "engine/scene/template.h"
#include "engine/sequence/sequence_types.h"
#include "engine/ui/ui_types.h"
#include "game/components.h"
#include "tests/tools/cooker/cooker_test_support.h"
#include "tools/cooker/animal_rewards.h"
#include "tools/cooker/catalogue_writer.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/stage_code.h"
#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"

namespace cooker::board_testing {

namespace fs = std::filesystem;

struct CookedContent {
  fs::path out_dir;
  fs::path catalogue;
  LettersTable letters;
  std::vector<CookedAsset> assets;
  std::string error;  // empty when the cook went through

  bool has(const std::string& id) const {
    for (const CookedAsset& a : assets)
      if (a.id == id) return true;
    return false;
  }
  const CookedAsset* find(const std::string& id) const {
    for (const CookedAsset& a : assets)
      if (a.id == id) return &a;
    return nullptr;
  }
};

inline fs::path cooked_cache_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::temp_directory_path() : exe.parent_path()) / "board-test-content";
}

class CookLock {
 public:
  explicit CookLock(const fs::path& file) : fd_(::open(file.c_str(), O_CREAT | O_RDWR, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~CookLock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  CookLock(const CookLock&) = delete;
  CookLock& operator=(const CookLock&) = delete;

 private:
  int fd_;
};

// True when `stamp` is newer than the test binary and every content file:
// the cooked folder is complete and nothing it is made from has changed.
inline bool cook_is_fresh(const fs::path& stamp) {
  std::error_code ec;
  const auto made = fs::last_write_time(stamp, ec);
  if (ec) return false;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || fs::last_write_time(exe, ec) > made || ec) return false;
  for (auto it = fs::recursive_directory_iterator(testing::content_dir(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (fs::last_write_time(it->path(), ec) > made) return false;
  return !ec;
}

inline std::vector<CookedAsset> read_catalogue_assets(const fs::path& file) {
  std::vector<CookedAsset> assets;
  std::ifstream in(file, std::ios::binary);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("assets")) return assets;
  for (const nlohmann::json& a : doc["assets"])
    assets.push_back({a.value("id", ""), a.value("kind", ""), a.value("file", ""), a.value("width", 0),
                      a.value("height", 0), a.value("length", 0.0)});
  return assets;
}

inline const CookedContent& cooked() {
  static const CookedContent content = [] {
    CookedContent c;
    c.out_dir = cooked_cache_dir();
    c.catalogue = c.out_dir / "catalogue.json";
    std::error_code ec;
    fs::create_directories(c.out_dir, ec);
    const CookLock lock(c.out_dir.string() + ".lock");
    const fs::path stamp = c.out_dir / "cooked.stamp";
    try {
      CookError error;
      if (!read_letters_table(testing::content_dir() / "letters.tsv", c.letters, error)) throw error;
      if (!read_animal_rewards(testing::content_dir(), c.letters, error)) throw error;
      if (cook_is_fresh(stamp)) {
        c.assets = read_catalogue_assets(c.catalogue);
        if (!c.assets.empty()) return c;
      }
      CookContext ctx;
      ctx.content_dir = testing::content_dir();
      ctx.out_dir = c.out_dir;
      ctx.vector_art_dir = testing::vector_art_dir();
      ctx.letters = &c.letters;
      // A cache cooked by an older cooker may still hold its work files.
      move_old_work_files(ctx);
      using Stage = std::vector<CookedAsset> (*)(const CookContext&);
      const std::pair<const char*, Stage> stages[] = {
          {"visual", cook_svg_art}, {"visual", cook_letter_art},    {"visual", cook_pictures}, {"audio", cook_voices},
          {"audio", cook_sounds},   {"animation", cook_animations}, {"boards", cook_boards}};
      for (const auto& [code, stage] : stages) {
        // As the cooker runs them: what older stage code made is made again.
        begin_stage(ctx, code, stage_code(code));
        std::vector<CookedAsset> made = stage(ctx);
        end_stage();
        c.assets.insert(c.assets.end(), made.begin(), made.end());
      }
      write_catalogue(c.catalogue, c.assets, nlohmann::json::array());
      std::ofstream(stamp) << "cooked\n";
    } catch (const CookError& e) {
      c.error = e.file + ":" + std::to_string(e.row) + ": " + e.message;
    }
    return c;
  }();
  return content;
}

// The engine's and the game's types, and the cooked catalogue in the asset store.
inline void load_cooked_catalogue() {
  engine::AssetStore::instance().clear();
  engine::register_ui_types();
  engine::register_media_types();
  engine::register_sequence_types();
  engine::register_content_loaders();
  game::register_game_types();
  const engine::Catalogue cat = engine::load_catalogue(cooked().catalogue.string());
  for (const engine::ContentError& e : cat.errors) ADD_FAILURE() << engine::to_string(e);
}

// The layout sidecars lie in the work folder beside the cooked one.
inline fs::path cooked_work_dir() {
  CookContext ctx;
  ctx.out_dir = cooked().out_dir;
  return work_folder(ctx);
}
inline ArtLayout letter_sidecar(int n) {
  return read_layout(cooked_work_dir() / "layout" / "letters" / (std::to_string(n) + ".json"));
}
inline ArtLayout animal_sidecar(int n) {
  return read_layout(cooked_work_dir() / "layout" / "animals" / (std::to_string(n) + ".json"));
}

// The letters the tests look at closely: the first, one without dots, the
// last (whose dots are a piece of their own).
inline const std::vector<int>& sample_letters() {
  static const std::vector<int> n = {1, 8, 28};
  return n;
}

}  // namespace cooker::board_testing
