// cooker --content <dir> --out <dir> [--vector-art <dir>] [--force] [--only art,letters,...] [--verbose]
// Turns the source content into the cooked assets and catalogue.json.
// --only runs some stages (the catalogue then lists only what they made);
// --verbose prints each stage's time.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/cooker/animal_rewards.h"
#include "tools/cooker/catalogue_writer.h"
#include "tools/cooker/stage_code.h"
#include "tools/cooker/stages.h"

namespace {

// Shown by usage() only; the names that --only is matched against are those in the stages table in
// main, so the two must be kept in step.
constexpr const char* kStageNames = "art,letters,pictures,voices,sounds,animations,boards,tracing,scenes";

// An empty list selects every stage, which is how a run without --only does them all.
bool listed(const std::string& list, const std::string& name) {
  // Commas are put round both sides so that only a whole entry matches: "letters" is found in
  // ",art,letters,", while "letter" is not.
  return list.empty() || ("," + list + ",").find("," + name + ",") != std::string::npos;
}

// Returns 2 for a bad command line, so a calling script can tell it from a failed cook, which
// gives 1.
int usage() {
  std::fprintf(stderr,
               "usage: cooker --content <dir> --out <dir> [--vector-art <dir>] [--force] [--only %s] [--verbose]\n",
               kStageNames);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  cooker::CookContext ctx;
  std::string only;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value matches only when another argument follows; given last, it
    // falls through to usage().
    if (!std::strcmp(argv[i], "--content") && i + 1 < argc)
      ctx.content_dir = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      ctx.out_dir = argv[++i];
    else if (!std::strcmp(argv[i], "--vector-art") && i + 1 < argc)
      ctx.vector_art_dir = argv[++i];
    else if (!std::strcmp(argv[i], "--force"))
      ctx.force = true;
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
      only = argv[++i];
    else if (!std::strcmp(argv[i], "--verbose"))
      verbose = true;
    else
      return usage();
  }
  if (ctx.content_dir.empty() || ctx.out_dir.empty()) return usage();

  const auto started = std::chrono::steady_clock::now();
  // A failure here returns at once, as nothing has been started yet that needs shutting down.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "cooker: cannot start the font library: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  int status = 0;
  try {
    cooker::LettersTable letters;
    cooker::CookError error;
    // Both readers report failure by returning false with the details in error; throwing it sends
    // them to the same handler as errors from the stages.
    if (!cooker::read_letters_table(ctx.content_dir / "letters.tsv", letters, error)) throw error;
    if (!cooker::read_animal_rewards(ctx.content_dir, letters, error)) throw error;
    // ctx only borrows the table, which lives until the try block ends, so every stage has to run
    // inside that block.
    ctx.letters = &letters;
    cooker::move_old_work_files(ctx);

    using Stage = std::vector<cooker::CookedAsset> (*)(const cooker::CookContext&);
    struct StageRun {
      const char* name;
      Stage run;
      const char* code;  // the folder of its code under tools/cooker/
    };
    // Stages run in the order of this table, whatever order --only gives: "--only scenes,art"
    // still cooks the art first.
    const StageRun stages[] = {
        {"art", cooker::cook_svg_art, "visual"},
        {"letters", cooker::cook_letter_art, "visual"},
        {"pictures", cooker::cook_pictures, "visual"},
        {"voices", cooker::cook_voices, "audio"},
        {"sounds", cooker::cook_sounds, "audio"},
        {"animations", cooker::cook_animations, "animation"},
        {"boards", cooker::cook_boards, "boards"},  // after the art and the crab: boards are built from them
        {"tracing", cooker::cook_tracing, "tracing"},
        {"scenes", cooker::cook_scenes, "scenes"}};  // last: it checks scenes against what the others cooked
    std::vector<cooker::CookedAsset> assets;
    for (const auto& [name, stage, code] : stages) {
      if (!listed(only, name)) continue;
      const auto t0 = std::chrono::steady_clock::now();
      cooker::begin_stage(ctx, name, cooker::stage_code(code));
      auto made = stage(ctx);
      cooker::end_stage();
      if (verbose)
        std::printf("cooker: %-10s %4zu assets %6.2f s\n", name, made.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      assets.insert(assets.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    // The build list is read and handed to the catalogue whichever stages ran, so a partial cook
    // still carries the scenes.
    const auto scenes = cooker::read_build_list(ctx.content_dir);
    cooker::write_catalogue(ctx.out_dir / "catalogue.json", assets, scenes);
    // With some stages left out, the others' files are not listed: only a full cook can tell.
    if (only.empty())
      for (const std::string& stray : cooker::unlisted_files(ctx.out_dir, assets, scenes))
        std::fprintf(stderr, "cooker: warning: %s ships but nothing names it\n", stray.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("cooker: %zu assets, %zu scenes, %zu letters in %.1f s -> %s\n", assets.size(), scenes.size(),
                letters.rows.size(), seconds, (ctx.out_dir / "catalogue.json").string().c_str());
  } catch (const cooker::CookError& e) {
    // Rows count from 1 here, and 0 means that the error concerns the file as a whole, as with
    // those thrown while expanding scenes.
    if (e.row > 0)
      std::fprintf(stderr, "%s:%d: %s\n", e.file.c_str(), e.row, e.message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", e.file.c_str(), e.message.c_str());
    status = 1;
  }
  // Reached after success and after a caught CookError alike, so both libraries are closed before
  // the status is returned.
  IMG_Quit();
  TTF_Quit();
  return status;
}
