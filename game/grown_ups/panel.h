#pragma once
// A panel that buttons show and hide by operation, for steps that need a
// second look (erasing asks once more on one).
#include "engine/core/component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Panel : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Panel>& t);

  void Show();
  void Hide();
};

}  // namespace game
