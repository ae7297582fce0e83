/*
 * Reads the table of animal celebrations into the letters table and turns its entries into clip
 * ids. The letters must already be loaded, because the rows are matched to them one by one, in
 * order. Motions and sounds are checked against files under the content folder, and reading stops
 * at the first problem.
 */
#include "tools/cooker/animal_rewards.h"

#include <system_error>

#include "tools/cooker/audio/text_table.h"
#include "tools/cooker/cook_context.h"

namespace cooker {

namespace {

namespace fs = std::filesystem;

// The code below cuts these prefixes off by their lengths, 7 and 4, written as plain numbers;
// change them together.
constexpr const char* kPhrase = "phrase:";
constexpr const char* kSound = "sfx/";

// What is wrong with a call, or empty when it names something the cooker makes.
std::string call_problem(const fs::path& content_dir, const std::string& call) {
  std::error_code ec;
  if (call.starts_with(kSound)) {
    const std::string name = call.substr(4);
    if (name.empty() || !fs::is_regular_file(content_dir / "sounds" / (name + ".tsv"), ec))
      return "no sound recipe content/sounds/" + name + ".tsv for \"" + call + "\"";
    return {};
  }
  // Only the presence of an id is checked here, not whether such a phrase exists.
  if (call.starts_with(kPhrase)) return call.size() > 7 ? "" : "\"phrase:\" needs a phrase id";
  return "a call is \"sfx/<name>\" or \"phrase:<id>\", not \"" + call + "\"";
}

}  // namespace

// "phrase:bravo" in "en" gives "voice/en/bravo"; anything else is returned unchanged.
std::string call_clip(const std::string& call, const std::string& lang) {
  if (call.starts_with(kPhrase)) return "voice/" + lang + "/" + call.substr(7);
  return call;
}

std::string motion_clip(const std::string& motion) { return "anim/animal/" + motion; }

bool read_animal_rewards(const fs::path& content_dir, LettersTable& letters, CookError& error) {
  const fs::path file = content_dir / "animal_rewards.tsv";
  TextTable table;
  try {
    table = read_text_table(file, {"ordinal", "animal", "motion", "call"});
  } catch (const CookError& e) {
    error = e;
    return false;
  }
  const int ordinal = table.column("ordinal"), motion = table.column("motion"), call = table.column("call");
  error = {file.string(), 0, {}};
  std::size_t next = 0;
  for (const TableRow& r : table.rows) {
    error.row = r.line;
    // Compared as text, so "01" does not match 1. Rows beyond the last letter are refused here
    // too.
    if (next >= letters.rows.size() || r.cells[ordinal] != std::to_string(letters.rows[next].ordinal)) {
      error.message = "ordinal " + r.cells[ordinal] + " out of order: the rows follow the letters table";
      return false;
    }
    LetterRow& row = letters.rows[next++];
    std::error_code ec;
    const std::string& m = r.cells[motion];
    if (m.empty() || !fs::is_regular_file(content_dir / "animations" / (motion_clip(m) + ".json"), ec)) {
      error.message = "no motion content/animations/" + motion_clip(m) + ".json";
      return false;
    }
    if (std::string problem = call_problem(content_dir, r.cells[call]); !problem.empty()) {
      error.message = problem;
      return false;
    }
    // Filled in as the rows pass, so after a failure the earlier letters keep their new values.
    row.animal_motion = m;
    row.animal_call = r.cells[call];
  }
  // Only too few rows can get here; row 0 stands for the table as a whole.
  if (next != letters.rows.size()) {
    error.row = 0;
    error.message = "the table gives " + std::to_string(next) + " animals, the letters table has " +
                    std::to_string(letters.rows.size());
    return false;
  }
  return true;
}

}  // namespace cooker
