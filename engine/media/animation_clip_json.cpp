/*
 * Turns a JSON document into an AnimationClip and hands that reader to the asset store. Parsing
 * goes from clip to track to key, and each level checks its own shape: a key or track it cannot
 * read is left out, a message with its index goes to the problem list, and reading goes on. A
 * track's keys are sorted once they are read, and the clip's length is worked out from the
 * finished tracks before an authored length may replace it. The loader logs the messages and still
 * returns the clip when only parts of it were wrong.
 */
#include "engine/media/animation_clip_json.h"

#include <algorithm>
#include <optional>

#include "engine/platform/log.h"
#include "engine/scene/content_json.h"
#include "engine/scene/template.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::optional<AnimTarget> target_named(const std::string& name) {
  if (name == "position") return AnimTarget::Position;
  if (name == "anchored_position") return AnimTarget::AnchoredPosition;
  if (name == "rotation") return AnimTarget::Rotation;
  if (name == "scale") return AnimTarget::Scale;
  if (name == "sprite") return AnimTarget::Sprite;
  return std::nullopt;
}

// A key is {"time": t, "value": v} or the short [t, v].
bool split_key(const Json& k, float& time, const Json*& value, std::string& err) {
  const Json* t = nullptr;
  if (k.is_object() && k.contains("time") && k.contains("value")) {
    t = &k["time"];
    value = &k["value"];
  } else if (k.is_array() && k.size() == 2) {
    t = &k[0];
    value = &k[1];
  } else {
    err = "expected {\"time\": t, \"value\": v} or [t, v]";
    return false;
  }
  if (!t->is_number() || t->get<double>() < 0) {
    err = "expected a time of zero or more seconds";
    return false;
  }
  time = t->get<float>();
  return true;
}

// A number is one axis, an array of two or three numbers is x, y (, z).
bool vector_value(const Json& v, Vec3& out, int& axes, std::string& err) {
  if (v.is_number()) {
    // A lone number is kept in x although it stands for a turn about z; the pose code moves it
    // there when the track has one axis.
    out = {v.get<float>(), 0, 0};
    axes = 1;
    return true;
  }
  // The size is tested before any element is read, so v[2] below is touched only when there is a
  // third number.
  if (v.is_array() && (v.size() == 2 || v.size() == 3) &&
      std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); })) {
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    axes = static_cast<int>(v.size());
    return true;
  }
  err = "expected a number or an array of 2 or 3 numbers";
  return false;
}

// One number makes sense only for a rotation, and a rotation has no x-and-y form: a plain 10 is
// refused for a position, [10, 20] for a rotation.
bool axes_fit(AnimTarget target, int axes) {
  if (target == AnimTarget::Rotation) return axes == 1 || axes == 3;
  return axes == 2 || axes == 3;
}

void read_keys(const Json& keys, AnimationTrack& track, const std::string& where, std::vector<std::string>& problems) {
  int track_axes = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string here = where + " key " + std::to_string(i) + ": ";
    float time = 0;
    const Json* value = nullptr;
    std::string err;
    if (!split_key(keys[i], time, value, err)) {
      problems.push_back(here + err);
      continue;
    }
    if (track.target == AnimTarget::Sprite) {
      if (value->is_string())
        track.sprites.push_back({time, value->get<std::string>()});
      else if (value->is_null())
        track.sprites.push_back({time, {}});
      else
        problems.push_back(here + "expected a sprite id");
      continue;
    }
    Vec3 v;
    int axes = 0;
    if (!vector_value(*value, v, axes, err)) {
      problems.push_back(here + err);
      continue;
    }
    // The first key that passes sets the track's axis count and later keys must match it, since
    // one count serves the whole track: after [1, 2] a key of [1, 2, 3] is reported and dropped.
    // While track_axes is 0 no key has passed yet.
    if (!axes_fit(track.target, axes) || (track_axes && axes != track_axes)) {
      problems.push_back(here + "value has the wrong number of axes for this track");
      continue;
    }
    track_axes = axes;
    track.keys.push_back({time, v});
  }
  // Still 0 for a sprite track or when no key passed; the default of 3 is put back then.
  track.axes = track_axes ? track_axes : 3;
  // Keys may be authored in any order. The sort is stable, so keys that share a time keep their
  // order in the file, and last_key_time() relies on it by reading only the last element.
  auto by_time = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(track.keys.begin(), track.keys.end(), by_time);
  std::stable_sort(track.sprites.begin(), track.sprites.end(), by_time);
}

