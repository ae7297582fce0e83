// contact_sheet --catalogue <path> --out sheet.png [--letters 1-28] [--columns 1-26] [--cell 160]
// One picture of the cooked art for looking over: per letter a row with the
// outline, the outline with its empty slots, the pieces placed in the
// outline, the pieces pulled apart, the coloured letter, the button, the
// candidate on its small outline, the animal built from its pieces, the
// animal whole and its pieces, the seven pictures and their dark places.
// contact_sheet --strokes <content dir> --out strokes.png [--letters 1-28] [--cell 256]
// draws the letter forms with their strokes instead (stroke_sheet.h).
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/scene/catalogue.h"
#include "tools/contact_sheet/stroke_sheet.h"
#include "tools/cooker/visual/image.h"

namespace {

using cooker::Box;
using cooker::Image;
using cooker::Rgba;

// Both failures, an id missing from the catalogue and a file that cannot be read, give a picture
// of width 0 and a line on stderr. The run goes on: the sheet shows such a picture as a red cross.
Image load(const std::string& id) {
  const engine::AssetEntry* e = engine::AssetStore::instance().entry(id);
  if (!e) {
    std::fprintf(stderr, "contact_sheet: %s is not in the catalogue\n", id.c_str());
    return {};
  }
  Image img = cooker::load_png(engine::AssetStore::instance().root() + "/" + e->file);
  if (img.width == 0) std::fprintf(stderr, "contact_sheet: cannot read %s\n", e->file.c_str());
  return img;
}

// Layers drawn in order on one canvas of the first layer's size; each may be offset.
struct Layer {
  Image image;
  int dx = 0, dy = 0;
};

// The first layer sets the canvas size, so if it failed to load the whole stack comes back with
// width 0 and its cell gets the cross.
Image stack(const std::vector<Layer>& layers) {
  if (layers.empty() || layers[0].image.width == 0) return {};
  Image out(layers[0].image.width, layers[0].image.height);
  for (const Layer& l : layers) cooker::draw_over(out, l.image, l.dx, l.dy);
  return out;
}

// A grid of square cells. Columns are given by their place in the full row of a letter and shifted
// here, while rows are already counted from the top of the sheet.
class Sheet {
 public:
  Sheet(int first_column, int columns, int rows, int cell)
      : first_(first_column), columns_(columns), cell_(cell), image_(columns * cell, rows * cell) {
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x) {
        // Neighbouring cells get different pale tints, so cell borders and the clear parts of a
        // picture can be seen. With cells of 160, pixel (170, 20) is in cell 1 + 0, which is odd.
        const bool odd = ((x / cell) + (y / cell)) % 2;
        image_.at(x, y) = odd ? Rgba{255, 244, 222, 255} : Rgba{255, 250, 238, 255};
      }
  }
  // The picture fitted into the cell (never enlarged beyond its size), centred.
  void put(int column, int row, const Image& img) {
    // With --columns 5-8, first_ is 4 and columns_ is 4: column 4 lands in cell 0, and column 8
    // becomes 4 and is dropped. Callers can therefore put every column without checking the range.
    column -= first_;
    if (column < 0 || column >= columns_) return;
    if (img.width == 0) {
      mark_missing(column, row);
      return;
    }
    // Leaves at least 3 pixels free on each side. In a cell of 160 the room is 154, so a 308x200
    // picture is scaled by 0.5 to 154x100 and drawn 3 pixels in and 30 down.
    const int room = cell_ - 6;
    const double scale = std::min({1.0, static_cast<double>(room) / img.width, static_cast<double>(room) / img.height});
    // A very long, thin picture could round down to 0 on its short side; it keeps at least one
    // pixel.
    const int w = std::max(1, static_cast<int>(img.width * scale)),
              h = std::max(1, static_cast<int>(img.height * scale));
    const Image small = scale < 1 ? cooker::resample(img, w, h) : img;
    cooker::draw_over(image_, small, column * cell_ + (cell_ - w) / 2, row * cell_ + (cell_ - h) / 2);
  }
  const Image& image() const { return image_; }

