/*
 * Expands a source scene by walking its JSON recursively and building a new document, leaving the
 * source as it was. Each object goes through scene_object, which settles repeats first, then an
 * include or inlined template, and last the plain keys, whose strings are filled by value and
 * text. Variables and the current run of letters are passed down by reference and copied before
 * being changed, so nothing set for one copy reaches its neighbours. The only state that changes
 * during the walk is the file name used in error messages.
 */
#include "tools/cooker/scenes/scene_expand.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/cooker/animal_rewards.h"
#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/audio/vowelled_words.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/visual/palette.h"

namespace cooker {

namespace {

using Json = nlohmann::json;
using Vars = std::map<std::string, Json, std::less<>>;
using Letters = std::vector<const LetterRow*>;

constexpr const char* kInclude = "include";
// U+200D: beside a letter it makes the letter take its joined form.
constexpr const char* kJoiner = "\u200d";
constexpr const char* kInlineTemplate = "inline_template";
constexpr const char* kRepeatPages = "repeat_pages";
constexpr const char* kRepeatLetters = "repeat_letters";
// Includes deeper than this are taken for a part that includes itself.
constexpr int kMaxIncludeDepth = 16;

// Writes a number as it should read inside a longer string: 3.0 gives "3" and 2.5 gives "2.5".
// Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
std::string number_text(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return Json(v).dump();
}

// Whole numbers stay whole in the output, so an integer field reads them.
Json number_value(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return Json(static_cast<long long>(v));
  return Json(v);
}

// Serves one document: it keeps a reference to the sources, which must outlive it, and the file
// name that errors are reported against.
class Expander {
 public:
  Expander(const SceneSources& sources, std::string file) : sources_(sources), file_(std::move(file)) {}

  Json document(const Json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      fail("a scene is {\"objects\": [...]}");
    // At the top level a repeat goes through the whole table. Without a table the list is empty,
    // and repeats then make no copies.
    Letters all;
    if (sources_.letters)
      for (const LetterRow& row : sources_.letters->rows) all.push_back(&row);
    return Json{{"objects", object_list(doc["objects"], {}, all, 0)}};
  }

 private:
  // Uses the file being expanded at that moment, which is a part's path while included() is inside
  // that part.
  [[noreturn]] void fail(const std::string& message) const { throw CookError{file_, 0, message}; }

  // A list of scene objects ("objects" or "children").
  Json object_list(const Json& list, const Vars& vars, const Letters& letters, int depth) {
    if (!list.is_array()) fail("expected a list of objects");
    Json out = Json::array();
    for (const Json& item : list) scene_object(item, vars, letters, depth, out);
    return out;
  }

  // Appends to out instead of returning an object, because one item can become several objects, or
  // none when a repeat has no letters.
  void scene_object(const Json& item, const Vars& vars, const Letters& letters, int depth, Json& out) {
    if (!item.is_object()) {
      out.push_back(item);  // the loader reports it against the file
      return;
    }
    // Repeats first, so each copy of an included part gets its own variables.
    if (item.contains(kRepeatPages) || item.contains(kRepeatLetters)) {
      // Each copy comes back here without the repeat key just handled, so the recursion ends, and
      // any second repeat or include in it is dealt with on the next pass.
      repeat(item, vars, letters,
             [&](const Json& copy, const Vars& v, const Letters& l) { scene_object(copy, v, l, depth, out); });
      return;
    }
    if (item.contains(kInclude)) return included(item, vars, letters, depth, out);
    if (item.contains(kInlineTemplate)) return inlined_template(item, vars, letters, depth, out);
    Json o = Json::object();
    // Only "children" holds scene objects, where includes are followed; under the other keys an
    // "include" would be plain data.
    for (const auto& [key, value] : item.items())
      o[key] = key == "children" ? object_list(value, vars, letters, depth) : this->value(value, vars, letters, key);
    out.push_back(std::move(o));
  }

