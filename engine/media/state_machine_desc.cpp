/*
 * Turns the JSON form of a state machine into a StateMachineDesc and back. Parsing reads the
 * states first, because transitions and the initial state are given by name and stored as indexes
 * into the states list. A bad entry adds a line to the problems list and parsing goes on, so one
 * mistake does not lose the rest. The field codec runs the same parser and folds its problems into
 * one error text.
 */
#include "engine/media/state_machine_desc.h"

#include <algorithm>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* kAnyName = "*";

void read_state(const Json& s, const std::string& where, StateMachineDesc& desc, std::vector<std::string>& problems,
                FieldContext* ctx) {
  if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
    problems.push_back(where + ": expected an object with a \"name\"");
    return;
  }
  AnimState state;
  state.name = s["name"].get<std::string>();
  // The any-state name is reserved, since a transition's "from" could not tell it from a real
  // state. Of two states with the same name the first one stays.
  if (state.name == kAnyName || desc.find_state(state.name) >= 0) {
    problems.push_back(where + ": the name \"" + state.name + "\" is taken");
    return;
  }
  if (auto c = s.find("clip"); c != s.end() && !c->is_null()) {
    if (!c->is_string()) {
      problems.push_back(where + ": clip: expected an asset id");
    } else {
      // An unknown id is reported, but the reference stays in the state.
      state.clip = AssetRef<AnimationClip>(c->get<std::string>());
      if (ctx && !state.clip.empty() && !ctx->asset_known(state.clip.id()))
        problems.push_back(where + ": clip: no asset \"" + state.clip.id() + "\"");
    }
  }
  if (auto sp = s.find("speed"); sp != s.end()) {
    if (sp->is_number())
      state.speed = sp->get<float>();
    else
      problems.push_back(where + ": speed: expected a number");
  }
  // Reached even after a bad clip or speed, so the state exists with defaults and transitions can
  // still name it. Indexes count accepted states only: if states[1] is rejected, states[2] gets
  // index 1, while messages keep the position in the JSON list.
  desc.states.push_back(std::move(state));
}

void read_transition(const Json& t, const std::string& where, StateMachineDesc& desc,
                     std::vector<std::string>& problems) {
  if (!t.is_object()) {
    problems.push_back(where + ": expected an object");
    return;
  }
  AnimTransition tr;
  auto from = t.find("from");
  auto to = t.find("to");
  if (from == t.end() || !from->is_string() || to == t.end() || !to->is_string()) {
    problems.push_back(where + ": expected \"from\" and \"to\" state names");
    return;
  }
  const std::string from_name = from->get<std::string>();
  tr.from = from_name == kAnyName ? AnimTransition::kAnyState : desc.find_state(from_name);
  tr.to = desc.find_state(to->get<std::string>());
  // find_state gives -1 for an unknown name, the same value as kAnyState, so the name itself must
  // be compared too. Without that, a misspelt "from" would become a transition from any state.
  if ((tr.from < 0 && from_name != kAnyName) || tr.to < 0) {
    problems.push_back(where + ": no state \"" + (tr.to < 0 ? to->get<std::string>() : from_name) + "\"");
    return;
  }
  if (auto tg = t.find("trigger"); tg != t.end()) {
    if (tg->is_string())
      tr.trigger = tg->get<std::string>();
    else
      problems.push_back(where + ": trigger: expected a name");
  }
  if (auto et = t.find("exit_time"); et != t.end()) {
    // Values above 1 are accepted. A wrong value is reported and leaves the exit time unset, but
    // the transition is still added.
    if (et->is_number() && et->get<double>() >= 0) {
      tr.has_exit_time = true;
      tr.exit_time = et->get<float>();
    } else {
      problems.push_back(where + ": exit_time: expected a fraction of zero or more");
    }
  }
  // With neither trigger nor exit time given, the default exit_time of 1 applies, so the
  // transition waits for the end of the clip.
  if (tr.trigger.empty()) tr.has_exit_time = true;
  desc.transitions.push_back(std::move(tr));
}

}  // namespace

int StateMachineDesc::find_state(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

bool StateMachineDesc::uses_trigger(std::string_view name) const {
  // An empty name must not match, because transitions without a trigger store an empty string.
  return !name.empty() && std::any_of(transitions.begin(), transitions.end(),
                                      [&](const AnimTransition& t) { return t.trigger == name; });
}

bool parse_state_machine(const Json& j, StateMachineDesc& desc, std::vector<std::string>& problems, FieldContext* ctx) {
  // Starts from a blank description, so nothing from an earlier load remains, even when parsing
  // fails.
  desc = {};
  if (!j.is_object()) {
    problems.push_back("a state machine is an object");
    return false;
  }
  if (auto s = j.find("states"); s != j.end() && s->is_array()) {
    for (std::size_t i = 0; i < s->size(); ++i)
      read_state((*s)[i], "states[" + std::to_string(i) + "]", desc, problems, ctx);
  } else {
    problems.push_back("states: expected a list");
  }
  if (auto t = j.find("transitions"); t != j.end()) {
    if (!t->is_array()) problems.push_back("transitions: expected a list");
    // The type is tested again in the loop condition, so a value that is not a list is reported
    // once and none of it is read.
    for (std::size_t i = 0; t->is_array() && i < t->size(); ++i)
      read_transition((*t)[i], "transitions[" + std::to_string(i) + "]", desc, problems);
  }
  if (auto in = j.find("initial"); in != j.end()) {
    // A missing or unknown initial state leaves index 0, the first accepted state.
    int index = in->is_string() ? desc.find_state(in->get<std::string>()) : -1;
    if (index >= 0)
      desc.initial = index;
    else
      problems.push_back("initial: expected the name of a state");
  }
  return true;
}

Json state_machine_to_json(const StateMachineDesc& desc) {
  Json out = Json::object();
  Json states = Json::array();
  for (const auto& s : desc.states) {
    Json js = {{"name", s.name}, {"speed", s.speed}};
    if (!s.clip.empty()) js["clip"] = s.clip.id();
    states.push_back(std::move(js));
  }
  Json transitions = Json::array();
  // Valid only while every non-negative index lies inside the states list, which the parser
  // ensures; a description built by hand must keep to it as well.
  auto name_of = [&](int i) { return i < 0 ? std::string(kAnyName) : desc.states[i].name; };
  for (const auto& t : desc.transitions) {
    Json jt = {{"from", name_of(t.from)}, {"to", name_of(t.to)}};
    if (!t.trigger.empty()) jt["trigger"] = t.trigger;
    if (t.has_exit_time) jt["exit_time"] = t.exit_time;
    transitions.push_back(std::move(jt));
  }
  out["states"] = std::move(states);
  out["transitions"] = std::move(transitions);
  // The default initial index is 0 even when there are no states, so an empty machine must not
  // look one up.
  if (!desc.states.empty()) out["initial"] = desc.states[desc.initial].name;
  return out;
}

bool FieldCodec<StateMachineDesc>::load(StateMachineDesc& v, const Json& j, FieldContext& ctx, std::string& err) {
  std::vector<std::string> problems;
  bool ok = parse_state_machine(j, v, problems, &ctx);
  if (problems.empty()) return ok;
  // What was right stays loaded; the first problem names the rest.
  err = problems.front();
  // Three problems give the first one's text followed by " (and 2 more)".
  if (problems.size() > 1) err += " (and " + std::to_string(problems.size() - 1) + " more)";
  return false;
}

}  // namespace engine
