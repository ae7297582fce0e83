// Two ways to get a crisp picture on screen: the cooker draws the vector art
// once at the size a 2560-pixel-wide screen shows it and ships PNGs (what the
// game does), or the game ships the SVGs and draws them on the loading thread
// at the device's own size. This times the loading thread's part of each, on
// the real art: decoding the cooked PNGs, against drawing the SVGs (and, for
// an animal, cutting it into its pieces as the cooker does). The sizes of
// both are in bench/README.md.
//
//   picture_bench [Google Benchmark flags]
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/cooker/cook_context.h"
#include "tools/cooker/letters_table.h"
#include "tools/cooker/visual/animal_cuts.h"
#include "tools/cooker/visual/image.h"
#include "tools/cooker/visual/picture_shadow.h"
#include "tools/cooker/visual/pictures.h"
#include "tools/cooker/visual/vector_emoji.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCooked = fs::path(LDG_COOKED_CATALOGUE).parent_path();

const cooker::LettersTable& letters() {
  static const cooker::LettersTable table = [] {
    cooker::LettersTable t;
    cooker::CookError error;
    if (!cooker::read_letters_table(fs::path(LDG_SOURCE_DIR) / "content" / "letters.tsv", t, error))
      std::fprintf(stderr, "picture_bench: %s\n", error.message.c_str());
    return t;
  }();
  return table;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const cooker::VectorEmoji& vector_art() {
  static const cooker::VectorEmoji art(LDG_VECTOR_ART_DIR);
  return art;
}

// One puzzle's worth of pictures: the seven of a letter, each with its dark place.
void decode_cooked_pictures(benchmark::State& state) {
  std::vector<fs::path> files;
  for (const char* p : {"p3_1", "p3_2", "p3_3", "p4_1", "p4_2", "p4_3", "p4_4"}) {
    files.push_back(kCooked / "sprites" / "pictures" / "5" / (std::string(p) + ".png"));
    files.push_back(kCooked / "sprites" / "pictures" / "5" / (std::string(p) + "_dark.png"));
  }
  for (auto _ : state)
    for (const fs::path& f : files) {
      SDL_Surface* s = IMG_Load(f.string().c_str());
      if (!s) state.SkipWithError("a cooked picture is missing");
      SDL_FreeSurface(s);
    }
  state.SetLabel("14 PNGs of 416 px");
}

// Each SVG drawn once at the shown size (a device would keep the ink's box
// from the build and skip the cooker's probe drawing), and its dark place.
void draw_vector_pictures(benchmark::State& state) {
  const cooker::LetterRow& row = letters().rows.at(4);
  std::vector<std::string> svgs;
  for (const auto& w : row.puzzle3) svgs.push_back(read_text(vector_art().file_for(w.emoji)));
  for (const auto& w : row.puzzle4) svgs.push_back(read_text(vector_art().file_for(w.emoji)));
  const int size = cooker::PictureSizes::kPictureCanvas;
  for (auto _ : state)
    for (const std::string& svg : svgs) {
      SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
      engine::SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, size, size));
      SDL_RWclose(rw);
      if (!surface) state.SkipWithError("an SVG does not draw");
      const cooker::Image picture = cooker::image_from_surface(surface.get());
      benchmark::DoNotOptimize(cooker::paint_picture_shadow(picture).px.data());
    }
  state.SetLabel("7 SVGs drawn at 416 px, with their dark places");
}

// An animal: its whole picture, three pieces, three slots and its contour.
void decode_cooked_animal(benchmark::State& state) {
  std::vector<fs::path> files;
  for (const char* p : {"whole", "outline", "piece_1", "piece_2", "piece_3", "slot_1", "slot_2", "slot_3"})
    files.push_back(kCooked / "sprites" / "animals" / "5" / (std::string(p) + ".png"));
  for (auto _ : state)
    for (const fs::path& f : files) {
      SDL_Surface* s = IMG_Load(f.string().c_str());
      if (!s) state.SkipWithError("a cooked animal sprite is missing");
      SDL_FreeSurface(s);
    }
  state.SetLabel("8 PNGs of 512 px");
}

void draw_and_cut_vector_animal(benchmark::State& state) {
  const cooker::LetterRow& row = letters().rows.at(4);
  const cooker::AnimalCutTable cuts =
      cooker::read_animal_cuts(fs::path(LDG_SOURCE_DIR) / "content" / "animal_cuts.tsv");
  const cooker::AnimalCut& cut = cuts.by_emoji.at(row.animal.emoji);
  for (auto _ : state) {
    const cooker::VectorPicture animal =
        vector_art().render(row.animal.emoji, cooker::PictureSizes::kAnimalCanvas, cooker::PictureSizes::kAnimalBox);
    benchmark::DoNotOptimize(cooker::make_animal_art(animal, cut).pieces[0].px.data());
  }
  state.SetLabel("1 SVG drawn at 512 px and cut");
}

}  // namespace

BENCHMARK(decode_cooked_pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_vector_pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(decode_cooked_animal)->Unit(benchmark::kMillisecond);
BENCHMARK(draw_and_cut_vector_animal)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