  // The part's root with the including object's keys laid over it.
  static Json overlay(Json base, const Json& over, std::initializer_list<const char*> skip) {
    // The skipped keys are those that asked for this part. If "include" were copied over, the
    // result would include the same part again; left out, an "include" of the part's own root
    // survives and is followed next.
    for (const auto& [key, value] : over.items()) {
      bool skipped = false;
      for (const char* s : skip) skipped = skipped || key == s;
      if (skipped) continue;
      // Merged key by key, so an instance can move a part by giving one rect key and keep the rest
      // of the part's rect.
      if (key == "rect" && value.is_object() && base.contains("rect") && base["rect"].is_object()) {
        for (const auto& [k, v] : value.items()) base["rect"][k] = v;
      } else if ((key == "components" || key == "children") && value.is_array() && base.contains(key) &&
                 base[key].is_array()) {
        for (const Json& v : value) base[key].push_back(v);
      } else {
        base[key] = value;
      }
    }
    return base;
  }

  // Takes the file as an argument because file_ still names the including file when the part or
  // template is read.
  static Json single_root(const Json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1 ||
        !doc["objects"][0].is_object())
      throw CookError{file, 0, "expected {\"objects\": [one root object]}"};
    return doc["objects"][0];
  }

  // Overlays the item's keys on the part before filling placeholders, so those keys can use the
  // part's variables too.
  void included(const Json& item, const Vars& vars, const Letters& letters, int depth, Json& out) {
    if (!item[kInclude].is_string()) fail("\"include\" names a part");
    if (depth >= kMaxIncludeDepth)
      fail("parts include each other without end (at \"" + item[kInclude].get<std::string>() + "\")");
    const std::string name = item[kInclude].get<std::string>();
    const std::filesystem::path path = sources_.parts_dir / (name + ".json");
    if (!std::filesystem::is_regular_file(path)) fail("no part \"" + name + "\" (" + path.string() + ")");
    const Json part = read_json_source(path);
    // Later writes win: the variables already in force come first, then the part's defaults, then
    // "with". A default therefore hides a variable of the same name from an enclosing repeat,
    // unless "with" passes it on.
    Vars inner = vars;
    if (part.contains("defaults")) {
      if (!part["defaults"].is_object()) throw CookError{path.string(), 0, "\"defaults\" is an object of values"};
      for (const auto& [k, v] : part["defaults"].items()) inner[k] = v;
    }
    if (item.contains("with")) {
      if (!item["with"].is_object()) fail("\"with\" is an object of values");
      // Values given here may use the variables of the including file.
      for (const auto& [k, v] : item["with"].items()) inner[k] = value(v, vars, letters, "with");
    }
    Json root = overlay(single_root(part, path.string()), item, {kInclude, "with"});
    // Errors inside the part should name the part, so the name is swapped for the expansion and
    // put back for the including file's remaining items. A throw skips the restore, which does no
    // harm, since expand_scene makes a new Expander for each call.
    const std::string outer = file_;
    file_ = path.string();
    scene_object(root, inner, letters, depth + 1, out);
    file_ = outer;
  }

  // Unlike an include, this brings in no variables of its own: placeholders in the template are
  // filled from those of the including file.
  void inlined_template(const Json& item, const Vars& vars, const Letters& letters, int depth, Json& out) {
    if (!item[kInlineTemplate].is_string()) fail("\"inline_template\" names a template");
    const std::string id = item[kInlineTemplate].get<std::string>();
    const std::filesystem::path path = sources_.templates_dir / (id + ".json");
    if (!std::filesystem::is_regular_file(path)) fail("no template \"" + id + "\" (" + path.string() + ")");
    Json root = single_root(read_json_source(path), path.string());
    if (item.contains("component_fields")) {
      const Json& by_type = item["component_fields"];
      if (!by_type.is_object()) fail("\"component_fields\" is {\"Type\": {\"field\": value}}");
      for (const auto& [type, fields] : by_type.items()) {
        // The search does not stop at the first match, so with two components of the same type the
        // last one receives the fields.
        Json* target = nullptr;
        if (root.contains("components") && root["components"].is_array())
          for (Json& c : root["components"])
            if (c.is_object() && c.value("type", "") == type) target = &c;
        if (!target) fail("template \"" + id + "\" has no " + type + " on its root");
        if (!fields.is_object()) fail("\"component_fields\"." + type + " is an object of fields");
        // Set one by one on the copy in memory, so the template's other fields stay. This happens
        // before expansion, so the new values may hold placeholders.
        for (const auto& [k, v] : fields.items()) (*target)["fields"][k] = v;
      }
    }
    scene_object(overlay(std::move(root), item, {kInlineTemplate, "component_fields"}), vars, letters, depth, out);
  }

