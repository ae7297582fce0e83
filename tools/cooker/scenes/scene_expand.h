#pragma once
// Turns a source scene (content/scenes/<name>.json) into the plain scene
// JSON the game loads, by expanding four small constructs:
//
//   {"include": "label", "with": {"en": "Play"}, "name": "PlayLabel", ...}
//       the one root object of content/scenes/parts/<part>.json, its "{var}"s
//       filled from "with" (over the part's own "defaults"). Keys beside
//       "include" override the part's: "rect" key by key, "components" and
//       "children" are added after the part's, the rest replace.
//   {"inline_template": "Crab", "component_fields": {"AnimationStateMachine": {"graph": ...}}, ...}
//       a copy of the root of content/templates/<id>.json, for when an
//       instance needs component fields other than the template's (a template
//       instance may only move and rename its root). Other keys as for include.
//   {"repeat_pages": {"per_page": 8, "order": "reverse", "spacing": 70}, ...}
//       one copy per page of letters; inside, {page} is the page's number in
//       alphabet order (1 = the first letters), {slot} the copy's place in the
//       list and {x} that place on a centred row `spacing` apart; the letters
//       of the page are what a nested repeat_letters goes through. "reverse"
//       writes the last page first: pages laid out right to left.
//   {"repeat_letters": {"columns": 4, "cell": [300, 340], "direction": "rtl"}, ...}
//       one copy per letter of letters.tsv (or of the page), in alphabet
//       order, with {n} (ordinal), {i} (0-based place), {letter}, {name_ar},
//       {name_en}, its colour ({colour}, "#rrggbb"), its three joined forms
//       ({initial}, {medial}, {final}, drawn with the zero-width joiner),
//       its animal's word ({animal_ar} fully vowelled when the voice
//       tables give it, {animal_en}), the clip of its animal's call in each language
//       ({animal_call_en}, {animal_call_ar}; see animal_rewards.h) and its
//       place in a grid of cells, {x} and {y}: rows are centred on 0 and
//       "rtl" fills each row from the right.
//
// The repeats work in any list: in a list of values an entry
// {"repeat_letters": {}, "value": "letters/{n}/colored"} gives one value per
// letter. "{name}" in any string is replaced by the variable; a string that
// is exactly one numeric variable becomes that number. Braces belong to
// placeholders only: an unknown name is an error, naming the file.
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/cooker/letters_table.h"

namespace cooker {

struct SceneSources {
  std::filesystem::path parts_dir;      // content/scenes/parts
  std::filesystem::path templates_dir;  // content/templates
  const LettersTable* letters = nullptr;
  // Words as the letters table writes them -> fully vowelled (voice/words.tsv).
  std::map<std::string, std::string> vowelled;
};

// The expanded document, {"objects": [...]}. Throws CookError naming `file`.
nlohmann::json expand_scene(const nlohmann::json& document, const SceneSources& sources, const std::string& file);

}  // namespace cooker
