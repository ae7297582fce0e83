// Tracing: for every letter form of content/strokes.tsv, the large letter to
// trace (sprites tracing/<n>/<form>/fill and /outline), the rest of an animal's
// word around it where the form occurs in one (/before, /after), and the
// template Tracing/<n>/<form> that lays them out with the strokes for the
// game's LetterTrace. Every form's strokes are checked against its glyph
// first: a stroke outside the letter or a letter the strokes leave
// uncovered stops the cook at the table's row.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/cooker/boards/board_check.h"
#include "tools/cooker/boards/board_objects.h"
#include "tools/cooker/game_types.h"
#include "tools/cooker/stages.h"
#include "tools/cooker/tracing/stroke_check.h"
#include "tools/cooker/tracing/strokes_table.h"
#include "tools/cooker/tracing/trace_glyph.h"
#include "tools/cooker/tracing/tracing_layout.h"
#include "tools/cooker/visual/cook_files.h"
#include "tools/cooker/visual/fonts.h"
#include "tools/cooker/visual/palette.h"

namespace cooker {

namespace {

namespace fs = std::filesystem;
using boards::Obj;

constexpr Rgba kFillColour{255, 250, 236, 255};  // the letter's inside, where the paint goes
constexpr Rgba kWordColour{120, 138, 160, 255};  // the rest of the word: there, but quiet

std::string base_id(int ordinal, LetterForm form) {
  return "tracing/" + std::to_string(ordinal) + "/" + form_name(form);
}

// The word a form is shown in: the letter's own animal when the form occurs
// there, else the first other animal's name that has it.
std::optional<FormInWord> word_for(const LettersTable& table, const LetterRow& row, LetterForm form) {
  if (form == LetterForm::isolated) return std::nullopt;
  if (auto own = find_form_in_word(row.animal.arabic, row.letter, form)) return own;
  for (const LetterRow& other : table.rows)
    if (auto found = find_form_in_word(other.animal.arabic, row.letter, form)) return found;
  return std::nullopt;
}

std::string hex_alpha(Rgba c) { return hex(c) + "ff"; }

}  // namespace

std::vector<CookedAsset> cook_tracing(const CookContext& ctx) {
  const fs::path table_file = ctx.content_dir / "strokes.tsv";
  StrokesTable table;
  CookError error;
  if (!read_strokes_table(table_file, *ctx.letters, table, error)) throw error;

  std::vector<CookedAsset> assets;
  std::vector<std::pair<std::string, Obj>> templates;
  const std::vector<fs::path> inputs = {table_file, ctx.letters->file};
  SpriteWriter writer;
  auto sprite = [&](const std::string& id, Image image) {
    const fs::path file = ctx.out_dir / sprite_file(id);
    assets.push_back(sprite_entry(id, image.width, image.height));
    if (!all_up_to_date(ctx, {file}, inputs)) writer.save(std::move(image), file, id);
  };
  for (const LetterRow& row : ctx.letters->rows) {
    const LetterColours colours = letter_colours(row.ordinal);
    for (LetterForm form : forms_of(row.letter)) {
      const FormStrokes* strokes = table.find(row.ordinal, form);
      const LetterGlyph glyph = render_trace_form(kLetterFont, row.letter, form);
      const StrokeFit fit = measure_stroke_fit(glyph.fill, strokes->strokes);
      const std::string problem = stroke_fit_problem(fit);
      if (!problem.empty())
        throw CookError{table_file.string(), strokes->line, row.letter + " " + form_name(form) + ": " + problem};
      const std::string id = base_id(row.ordinal, form);
      sprite(id + "/fill", tint(glyph.fill, kFillColour));
      sprite(id + "/outline", tint(glyph.stroke, colours.line));

      TraceLayoutInput in;
      in.ordinal = row.ordinal;
      in.form = form;
      in.glyph = &glyph;
      in.strokes = strokes;
      in.paint_colour = hex_alpha(colours.base);
      in.pen_width = fit.pen_width;
      if (auto word = word_for(*ctx.letters, row, form)) {
        in.word = word->word;
        if (!word->before.empty()) {
          in.before = render_text(kLetterFont, word->before, glyph.point_size);
          sprite(id + "/before", tint(in.before, kWordColour));
        }
        if (!word->after.empty()) {
          in.after = render_text(kLetterFont, word->after, glyph.point_size);
          sprite(id + "/after", tint(in.after, kWordColour));
        }
      }
      templates.emplace_back(trace_template_id(row.ordinal, form), make_trace_template(in));
    }
  }
  writer.finish();
  register_game_types(ctx.content_dir);
  const boards::BoardCheck check(ctx.out_dir, boards::board_assets(ctx.out_dir));
  for (const auto& [id, document] : templates) {
    const std::string file = "templates/" + id + ".json";
    check.check(document, id, (ctx.out_dir / file).string());
    write_if_changed(ctx.out_dir / file, document.dump() + "\n");
    assets.push_back({id, "template", file});
  }
  return assets;
}

}  // namespace cooker
