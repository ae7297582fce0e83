/*
 * Names the save key and the template of a letter form, and decides from the template's JSON
 * whether the form can be traced. The check builds its path with the same function that others can
 * call, then walks down to the strokes. Each JSON helper answers null or false for a wrong shape,
 * so malformed content counts as untraceable.
 */
#include "game/tracing/trace_progress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "game/state/preference_keys.h"

namespace game {

std::string trace_key(const std::string& form, int ordinal) {
  const char* family = form == "isolated"  ? PreferenceKeys::kAlphabetTraceIsolated
                       : form == "initial" ? PreferenceKeys::kAlphabetTraceInitial
                       : form == "medial"  ? PreferenceKeys::kAlphabetTraceMedial
                       : form == "final"   ? PreferenceKeys::kAlphabetTraceFinal
                                           : nullptr;
  if (!family) return {};
  return family + std::to_string(ordinal);
}

std::string trace_template_path(int ordinal, const std::string& form) {
  return "Tracing/" + std::to_string(ordinal) + "/" + form;
}

namespace {

using Json = nlohmann::json;

const Json* member(const Json& j, const char* name) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

bool is_point(const Json& p) { return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number(); }

// Points past the second are checked too, so one bad point spoils the stroke.
bool is_stroke(const Json& s) { return s.is_array() && s.size() >= 2 && std::all_of(s.begin(), s.end(), is_point); }

}  // namespace

bool can_trace(int ordinal, const std::string& form) {
  const engine::Template* t = engine::Resources::load_template(trace_template_path(ordinal, form));
  if (!t) return false;
  const Json* objects = member(t->document(), "objects");
  if (!objects || !objects->is_array() || objects->empty()) return false;
  const Json* components = member((*objects)[0], "components");
  if (!components || !components->is_array()) return false;
  for (const Json& c : *components) {
    const Json* type = member(c, "type");
    // A type that is not a string compares unequal, so such a component is passed over.
    if (!type || *type != "LetterTrace") continue;
    const Json* fields = member(c, "fields");
    const Json* strokes = fields ? member(*fields, "glyphStrokes") : nullptr;
    // The first LetterTrace decides, even if a later one has strokes. The empty check is needed
    // because all_of is true for an empty list.
    return strokes && strokes->is_array() && !strokes->empty() &&
           std::all_of(strokes->begin(), strokes->end(), is_stroke);
  }
  return false;
}

}  // namespace game
