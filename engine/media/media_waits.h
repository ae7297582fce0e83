#pragma once
// Timed-sequence waits on media lengths:
//   co_await wait_clip(sound.clip());      // the clip's length
//   co_await wait_state(machine);          // the current state's length
// Both wait in game time, like wait_seconds; nothing to wait for (no clip,
// no machine) waits until the next frame.
#include "engine/sequence/sequence.h"

namespace engine {

class AudioClip;
class AnimationStateMachine;

WaitAwaiter wait_clip(const AudioClip* clip);
// The length of the state the machine is in now, as authored: its playback
// speed does not stretch the wait.
WaitAwaiter wait_state(const AnimationStateMachine* machine);

}  // namespace engine
