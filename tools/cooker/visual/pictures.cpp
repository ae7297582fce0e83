/*
 * Cooks the pictures of every letter row: the animal with its pieces, slots, contour and layout,
 * then the puzzle pictures with their dark versions, and last the licence text. For each picture
 * it lists the assets, writes a stamp describing how the art is made, and redraws only when an
 * output is out of date against that stamp or the SVG. The asset list is therefore complete even
 * when nothing is drawn. Problems stop the cook with a CookError pointing at the table or cut file
 * to mend.
 */
#include "tools/cooker/visual/pictures.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"
#include "tools/cooker/visual/cook_files.h"
#include "tools/cooker/visual/letter_style.h"
#include "tools/cooker/visual/picture_shadow.h"

namespace cooker {

namespace {

constexpr int kPictureArtVersion = 4;  // raise when the drawing changes, so old art is redone

// The id also decides the file name through sprite_file: group "animals", row 5 and "piece_2" give
// "animals/5/piece_2".
std::string id_of(const char* group, int n, const std::string& name) {
  return std::string(group) + "/" + std::to_string(n) + "/" + name;
}

// The piece's pixels, and those of its neighbours within `reach` of it: drawn
// over each other the pieces then hide the soft edge smooth scaling gives a cut.
// The neighbours' pixels just beyond carry their own colour, unseen: the game
// filters on straight alpha, and a clear black there draws a dark line.
Image piece_image(const Image& animal, const PieceCut& cut, int k, int reach) {
  const int w = animal.width, h = animal.height;
  constexpr std::uint8_t kFar = 255;
  // Filled by a flood that runs through labelled pixels only, so it never crosses the background.
  // With a reach of 3, steps 0 to 3 are drawn, 4 and 5 keep their colour at alpha 0, and 255 marks
  // pixels left untouched. reach + 2 must therefore stay below 255.
  std::vector<std::uint8_t> steps(cut.label.size(), kFar);  // how far from the piece
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (cut.label[i] == k) steps[i] = 0;
  const int unseen = reach + 2;  // four-way steps: two reach the diagonal texel smooth drawing reads
  for (int step = 1; step <= unseen; ++step) {
    std::vector<std::uint8_t> grown = steps;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (steps[i] != kFar || !cut.label[i]) continue;
        for (int d = 0; d < 4 && grown[i] == kFar; ++d) {
          const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
          // Only the ring laid in the round before matches, so each round adds one step up, down,
          // left or right, and a diagonal neighbour takes two.
          if (nx >= 0 && ny >= 0 && nx < w && ny < h && steps[static_cast<std::size_t>(ny) * w + nx] == step - 1)
            grown[i] = static_cast<std::uint8_t>(step);
        }
      }
    steps = std::move(grown);
  }
  Image piece(w, h);
  for (std::size_t i = 0; i < piece.px.size(); ++i)
    if (steps[i] <= reach) piece.px[i] = animal.px[i];
  for (std::size_t i = 0; i < piece.px.size(); ++i)
    if (steps[i] > reach && steps[i] <= unseen) piece.px[i] = {animal.px[i].r, animal.px[i].g, animal.px[i].b, 0};
  return piece;
}

// Spells out the band flag and each piece's name and polygon as text for the stamp, so editing a
// cut changes the stamp and that animal is redone. Anything new that affects the cut belongs here
// too, or old art would be kept.
std::string cut_recipe(const AnimalCut& cut) {
  std::ostringstream r;
  if (cut.bands) r << "bands\n";
  for (const auto& p : cut.pieces) {
    r << p.name << ":";
    for (const auto& pt : p.polygon) r << " " << pt.x << "," << pt.y;
    r << "\n";
  }
  return r.str();
}

}  // namespace

// Pieces are numbered from 1 in the labels but stored from 0. A cut with fewer than three pieces
// leaves the remaining images empty, and one with more is drawn only up to the third;
// cook_pictures checks the cut before it saves anything.
AnimalArt make_animal_art(const VectorPicture& animal, const AnimalCut& cut) {
  AnimalArt art;
  art.whole = animal.image;
  const Mask shape = alpha_of(animal.image);
  art.cut = cut_animal(shape, cut, animal);
  art.outline = paint_contour(shape, PictureSizes::kContourWidth);
  for (int k = 1; k <= art.cut.pieces && k <= 3; ++k) {
    art.pieces[k - 1] = piece_image(animal.image, art.cut, k, PictureSizes::kPieceOverlap);
    art.slots[k - 1] = paint_silhouette(art.cut.piece_mask(shape, k));
  }
  return art;
}

