#pragma once
// The grown-ups' gate: a question a young child cannot answer (a product of
// two numbers, in words) on a keypad. Whatever it guards runs only after the
// right answer; three wrong answers close it, and every try asks new numbers.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Gate : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<Gate>& t);

  // The two numbers asked; fields so that scripts and tests can answer.
  int first = 0;
  int second = 0;
  // What the keypad has typed so far.
  std::string typed;
  int wrong_answers = 0;
  // The question in each language (one is shown), and the typed answer.
  engine::Ref<engine::Text> question_en;
  engine::Ref<engine::Text> question_ar;
  engine::Ref<engine::Text> answer;

  static constexpr int kWrongAnswersAllowed = 3;
  // Room enough to type a number far too large; the judge refuses it.
  static constexpr std::size_t kMaxTyped = 6;

  // Shows the gate with new numbers; `on_pass` runs once on the right
  // answer, never when the gate closes without it. A second ask while shown
  // replaces the first.
  void ask(std::function<void()> on_pass);
  bool shown() const;

  // Keypad: a digit 0..9 (anything else is ignored), taking one back,
  // answering, and closing without an answer.
  void Digit(int digit);
  void Back();
  void Answer();
  void Close();

 private:
  void new_numbers();
  void show_typed();
  std::function<void()> on_pass_;
};

}  // namespace game
