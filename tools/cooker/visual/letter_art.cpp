/*
 * Draws the sprites for each letter in the table, cuts the letter into three draggable pieces, and
 * records where they lie in a layout file. For each row it lists the outputs and catalogue entries
 * first, then compares the files with a recipe stamp and the font, and draws only when something
 * is out of date. Pictures go to a SpriteWriter, which saves them on other threads while the next
 * letter is drawn; the layout is written directly.
 */
#include "tools/cooker/visual/letter_art.h"

#include <sstream>

#include "tools/cooker/stages.h"
#include "tools/cooker/visual/art_layout.h"
#include "tools/cooker/visual/cook_files.h"
#include "tools/cooker/visual/fonts.h"
#include "tools/cooker/visual/letter_style.h"

namespace cooker {

namespace {

constexpr int kLetterArtVersion = 2;  // raise when the drawing changes, so old art is redone
constexpr double kSmallestPieceShare = 0.12;

std::string letter_id(int n, const std::string& name) { return "letters/" + std::to_string(n) + "/" + name; }

}  // namespace

LetterArt make_letter_art(const std::filesystem::path& font, const std::string& letter, int ordinal) {
  LetterArt art;
  LetterFit fit;
  fit.canvas = LetterArtSizes::kCanvas;
  art.glyph = render_letter(font, letter, fit);
  art.cut = cut_letter(art.glyph.fill, 3);
  art.colours = letter_colours(ordinal);
  art.colored = paint_letter(art.glyph.fill, art.colours);
  art.outline = paint_outline(art.glyph.stroke, art.colours);
  // Pieces are numbered from 1 in the cut but stored from 0. The cut may yield fewer than three,
  // in which case the remaining slots stay empty images and cook_letter_art() rejects the letter.
  for (int k = 1; k <= std::min(3, art.cut.pieces); ++k) {
    art.pieces[k - 1] = paint_piece(art.colored, art.cut, k, art.colours);
    art.hints[k - 1] = paint_hint(art.glyph.fill, art.cut, k, art.colours);
  }
  // Halving the big art keeps the candidate and its target outline exactly
  // alike; every candidate is painted in the same colour.
  art.choice =
      resample(paint_letter(art.glyph.fill, candidate_colours()), LetterArtSizes::kChoice, LetterArtSizes::kChoice);
  art.outline_small = resample(art.outline, LetterArtSizes::kChoice, LetterArtSizes::kChoice);
  art.button = paint_button(art.colored, LetterArtSizes::kButtonWidth, LetterArtSizes::kButtonHeight);
  return art;
}

std::vector<CookedAsset> cook_letter_art(const CookContext& ctx) {
  std::vector<CookedAsset> assets;
  if (!ctx.letters) return assets;
  const std::filesystem::path font = kLetterFont;
  if (!std::filesystem::exists(font))
    throw CookError{font.string(), 0, "the Arabic font is missing (Debian package fonts-noto-core)"};
  constexpr int C = LetterArtSizes::kCanvas, S = LetterArtSizes::kChoice;
  constexpr int BW = LetterArtSizes::kButtonWidth, BH = LetterArtSizes::kButtonHeight;
  // Declared outside the loop so that an error thrown for a later letter still lets the destructor
  // finish the pictures already queued.
  SpriteWriter writer;

  for (const LetterRow& row : ctx.letters->rows) {
    const int n = row.ordinal;
    struct Out {
      std::string name;
      int w, h;
    };
    // Names and sizes here have to match the save() calls further down: a name that is never saved
    // would leave its file missing and the letter redrawn on every cook.
    std::vector<Out> outs = {
        {"outline", C, C}, {"colored", C, C}, {"choice", S, S}, {"outline_small", S, S}, {"button", BW, BH}};
    for (int k = 1; k <= 3; ++k) {
      outs.push_back({"piece_" + std::to_string(k), C, C});
      outs.push_back({"slot_" + std::to_string(k) + "_hint", C, C});
    }
    const std::filesystem::path layout_file = work_folder(ctx) / "layout" / "letters" / (std::to_string(n) + ".json");
    std::vector<std::filesystem::path> files;
    for (const Out& o : outs) {
      files.push_back(ctx.out_dir / sprite_file(letter_id(n, o.name)));
      assets.push_back(sprite_entry(letter_id(n, o.name), o.w, o.h));
    }
    // A placed slot shows exactly its piece: the same picture.
    for (int k = 1; k <= 3; ++k)
      assets.push_back(sprite_entry(letter_id(n, "slot_" + std::to_string(k)),
                                    sprite_file(letter_id(n, "piece_" + std::to_string(k))), C, C));
    // The layout counts as an output too, making 12 files per letter against 14 catalogue entries,
    // as the three placed slots reuse the piece files.
    files.push_back(layout_file);

    std::ostringstream recipe;
    recipe << "letter " << row.letter << "\nfont " << font.string() << "\nart " << kLetterArtVersion << "\n";
    const std::filesystem::path stamp = work_folder(ctx) / "stamps" / "letters" / (std::to_string(n) + ".txt");
    // The stamp has to be brought up to date before the check below. A changed letter, font path
    // or art version rewrites it, which makes it newer than the old sprites.
    write_if_changed(stamp, recipe.str());
    // The catalogue entries were added above, so a skipped letter is still listed.
    if (all_up_to_date(ctx, files, {stamp, font})) continue;

    const std::string where = ctx.letters->file.string();
    LetterArt art;
    try {
      art = make_letter_art(font, row.letter, n);
    } catch (CookError& e) {
      // The error is caught by reference, so the bare throw passes on these changes, and the
      // message points at the table row instead of the font.
      e.file = where;
      e.row = row.line;
      e.message = "letter " + row.letter + ": " + e.message + " (" + font.string() + ")";
      throw;
    }
    if (art.cut.pieces != 3)
      throw CookError{where, row.line, "letter " + row.letter + " cannot be cut into three pieces"};
    // The piece that carries the marks may be small; any other needs at least 12% of the share.
    // marks_piece counts from 1, hence k + 1.
    for (int k = 0; k < 3; ++k)
      if (art.cut.share[k] < kSmallestPieceShare && art.cut.marks_piece != k + 1)
        throw CookError{where, row.line,
                        "letter " + row.letter + ": piece " + std::to_string(k + 1) + " would be a sliver"};

    // Moves the picture out of art, so its pixels must not be read after this. The layout below
    // uses only the ink box, colours, boxes and shares.
    auto save = [&](Image& img, const std::string& name) {
      writer.save(std::move(img), ctx.out_dir / sprite_file(letter_id(n, name)), where);
    };
    save(art.outline, "outline");
    save(art.colored, "colored");
    save(art.choice, "choice");
    save(art.outline_small, "outline_small");
    save(art.button, "button");
    ArtLayout layout;
    layout.whole = letter_id(n, "colored");
    layout.canvas_width = layout.canvas_height = C;
    layout.ink = art.glyph.ink;
    layout.colour = hex(art.colours.base);
    for (int k = 1; k <= 3; ++k) {
      save(art.pieces[k - 1], "piece_" + std::to_string(k));
      save(art.hints[k - 1], "slot_" + std::to_string(k) + "_hint");
      PieceLayout p = piece_layout(letter_id(n, "piece_" + std::to_string(k)), art.cut.boxes[k - 1], C, C);
      p.share = art.cut.share[k - 1];
      p.marks = art.cut.marks_piece == k;
      layout.pieces.push_back(p);
    }
    write_file(layout_file, layout_json(layout));
  }
  // Waits for the queued pictures and throws the first failed write, so the catalogue is returned
  // only when all of them were saved.
  writer.finish();
  return assets;
}

}  // namespace cooker