 private:
  void mark_missing(int column, int row) {
    // Two diagonals, kept 8 pixels off the cell's edges. The column is already shifted by put().
    // main() holds the cell at 32 or more, so the cross has at least 16 steps.
    for (int i = 8; i < cell_ - 8; ++i) {
      image_.at(column * cell_ + i, row * cell_ + i) = {230, 0, 0, 255};
      image_.at(column * cell_ + cell_ - 1 - i, row * cell_ + i) = {230, 0, 0, 255};
    }
  }
  int first_, columns_, cell_;
  Image image_;
};

// Must equal the number of put() calls main() makes for one letter, as it is both the default and
// the upper limit of the last column.
constexpr int kColumns = 26;

// "3-7" or "5".
void read_range(const std::string& range, int& first, int& last) {
  // Without a dash the whole text is one number, so "5" gives 5 to 5. Text that is no number reads
  // as 0, which the catalogue mode refuses as a first letter or column.
  const auto dash = range.find('-');
  first = std::atoi(range.substr(0, dash).c_str());
  last = dash == std::string::npos ? first : std::atoi(range.substr(dash + 1).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string strokes;
  std::string catalogue, out = "sheet.png";
  int first = 1, last = 28, cell = 160, first_column = 1, last_column = kColumns;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, fails the i + 1 test here and in the branches
    // below, and so ends in the usage message.
    if (!std::strcmp(argv[i], "--catalogue") && i + 1 < argc)
      catalogue = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      out = argv[++i];
    else if (!std::strcmp(argv[i], "--strokes") && i + 1 < argc)
      strokes = argv[++i];
    else if (!std::strcmp(argv[i], "--cell") && i + 1 < argc)
      cell = std::max(32, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--letters") && i + 1 < argc)
      read_range(argv[++i], first, last);
    else if (!std::strcmp(argv[i], "--columns") && i + 1 < argc)
      read_range(argv[++i], first_column, last_column);
    else {
      std::fprintf(
          stderr,
          "usage: contact_sheet --catalogue <path> --out sheet.png [--letters 1-28] [--columns 1-26] [--cell 160]\n");
      return 2;
    }
  }
  // The strokes mode needs no catalogue and returns before it is asked for. It narrows the letters
  // to 1-28 instead of refusing a wider range, and it alone needs SDL_ttf, which must stay open
  // until the sheet is drawn.
  if (!strokes.empty() && !out.empty()) {
    if (TTF_Init() != 0) return 1;
    const int status = draw_stroke_sheet(strokes, out, std::max(1, first), std::min(28, last), cell);
    TTF_Quit();
    return status;
  }
  // Lowered before the check below, so --columns 30-40 becomes 30-26 and is refused, and 20-40
  // does not leave blank cells at the right.
  last_column = std::min(last_column, kColumns);
  if (catalogue.empty() || first < 1 || last < first || first_column < 1 || last_column < first_column) {
    std::fprintf(stderr, "contact_sheet: give --catalogue and a letter range like 1-28\n");
    return 2;
  }
  const engine::Catalogue cat = engine::load_catalogue(catalogue);
  if (cat.assets == 0) {
    std::fprintf(stderr, "contact_sheet: no assets in %s\n", catalogue.c_str());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  // Columns go from counting at 1 to counting at 0 here. --columns 5-8 with --letters 3-7 and
  // cells of 160 makes a sheet of 640x800.
  Sheet sheet(first_column - 1, last_column - first_column + 1, last - first + 1, cell);
  const Image tile = load("art/letter_button");
  for (int n = first; n <= last; ++n) {
    const int row = n - first;
    const std::string L = "letters/" + std::to_string(n) + "/", A = "animals/" + std::to_string(n) + "/",
                      P = "pictures/" + std::to_string(n) + "/";
    const Image outline = load(L + "outline");
    std::vector<Image> pieces, hints, slots;
    // A picture that fails to load is still pushed, so each list has three entries and the fixed
    // indices below hold.
    for (int k = 1; k <= 3; ++k) {
      pieces.push_back(load(L + "piece_" + std::to_string(k)));
      hints.push_back(load(L + "slot_" + std::to_string(k) + "_hint"));
      slots.push_back(load(L + "slot_" + std::to_string(k)));
    }
    // Counts the cells of this row. Each path below must put exactly one picture per column, even
    // an empty one, or everything after it moves left. Art outside --columns is loaded too, so
    // stderr can name files the sheet does not show.
    int c = 0;
    sheet.put(c++, row, outline);
    sheet.put(c++, row, stack({{outline}, {hints[0]}, {hints[1]}, {hints[2]}}));
    // Filled slots under the outline: the stroke must sit evenly on every edge.
    sheet.put(c++, row, stack({{slots[0]}, {slots[1]}, {slots[2]}, {outline}}));
    // Pulled apart from the middle, to show the cuts.
    {
      std::vector<Layer> apart;
      // A blank canvas goes first because stack() takes its size from the first layer, and here
      // the first piece has to be shifted like the others. If that piece is missing, it becomes
      // the first layer itself and the cell gets the cross.
      if (pieces[0].width) apart.push_back({Image(pieces[0].width, pieces[0].height)});
      for (const Image& p : pieces) {
        const Box b = cooker::ink_box(cooker::alpha_of(p));
        // Each piece moves by a sixth of the distance from the picture's middle to the middle of
        // its ink. In a picture 600 wide with ink from 100 to 200, that is (150 - 300) / 6, or 25
        // pixels to the left.
        const int dx = ((b.x0 + b.x1) / 2 - p.width / 2) / 6, dy = ((b.y0 + b.y1) / 2 - p.height / 2) / 6;
        apart.push_back({p, dx, dy});
      }
      sheet.put(c++, row, stack(apart));
    }
    sheet.put(c++, row, load(L + "colored"));
    {
      Image button = load(L + "button");
      if (tile.width && button.width) {
        // Drawn on a copy, since the tile is loaded once and used again for every letter.
        Image t = tile;
        cooker::draw_over(t, button, 18, 20);
        sheet.put(c++, row, t);
      } else {
        // Without the tile the button is shown alone; if the button itself is missing, put() marks
        // the cell.
        sheet.put(c++, row, button);
      }
    }
    sheet.put(c++, row, stack({{load(L + "outline_small")}, {load(L + "choice")}}));
    sheet.put(c++, row,
              stack({{load(A + "outline")}, {load(A + "slot_1")}, {load(A + "slot_2")}, {load(A + "piece_3")}}));
    sheet.put(c++, row, load(A + "whole"));
    for (int k = 1; k <= 3; ++k) sheet.put(c++, row, load(A + "piece_" + std::to_string(k)));
    for (int k = 1; k <= 3; ++k) sheet.put(c++, row, load(P + "p3_" + std::to_string(k)));
    for (int k = 1; k <= 4; ++k) sheet.put(c++, row, load(P + "p4_" + std::to_string(k)));
    for (int k = 1; k <= 3; ++k) sheet.put(c++, row, load(P + "p3_" + std::to_string(k) + "_dark"));
    for (int k = 1; k <= 4; ++k) sheet.put(c++, row, load(P + "p4_" + std::to_string(k) + "_dark"));
  }
  std::string error;
  if (!cooker::save_png(sheet.image(), out, error)) {
    std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("contact_sheet: letters %d-%d -> %s\n", first, last, out.c_str());
  // Missing pictures do not change the status; they show only as crosses and stderr lines. Status
  // 1 means no assets or a sheet that could not be written, 2 a wrong command line.
  return 0;
}
