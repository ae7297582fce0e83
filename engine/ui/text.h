#pragma once
// A text label on a UI rectangle. The text stays in logical order; the
// renderer shapes it, so Arabic joins and runs right to left there.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

template <class T>
class TypeBuilder;

class Text : public Component {
 public:
  std::string text;           // UTF-8
  std::string font = "sans";  // font family name
  float size = 40;            // canvas units
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Center;
  bool wrap = true;

  static void describe(TypeBuilder<Text>& t);

  void set_text(std::string s) { text = std::move(s); }
};

}  // namespace engine
