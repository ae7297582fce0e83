#pragma once
// A piece dropped in the wrong place waits a moment before its scheduled
// return home. Pressed again during that wait it finishes going home at once,
// so the press records home (not the drag layer and the enlarged size) as
// where it came from; but it stays under the finger: the press gets back the
// place where the finger took it, and both the grip offset and the piece's
// position come from that place, not from home.
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// Returns the piece's world position at the press (before any return ran).
engine::Vec3 finish_return_on_press(engine::Component& drag, std::string_view return_operation,
                                    const std::function<void()>& go_home);

}  // namespace game
