// Setting a clip's sampled values on the objects its tracks name.
#include "engine/core/object.h"
#include "engine/media/animation_clip.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// With two axes the object's own z survives: a current (1, 2, 7) and a sampled (4, 5, 0) give (4,
// 5, 7). With three the sample replaces the whole value.
Vec3 merge(Vec3 current, Vec3 v, int axes) { return axes >= 3 ? v : Vec3(v.x, v.y, current.z); }

void apply_track(const AnimationTrack& track, Object& o, float time) {
  switch (track.target) {
    case AnimTarget::Position:
      o.set_local_position(merge(o.local_position(), track.sample(time), track.axes));
      break;
    case AnimTarget::AnchoredPosition:
      o.set_anchored_position_3d(merge(o.anchored_position_3d(), track.sample(time), track.axes));
      break;
    case AnimTarget::Rotation: {
      Vec3 v = track.sample(time);
      // A one-axis key carries its angle in x, so v.x goes to the z angle and the object's x and y
      // angles are kept.
      if (track.axes == 1) {
        Vec3 e = o.local_euler();
        o.set_local_euler({e.x, e.y, v.x});
      } else {
        o.set_local_euler(v);
      }
      break;
    }
    case AnimTarget::Scale:
      o.set_local_scale(merge(o.local_scale(), track.sample(time), track.axes));
      break;
    case AnimTarget::Sprite:
      if (const std::string* id = track.sprite_at(time)) {
        // No picture on that part: nothing to re-sprite.
        if (Image* image = o.get_component<Image>()) image->sprite = AssetRef<Sprite>(*id);
      }
      break;
  }
}

}  // namespace

// Tracks are applied in list order, so where two set the same property of the same part the later
// one wins on the axes it sets. Paths are looked up on each call and no pointer to a part is kept
// between frames.
void AnimationClip::apply(Object& root, float time) const {
  for (const AnimationTrack& track : tracks) {
    Object* target = track.path.empty() ? &root : root.find(track.path);
    if (target) apply_track(track, *target, time);
  }
}

}  // namespace engine