float last_key_time(const AnimationTrack& t) {
  float end = 0;
  if (!t.keys.empty()) end = t.keys.back().time;
  if (!t.sprites.empty()) end = std::max(end, t.sprites.back().time);
  return end;
}

}  // namespace

bool parse_animation_clip(const Json& j, AnimationClip& clip, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back("an animation clip is an object");
    return false;
  }
  // Tracks and loop are emptied first, so a clip that is filled a second time keeps nothing from
  // the first; the length is always set further down.
  clip.tracks.clear();
  clip.loop = false;
  if (auto it = j.find("loop"); it != j.end()) {
    if (it->is_boolean())
      clip.loop = it->get<bool>();
    else
      problems.push_back("loop: expected true or false");
  }
  if (auto it = j.find("tracks"); it != j.end()) {
    if (!it->is_array()) problems.push_back("tracks: expected a list");
    // The kind is tested again in the loop condition because a JSON object also has a size but
    // cannot be indexed by number; a wrong kind is thus reported once and no track is read.
    for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
      const Json& t = (*it)[i];
      const std::string where = "track " + std::to_string(i);
      if (!t.is_object()) {
        problems.push_back(where + ": expected an object");
        continue;
      }
      AnimationTrack track;
      auto prop = t.find("property");
      auto target = prop != t.end() && prop->is_string() ? target_named(prop->get<std::string>()) : std::nullopt;
      if (!target) {
        problems.push_back(where + ": property must be position, anchored_position, rotation, scale or sprite");
        continue;
      }
      track.target = *target;
      if (auto p = t.find("path"); p != t.end()) {
        if (p->is_string())
          track.path = p->get<std::string>();
        else
          problems.push_back(where + ": path: expected a string");
      }
      auto keys = t.find("keys");
      if (keys == t.end() || !keys->is_array()) {
        problems.push_back(where + ": keys: expected a list");
        continue;
      }
      read_keys(*keys, track, where, problems);
      clip.tracks.push_back(std::move(track));
    }
  }
  // Without an authored length the clip ends at its latest key: tracks that end at 0.5 and 1.25
  // seconds give 1.25. An authored length wins even when it is shorter, and an unusable one leaves
  // the computed length in place.
  float end = 0;
  for (const auto& t : clip.tracks) end = std::max(end, last_key_time(t));
  clip.length = end;
  if (auto it = j.find("length"); it != j.end()) {
    if (it->is_number() && it->get<double>() >= 0)
      clip.length = it->get<float>();
    else
      problems.push_back("length: expected zero or more seconds");
  }
  return true;
}

std::unique_ptr<Asset> load_animation_asset(const AssetEntry& entry) {
  ContentErrors errors;  // logged as they are found
  const std::string path = asset_file_path(entry);
  auto doc = read_content_file(path, errors);
  if (!doc) return nullptr;
  auto clip = std::make_unique<AnimationClip>();
  std::vector<std::string> problems;
  bool ok = parse_animation_clip(*doc, *clip, problems);
  // Logged before the result is looked at, so a document that is refused outright also leaves its
  // reason in the log.
  for (const auto& p : problems) log().warning(path + ": " + p);
  if (!ok) return nullptr;
  return clip;
}

void register_animation_loader() { AssetStore::instance().set_loader("animation", load_animation_asset); }

}  // namespace engine
