/*
 * Adds the media component types to the shared type registry under their names, then lets each
 * media asset kind install its own loader, so a single call prepares both the components and the
 * assets they refer to.
 */
#include "engine/media/media_types.h"

#include "engine/core/type_registry.h"
#include "engine/media/animation_clip_json.h"
#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_channel.h"
#include "engine/media/clip_loader.h"
#include "engine/media/state_machine_asset.h"
#include "engine/media/video_clip.h"
#include "engine/media/video_player.h"

namespace engine {

void register_media_types() {
  auto& types = TypeRegistry::instance();
  types.add<AudioChannel>("AudioChannel");
  types.add<AnimationStateMachine>("AnimationStateMachine");
  types.add<VideoPlayer>("VideoPlayer");
  register_clip_loader();
  register_animation_loader();
  register_state_machine_loader();
  register_video_loader();
}

}  // namespace engine
