#pragma once
// Implemented by components that sit beside a scroll view and want to know
// when the player drags it (a paged view, for one). The scroll view tells
// every enabled component of its own object that implements this.
#include "engine/core/component.h"

namespace engine {

class ScrollDragListener {
 public:
  virtual ~ScrollDragListener() = default;
  virtual void on_begin_drag(const PointerEvent&) {}
  // Heard before the content moves for this step, so the first one of a drag
  // finds the content where the drag began.
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}
};

}  // namespace engine
