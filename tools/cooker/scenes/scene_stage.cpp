// Scenes: every content/scenes/<name>.json is expanded (parts, repeats over
// the letters table; see scene_expand.h), checked with the engine's content
// loader against the cooked assets, and written to scenes/<name>.json. The
// build list (content/scenes/build_list.json) must name only cooked scenes.
// Cooked scenes are compact JSON, rewritten only when their text changes.
// content/settings.json (the app's identifier and links) goes beside the catalogue.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/audio/vowelled_words.h"
#include "tools/cooker/catalogue_writer.h"
#include "tools/cooker/game_types.h"
#include "tools/cooker/scenes/scene_check.h"
#include "tools/cooker/scenes/scene_expand.h"
#include "tools/cooker/stages.h"
#include "tools/cooker/visual/cook_files.h"

namespace cooker {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kBuildList = "build_list.json";
constexpr const char* kSettings = "settings.json";

// Scenes cooked earlier whose source is gone would still load by their old name.
void remove_stale(const fs::path& folder, const std::set<std::string>& made) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() == ".json" && !made.count("scenes/" + p.filename().string())) fs::remove(p, ec);
  }
}

}  // namespace

std::vector<CookedAsset> cook_scenes(const CookContext& ctx) {
  const fs::path scenes_dir = ctx.content_dir / "scenes";
  if (!fs::is_directory(scenes_dir)) return {};

  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(scenes_dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != kBuildList)
      sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());

  const SceneSources expand{scenes_dir / "parts", ctx.content_dir / "templates", ctx.letters,
                            read_vowelled_words(ctx.content_dir / "voice")};
  register_game_types(ctx.content_dir);
  const SceneCheck check{ctx.out_dir, cooked_assets(ctx.out_dir)};
  std::set<std::string> made;
  for (const fs::path& src : sources) {
    const std::string file = src.string();
    const Json scene = expand_scene(read_json_source(src), expand, file);
    check_scene(scene, file, check);
    const std::string cooked = "scenes/" + src.filename().string();
    write_if_changed(ctx.out_dir / cooked, scene.dump() + "\n");
    made.insert(cooked);
  }
  remove_stale(ctx.out_dir / "scenes", made);

  // The app's identity and links, read by the menu and the rating panel,
  // travel with the scenes so the app finds them beside the catalogue.
  if (const fs::path settings = ctx.content_dir / kSettings; fs::is_regular_file(settings)) {
    // Broken JSON stops the cook here, not in the player's hands.
    write_cooked_json(read_json_source(settings), settings, ctx.out_dir / kSettings, ctx.force);
  }

  const Json list = read_build_list(ctx.content_dir);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string f = list[i]["file"].get<std::string>();
    if (!made.count(f))
      throw CookError{(scenes_dir / kBuildList).string(), 0,
                      "scene " + std::to_string(i) + " (" + list[i]["name"].get<std::string>() + "): \"" + f +
                          "\" is not a cooked scene (scenes/<name>.json from content/scenes/<name>.json)"};
  }
  // Scenes are listed in the catalogue's build list, not among its assets.
  return {};
}

}  // namespace cooker
