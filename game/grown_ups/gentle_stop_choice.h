#pragma once
// The corner's choice of the gentle stop: one button per choice (no stop,
// 10, 20, 30 minutes), the chosen one bright and the others faded. Choosing
// saves the minutes and starts the count over.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class GentleStopChoice : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<GentleStopChoice>& t);

  // Entry k is the button of `minutes[k]`.
  std::vector<int> minutes{0, 10, 20, 30};
  std::vector<engine::Ref<engine::Image>> buttons;

  void Choose(int chosen);
  void Refresh();
  void on_enable() override { Refresh(); }
};

}  // namespace game