  // Calls `emit` for each copy of a repeated item, with its variables and letters.
  template <class Emit>
  void repeat(const Json& item, const Vars& vars, const Letters& letters, Emit&& emit) {
    // The copy loses its repeat key before being emitted; otherwise scene_object would repeat it
    // for ever. When both repeats are present, pages go first and the copy keeps "repeat_letters",
    // which then runs over that page's letters.
    Json copy = item;
    if (item.contains(kRepeatPages)) {
      const Json& opt = item[kRepeatPages];
      copy.erase(kRepeatPages);
      // Options that are not an object count as 0 per page and so fail the next check, before
      // opt.value is called on something it would throw for.
      const int per_page = opt.is_object() ? opt.value("per_page", 0) : 0;
      if (per_page < 1) fail("\"repeat_pages\" needs \"per_page\", a whole number above 0");
      const std::string order = opt.value("order", "forward");
      if (order != "forward" && order != "reverse") fail("\"repeat_pages\" order is \"forward\" or \"reverse\"");
      const double spacing = opt.value("spacing", 0.0);
      // Rounds up so that a part-filled page counts: 28 letters at 8 a page give (28 + 7) / 8 = 4
      // pages, and the last holds 4 letters.
      const int pages = (static_cast<int>(letters.size()) + per_page - 1) / per_page;
      for (int k = 0; k < pages; ++k) {
        // page picks the letters and k the place in the list. With 4 pages in reverse, k = 0 takes
        // page 4, letters 25 to 28.
        const int page = order == "reverse" ? pages - k : k + 1;
        Letters slice(letters.begin() + (page - 1) * per_page,
                      letters.begin() + std::min<int>(page * per_page, static_cast<int>(letters.size())));
        Vars v = vars;
        v["page"] = page;
        v["pages"] = pages;
        v["slot"] = k;
        // Centres the pages on 0: 4 pages with spacing 70 stand at -105, -35, 35 and 105.
        v["x"] = number_value((k - (pages - 1) / 2.0) * spacing);
        emit(copy, v, slice);
      }
      return;
    }
    const Json& opt = item[kRepeatLetters];
    copy.erase(kRepeatLetters);
    if (!opt.is_object()) fail("\"repeat_letters\" takes an object of options ({} for none)");
    const int columns = opt.value("columns", 0);
    double cell_w = 0, cell_h = 0;
    if (opt.contains("cell")) {
      const Json& cell = opt["cell"];
      if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number() || !cell[1].is_number())
        fail("\"repeat_letters\" cell is [width, height]");
      cell_w = cell[0].get<double>();
      cell_h = cell[1].get<double>();
    }
    const std::string direction = opt.value("direction", "ltr");
    if (direction != "ltr" && direction != "rtl") fail("\"repeat_letters\" direction is \"ltr\" or \"rtl\"");
    if (columns < 0) fail("\"repeat_letters\" columns is a whole number");
    const int count = static_cast<int>(letters.size());
    // No column count puts all letters in one row. At least 1 keeps the divisions below from
    // dividing by zero when there are no letters.
    const int cols = columns > 0 ? columns : std::max(count, 1);
    const int rows = (count + cols - 1) / cols;
    for (int i = 0; i < count; ++i) {
      const LetterRow& row = *letters[i];
      const int r = i / cols, c = i % cols;
      // With 8 letters in 4 columns of 300 x 340 cells, i = 5 is row 1, column 1: x is (1 - 1.5) *
      // 300 = -150, or 150 for "rtl", and y is (0.5 - 1) * 340 = -170. A short last row starts at
      // the same edge as the others and is not centred by itself.
      double x = (c - (cols - 1) / 2.0) * cell_w;
      if (direction == "rtl") x = -x;
      const double y = ((rows - 1) / 2.0 - r) * cell_h;
      // Starts from the enclosing variables, so {page} stays usable inside a page, while {x} now
      // means the letter's place and hides the page's. {i} restarts at 0 on each page; {n} comes
      // from the table and does not.
      Vars v = vars;
      v["n"] = row.ordinal;
      v["i"] = i;
      v["letter"] = row.letter;
      v["name_ar"] = row.name_ar;
      v["name_en"] = row.name_en;
      v["colour"] = hex(letter_colours(row.ordinal).base);
      v["initial"] = row.letter + kJoiner;
      v["medial"] = std::string(kJoiner) + row.letter + kJoiner;
      v["final"] = std::string(kJoiner) + row.letter;
      v["animal_ar"] = vowelled(sources_.vowelled, row.animal.arabic);
      v["animal_en"] = row.animal.english;
      v["animal_call_en"] = call_clip(row.animal_call, "en");
      v["animal_call_ar"] = call_clip(row.animal_call, "ar");
      v["x"] = number_value(x);
      v["y"] = number_value(y);
      emit(copy, v, letters);
    }
  }

