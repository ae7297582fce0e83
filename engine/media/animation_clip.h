#pragma once
// An animation clip: keyframe tracks that move, turn, scale and re-sprite an
// object and, through child paths, its parts (a crab's claws and eyes). Values
// between keys are linear; sprite keys hold until the next one. The JSON form
// is in ANIMATION_FORMAT.md.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

class Object;

enum class AnimTarget { Position, AnchoredPosition, Rotation, Scale, Sprite };

struct VectorKey {
  float time = 0;
  Vec3 value{};
};

struct SpriteKey {
  float time = 0;
  std::string sprite;  // sprite asset id; empty clears the picture
};

struct AnimationTrack {
  std::string path;  // child path from the animated object; empty: the object itself
  AnimTarget target = AnimTarget::Position;
  // Values per key: 1 (a rotation about z), 2 (x and y; z is left alone) or 3.
  int axes = 3;
  std::vector<VectorKey> keys;     // by time, for every target but Sprite
  std::vector<SpriteKey> sprites;  // by time, for Sprite

  // Before the first key the first value holds, after the last the last.
  Vec3 sample(float time) const;
  // The sprite of the last key at or before `time` (the first key before it);
  // nullptr when the track has no keys.
  const std::string* sprite_at(float time) const;
};

class AnimationClip : public Asset {
 public:
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // Where in the clip a state that has run `elapsed` seconds is: wrapped when
  // the clip loops, held at the end when it does not.
  float local_time(double elapsed) const;
  // Sets every track's value at `time` (clip time) on `root` and its parts;
  // a track whose path finds nothing is skipped.
  void apply(Object& root, float time) const;
};

}  // namespace engine
