// The sound stage: effects and music loops from the recipes in content/sounds.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

#include "tools/cooker/audio/parallel_jobs.h"
#include "tools/cooker/audio/sound_render.h"
#include "tools/cooker/stages.h"

namespace cooker {

namespace fs = std::filesystem;

namespace {

// What the game plays, and of which kind.
const std::map<std::string, std::string>& game_sounds() {
  // A sound must be listed here for its absence to stop the cook; recipes beyond this list are
  // cooked all the same.
  static const std::map<std::string, std::string> sounds = {{"click", "sfx"},     {"pick", "sfx"},  {"wrong", "sfx"},
                                                            {"chosen", "sfx"},    {"swipe", "sfx"}, {"crab_in", "sfx"},
                                                            {"crab_out", "sfx"},  {"pop", "sfx"},   {"sparkle", "sfx"},
                                                            {"bubbles", "music"}, {"sea", "music"}};
  return sounds;
}

}  // namespace

// Every recipe is parsed and checked against the game's list before the first one is rendered, so
// a mistake in any of them shows up before the slow work starts.
std::vector<CookedAsset> cook_sounds(const CookContext& ctx) {
  auto start = std::chrono::steady_clock::now();
  const fs::path dir = ctx.content_dir / "sounds";
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder raises no error here. It yields no files, and the check below then reports
  // the first name in map order, "bubbles".
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the order of the returned assets stable.
  std::sort(files.begin(), files.end());

  std::vector<SoundRecipe> recipes;
  for (const auto& f : files) recipes.push_back(read_sound_recipe(f));
  for (const auto& [name, kind] : game_sounds()) {
    auto it = std::find_if(recipes.begin(), recipes.end(), [&](const SoundRecipe& r) { return r.name == name; });
    fs::path file = dir / (name + ".tsv");
    if (it == recipes.end()) throw CookError{file.string(), 0, "missing: the game plays " + kind + "/" + name};
    if (it->kind != kind) throw CookError{file.string(), 0, "the game plays this sound as " + kind + "/" + name};
  }

  // Sized beforehand so that each job writes only its own element, which needs no lock and keeps
  // the recipes' order.
  std::vector<CookedAsset> assets(recipes.size());
  run_parallel(recipes.size(), [&](std::size_t i) {
    const SoundRecipe& r = recipes[i];
    fs::path out = ctx.out_dir / r.cooked_file();
    std::optional<double> length;
    if (!ctx.force && up_to_date(out, {r.file})) length = sound_file_seconds(out);
    // Reached with no length when the cook is forced, the clip is out of date, or its header
    // cannot be read, so a damaged clip is rendered again.
    if (!length || *length <= 0) length = render_sound(r, out);
    // A sound that changed format leaves its old file, which would ship unused.
    for (const char* ext : {".wav", ".ogg"}) {
      const fs::path other = ctx.out_dir / r.kind / (r.name + ext);
      std::error_code gone;
      // Usually there is no such file, so the result is ignored.
      if (other != out) fs::remove(other, gone);
    }
    assets[i] = {r.id(), "clip", r.cooked_file(), 0, 0, *length};
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "sounds: " << assets.size() << " clips in " << seconds << " s\n";
  return assets;
}

}  // namespace cooker
