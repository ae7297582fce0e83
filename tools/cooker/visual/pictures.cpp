#include "tools/cooker/visual/pictures.h"

#include <sstream>

#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"
#include "tools/cooker/visual/cook_files.h"
#include "tools/cooker/visual/emoji_render.h"
#include "tools/cooker/visual/fonts.h"
#include "tools/cooker/visual/letter_style.h"

namespace cooker {

namespace {

constexpr int kArtVersion = 1;  // raise when the drawing changes, so old art is redone

std::string id_of(const char* group, int n, const std::string& name) {
  return std::string(group) + "/" + std::to_string(n) + "/" + name;
}

}  // namespace

AnimalArt make_animal_art(const Image& animal) {
  AnimalArt art;
  art.whole = animal;
  const Mask shape = alpha_of(animal);
  art.cut = cut_bands(shape, 3);
  art.outline = paint_contour(shape, PictureSizes::kContourWidth);
  for (int k = 1; k <= 3; ++k) {
    Image piece(animal.width, animal.height);
    for (std::size_t i = 0; i < piece.px.size(); ++i)
      if (art.cut.label[i] == k) piece.px[i] = animal.px[i];
    art.pieces[k - 1] = std::move(piece);
    art.slots[k - 1] = paint_silhouette(art.cut.piece_mask(shape, k));
  }
  return art;
}

std::vector<CookedAsset> cook_pictures(const CookContext& ctx) {
  std::vector<CookedAsset> assets;
  if (!ctx.letters) return assets;
  const std::filesystem::path font_file = kEmojiFont;
  if (!std::filesystem::exists(font_file))
    throw CookError{font_file.string(), 0, "the emoji font is missing (Debian package fonts-noto-color-emoji)"};
  std::unique_ptr<EmojiFont> font;  // opened only when something needs drawing
  constexpr int C = PictureSizes::kCanvas;
  const std::string table = ctx.letters->file.string();
  SpriteWriter writer;

  auto draw = [&](const LetterRow& row, const Word& word, int box) {
    if (!font) font = std::make_unique<EmojiFont>(font_file);
    try {
      return fit_picture(font->render(word.emoji), C, box);
    } catch (const std::string& why) {
      throw CookError{table, row.line, word.english + ": " + why};
    }
  };
  auto recipe = [&](const std::string& what, const Word& word) {
    std::ostringstream r;
    r << what << "\nemoji " << word.emoji << "\nfont " << font_file.string() << "\nart " << kArtVersion << "\n";
    return r.str();
  };

  for (const LetterRow& row : ctx.letters->rows) {
    const int n = row.ordinal;
    // The animal, its pieces, their dark slots and its contour.
    {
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
      files.push_back(layout_file);
      const auto stamp = work_folder(ctx) / "stamps" / "animals" / (std::to_string(n) + ".txt");
      write_if_changed(stamp, recipe("animal", row.animal));
      if (!all_up_to_date(ctx, files, {stamp, font_file})) {
        AnimalArt art = make_animal_art(draw(row, row.animal, PictureSizes::kAnimalBox));
        auto save = [&](Image& img, const std::string& name) {
          writer.save(std::move(img), ctx.out_dir / sprite_file(id_of("animals", n, name)), table);
        };
        ArtLayout layout;
        layout.whole = id_of("animals", n, "whole");
        layout.canvas_width = layout.canvas_height = C;
        layout.ink = ink_box(alpha_of(art.whole));
        save(art.whole, "whole");
        save(art.outline, "outline");
        for (int k = 1; k <= 3; ++k) {
          const std::string piece = "piece_" + std::to_string(k);
          save(art.pieces[k - 1], piece);
          save(art.slots[k - 1], "slot_" + std::to_string(k));
          PieceLayout p = piece_layout(id_of("animals", n, piece), art.cut.boxes[k - 1], C, C);
          p.share = art.cut.share[k - 1];
          layout.pieces.push_back(p);
        }
        write_file(layout_file, layout_json(layout));
      }
    }
    // The pictures of puzzles 3 and 4 with their dark places.
    auto picture = [&](const Word& word, const std::string& name) {
      const std::string id = id_of("pictures", n, name), dark = id_of("pictures", n, name + "_dark");
      assets.push_back(sprite_entry(id, C, C));
      assets.push_back(sprite_entry(dark, C, C));
      const std::vector<std::filesystem::path> files = {ctx.out_dir / sprite_file(id), ctx.out_dir / sprite_file(dark)};
      const auto stamp = work_folder(ctx) / "stamps" / "pictures" / std::to_string(n) / (name + ".txt");
      write_if_changed(stamp, recipe("picture", word));
      if (all_up_to_date(ctx, files, {stamp, font_file})) return;
      Image img = draw(row, word, PictureSizes::kPictureBox);
      writer.save(paint_silhouette(alpha_of(img)), files[1], table);
      writer.save(std::move(img), files[0], table);
    };
    for (int k = 1; k <= 3; ++k) picture(row.puzzle3[k - 1], "p3_" + std::to_string(k));
    for (int k = 1; k <= 4; ++k) picture(row.puzzle4[k - 1], "p4_" + std::to_string(k));
  }
  writer.finish();
  return assets;
}

}  // namespace cooker
