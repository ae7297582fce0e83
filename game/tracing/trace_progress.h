#pragma once
// Saved tracing: one key per letter and form ("AlphabetTraceMedial2"),
// holding 1 once that form has been traced to its end.
#include <string>
#include <vector>

namespace game {

// The forms a letter's tracing goes through, in order, as content names them.
inline const std::vector<std::string>& trace_forms() {
  static const std::vector<std::string> forms = {"isolated", "initial", "medial", "final"};
  return forms;
}

// "AlphabetTraceIsolated7"; empty for a form that is not one of trace_forms().
std::string trace_key(const std::string& form, int ordinal);
// "Tracing/7/isolated": the template of a letter form.
std::string trace_template_path(int ordinal, const std::string& form);
// Whether the form can be traced: its template is there and its tracing has
// strokes, each of two points or more. A form that cannot is left out, and a
// letter whose isolated form cannot shows no "trace it".
bool can_trace(int ordinal, const std::string& form);

}  // namespace game