std::vector<CookedAsset> cook_pictures(const CookContext& ctx) {
  std::vector<CookedAsset> assets;
  // Without a letters table nothing is cooked, not even the licence entry.
  if (!ctx.letters) return assets;
  if (ctx.vector_art_dir.empty() || !std::filesystem::is_directory(ctx.vector_art_dir))
    throw CookError{ctx.vector_art_dir.string(), 0,
                    "the vector emoji are missing (scripts/fetch-vector-art fetches them; the build does)"};
  const VectorEmoji art(ctx.vector_art_dir);
  const std::filesystem::path cuts_file = ctx.content_dir / "animal_cuts.tsv";
  const AnimalCutTable cuts = read_animal_cuts(cuts_file);
  const std::string table = ctx.letters->file.string();
  SpriteWriter writer;

  // The emoji code throws plain strings that know nothing of the table. This and draw add the
  // row's line and the English word, so the message leads to the entry to mend.
  auto svg_of = [&](const LetterRow& row, const Word& word) {
    try {
      return art.file_for(word.emoji);
    } catch (const std::string& why) {
      throw CookError{table, row.line, word.english + ": " + why};
    }
  };
  auto draw = [&](const LetterRow& row, const Word& word, int canvas, int box) {
    try {
      return art.render(word.emoji, canvas, box);
    } catch (const std::string& why) {
      throw CookError{table, row.line, word.english + ": " + why};
    }
  };
  // The drawing version is part of every recipe, so raising it changes all stamps, for animals and
  // puzzle pictures alike.
  auto recipe = [&](const std::string& what, const std::filesystem::path& svg, const std::string& extra) {
    std::ostringstream r;
    r << what << "\nsvg " << svg.filename().string() << "\nart " << kPictureArtVersion << "\n" << extra;
    return r.str();
  };

  for (const LetterRow& row : ctx.letters->rows) {
    const int n = row.ordinal;
    // The animal, its pieces, their dark slots and its contour.
    {
      // Looked up before the up-to-date test, so an animal without a cut stops the cook even when
      // its old art is still there.
      const auto found = cuts.by_emoji.find(row.animal.emoji);
      if (found == cuts.by_emoji.end())
        throw CookError{cuts_file.string(), 0,
                        "no cut for the " + row.animal.english + " of " + table + ":" + std::to_string(row.line)};
      const AnimalCut& cut = found->second;
      constexpr int C = PictureSizes::kAnimalCanvas;
      // Eight sprites: whole, outline, and a piece and a slot for each of three pieces. Their
      // names must match those given to save below, or the files tested would not be the files
      // written.
      std::vector<std::string> names = {"whole", "outline"};
      for (int k = 1; k <= 3; ++k) {
        names.push_back("piece_" + std::to_string(k));
        names.push_back("slot_" + std::to_string(k));
      }
      std::vector<std::filesystem::path> files;
      for (const auto& name : names) {
        assets.push_back(sprite_entry(id_of("animals", n, name), C, C));
        files.push_back(ctx.out_dir / sprite_file(id_of("animals", n, name)));
      }
      const std::filesystem::path layout_file = work_folder(ctx) / "layout" / "animals" / (std::to_string(n) + ".json");
      // The layout counts as an output like the sprites, so it is renewed together with them.
      files.push_back(layout_file);
      const auto stamp = work_folder(ctx) / "stamps" / "animals" / (std::to_string(n) + ".txt");
      const std::filesystem::path svg = svg_of(row, row.animal);
      // Written before the test below, which compares the outputs against it as well as against
      // the SVG.
      write_if_changed(stamp, recipe("animal", svg, cut_recipe(cut)));
      if (!all_up_to_date(ctx, files, {stamp, svg})) {
        AnimalArt a = make_animal_art(draw(row, row.animal, C, PictureSizes::kAnimalBox), cut);
        // Must come before the saves and the layout: the loop below reads three boxes and three
        // shares whatever the cut produced. Stopping here also leaves this animal's earlier files
        // as they were.
        const std::string problem = animal_cut_problem(a.cut, alpha_of(a.whole), cut);
        if (!problem.empty()) throw CookError{cuts_file.string(), cut.line, cut.name + ": " + problem};
        // Moves the image out, so nothing may read it after it has been saved.
        auto save = [&](Image& img, const std::string& name, ClearPixels clear = ClearPixels::kBlack) {
          writer.save(std::move(img), ctx.out_dir / sprite_file(id_of("animals", n, name)), table, clear);
        };
        ArtLayout layout;
        layout.whole = id_of("animals", n, "whole");
        layout.canvas_width = layout.canvas_height = C;
        // Measured before save(a.whole, ...) below takes the pixels away.
        layout.ink = ink_box(alpha_of(a.whole));
        save(a.whole, "whole");
        save(a.outline, "outline");
        for (int k = 1; k <= 3; ++k) {
          const std::string piece = "piece_" + std::to_string(k);
          // Pieces need their own setting because piece_image leaves the neighbours' colours in
          // clear pixels; the other sprites use the default.
          save(a.pieces[k - 1], piece, ClearPixels::kColouredBeside);
          save(a.slots[k - 1], "slot_" + std::to_string(k));
          PieceLayout p = piece_layout(id_of("animals", n, piece), a.cut.boxes[k - 1], C, C);
          p.share = a.cut.share[k - 1];
          layout.pieces.push_back(p);
        }
        write_file(layout_file, layout_json(layout));
      }
    }
    // The pictures of puzzles 3 and 4 with their dark places.
    auto picture = [&](const Word& word, const std::string& name) {
      constexpr int C = PictureSizes::kPictureCanvas;
      const std::string id = id_of("pictures", n, name), dark = id_of("pictures", n, name + "_dark");
      assets.push_back(sprite_entry(id, C, C));
      assets.push_back(sprite_entry(dark, C, C));
      const std::vector<std::filesystem::path> files = {ctx.out_dir / sprite_file(id), ctx.out_dir / sprite_file(dark)};
      const auto stamp = work_folder(ctx) / "stamps" / "pictures" / std::to_string(n) / (name + ".txt");
      const std::filesystem::path svg = svg_of(row, word);
      // The last part is empty because a puzzle picture has no cut: only its kind, the SVG's name
      // and the version count.
      write_if_changed(stamp, recipe("picture", svg, ""));
      if (all_up_to_date(ctx, files, {stamp, svg})) return;
      Image img = draw(row, word, C, PictureSizes::kPictureBox).image;
      // The shadow is painted from img, so it has to come before the line that moves img away.
      writer.save(paint_picture_shadow(img), files[1], table);
      writer.save(std::move(img), files[0], table);
    };
    // Names run p3_1 to p3_3 and p4_1 to p4_4: seven pictures and seven shadows, which with the
    // animal's eight sprites makes 22 assets a row.
    for (int k = 1; k <= 3; ++k) picture(row.puzzle3[k - 1], "p3_" + std::to_string(k));
    for (int k = 1; k <= 4; ++k) picture(row.puzzle4[k - 1], "p4_" + std::to_string(k));
  }
  // One writer serves all rows, so it is finished once, after the last save.
  writer.finish();

  // The art's licence ships with it: the credit, then the package's own licence.
  const std::filesystem::path credit = ctx.content_dir / "licences" / "pictures.txt";
  const std::filesystem::path package_licence = ctx.vector_art_dir / "license";
  const std::filesystem::path licence_out = ctx.out_dir / "licences" / "pictures.txt";
  if (!std::filesystem::is_regular_file(credit)) throw CookError{credit.string(), 0, "the pictures' credit is missing"};
  if (ctx.force || !up_to_date(licence_out, {credit, package_licence})) {
    // Opened as binary so that both texts are joined byte for byte, with no line-end conversion.
    auto read = [](const std::filesystem::path& f) {
      std::ifstream in(f, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    write_file(licence_out, read(credit) + read(package_licence));
  }
  // Listed on every run, whether or not the text was written again.
  CookedAsset licence;
  licence.id = "licences/pictures";
  licence.kind = "licence";
  licence.file = "licences/pictures.txt";
  assets.push_back(licence);
  return assets;
}

}  // namespace cooker
