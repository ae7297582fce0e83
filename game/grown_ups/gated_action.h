#pragma once
// Put on a button that grown-ups only may use: its press asks the gate, and
// the bindings in `then` run only once the gate is passed. Without a gate
// nothing runs.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/click_binding.h"
#include "game/grown_ups/gate.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GatedAction : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<GatedAction>& t);

  engine::Ref<Gate> gate;
  std::vector<engine::ClickBinding> then;

  void Ask();
};

}  // namespace game
