#include "game/tracing/trace_progress.h"

#include "game/state/preference_keys.h"

namespace game {

std::string trace_key(const std::string& form, int ordinal) {
  const char* family = form == "isolated" ? PreferenceKeys::kAlphabetTraceIsolated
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

}  // namespace game
