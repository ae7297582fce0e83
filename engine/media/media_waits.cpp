/*
 * Reads a length once, when the call is made, so a later change of clip or state leaves the wait
 * alone.
 */
#include "engine/media/media_waits.h"

#include "engine/media/animation_state_machine.h"
#include "engine/media/audio_clip.h"

namespace engine {

WaitAwaiter wait_clip(const AudioClip* clip) { return wait_seconds(clip ? static_cast<float>(clip->length()) : 0.0f); }

WaitAwaiter wait_state(const AnimationStateMachine* machine) {
  return wait_seconds(machine ? static_cast<float>(machine->current_state_length()) : 0.0f);
}

}  // namespace engine