  // A field value, property or list, with its placeholders filled.
  Json value(const Json& v, const Vars& vars, const Letters& letters, const std::string& where) {
    // Strings are filled wherever they sit in the value; object keys are copied as they are, and
    // numbers, booleans and nulls pass through.
    if (v.is_string()) return text(v.get<std::string>(), vars, where);
    if (v.is_object()) {
      Json o = Json::object();
      for (const auto& [k, x] : v.items()) o[k] = value(x, vars, letters, k);
      return o;
    }
    if (v.is_array()) {
      Json a = Json::array();
      for (const Json& x : v) {
        if (x.is_object() && (x.contains(kRepeatPages) || x.contains(kRepeatLetters))) {
          repeat(x, vars, letters, [&](const Json& copy, const Vars& cv, const Letters& cl) {
            // A copy left with nothing but "value" adds that bare value to the list; any other
            // copy is added as an object.
            a.push_back(copy.contains("value") && copy.size() == 1 ? value(copy["value"], cv, cl, where)
                                                                   : value(copy, cv, cl, where));
          });
        } else {
          a.push_back(value(x, vars, letters, where));
        }
      }
      return a;
    }
    return v;
  }

  // Goes through the string once, from left to right. Text put in for a placeholder is not
  // searched again, so braces in a variable's value are kept as they are.
  Json text(const std::string& s, const Vars& vars, const std::string& where) const {
    if (s.find('{') == std::string::npos) return s;
    std::string out;
    std::size_t at = 0;
    while (at < s.size()) {
      const std::size_t open = s.find('{', at);
      if (open == std::string::npos) {
        out += s.substr(at);
        break;
      }
      const std::size_t close = s.find('}', open);
      if (close == std::string::npos) fail("\"" + where + "\": an unclosed \"{\" in \"" + s + "\"");
      const std::string name = s.substr(open + 1, close - open - 1);
      auto it = vars.find(name);
      if (it == vars.end()) fail("\"" + where + "\": no variable {" + name + "} here (in \"" + s + "\")");
      // A string that is one numeric placeholder becomes the number itself.
      if (open == 0 && close == s.size() - 1 && it->second.is_number()) return number_value(it->second.get<double>());
      out += s.substr(at, open - at);
      out += it->second.is_number()   ? number_text(it->second.get<double>())
             : it->second.is_string() ? it->second.get<std::string>()
                                      : it->second.dump();
      at = close + 1;
    }
    return out;
  }

  const SceneSources& sources_;
  // Changed by included() while it is inside a part.
  std::string file_;
};

}  // namespace

Json expand_scene(const Json& document, const SceneSources& sources, const std::string& file) {
  return Expander(sources, file).document(document);
}

}  // namespace cooker
