#pragma once
// A place of the sticker book: a letter with its sticker can be traced from
// it (a press opens the tracing panel on that letter), and once its isolated
// form has been traced the sticker wears a star.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TracePanel;

class TraceSticker : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<TraceSticker>& t);

  int letter = 0;
  engine::ObjectRef star;
  engine::Ref<engine::Button> button;
  engine::Ref<TracePanel> panel;

  void trace();
  // Polled while shown: the sticker and the star may come while the book is open.
  void update() override;
};

}  // namespace game
