/*
 * Runs the keypad question that stands before a guarded action. ask stores the action and draws
 * the numbers, the keypad methods edit `typed`, and Answer has it judged, then either runs the
 * action, asks again or closes. The stored action leaves the gate on success and on Close alike,
 * so an old one cannot run later.
 */
#include "game/grown_ups/gate.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/random.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/grown_ups/gate_question.h"

namespace game {
namespace {

void show_question(const engine::Ref<engine::Text>& ref, bool shown, std::string text) {
  engine::Text* t = ref.get();
  if (!t) return;
  // The text is set on the hidden language's label as well; only the object's active state
  // differs.
  t->set_text(std::move(text));
  t->object().set_active(shown);
}

}  // namespace

void Gate::describe(engine::TypeBuilder<Gate>& t) {
  t.field("first", &Gate::first)
      .field("second", &Gate::second)
      .field("typed", &Gate::typed)
      .field("wrong_answers", &Gate::wrong_answers)
      .field("question_en", &Gate::question_en)
      .field("question_ar", &Gate::question_ar)
      .field("answer", &Gate::answer);
  t.operation("Digit", &Gate::Digit)
      .operation("Back", &Gate::Back)
      .operation("Answer", &Gate::Answer)
      .operation("Close", &Gate::Close);
}

bool Gate::shown() const { return object().active_self(); }

void Gate::ask(std::function<void()> on_pass) {
  on_pass_ = std::move(on_pass);
  wrong_answers = 0;
  new_numbers();
  object().set_active(true);
}

void Gate::new_numbers() {
  // The + 1 lets kGateLargest itself be drawn, taking the upper end as excluded.
  first = engine::random().range_int(kGateSmallest, kGateLargest + 1);
  second = engine::random().range_int(kGateSmallest, kGateLargest + 1);
  typed.clear();
  const bool arabic = arabic_spoken();
  show_question(question_en, !arabic, gate_question(first, second, false));
  show_question(question_ar, arabic, gate_question(first, second, true));
  show_typed();
}

void Gate::show_typed() {
  if (engine::Text* t = answer.get()) t->set_text(typed);
}

void Gate::Digit(int digit) {
  play_click();
  // The click has sounded by now, even for a digit that is refused.
  if (digit < 0 || digit > 9 || typed.size() >= kMaxTyped) return;
  typed += static_cast<char>('0' + digit);
  show_typed();
}

void Gate::Back() {
  play_click();
  if (!typed.empty()) typed.pop_back();
  show_typed();
}

void Gate::Answer() {
  play_click();
  switch (judge_gate_answer(first, second, typed)) {
    case GateAnswer::Empty:
      // Costs no try and keeps the same numbers.
      return;
    case GateAnswer::Wrong:
      // With three allowed, the first and second wrong answers bring new numbers and the third
      // closes the gate.
      if (++wrong_answers >= kWrongAnswersAllowed) {
        Close();
        return;
      }
      new_numbers();
      return;
    case GateAnswer::Right: {
      // Closed before the guarded action runs: it may open a panel of its own.
      std::function<void()> pass = std::move(on_pass_);
      // A moved-from std::function has an unspecified state, so it is emptied explicitly. Holding
      // the action in a local also lets it call ask on this gate without replacing itself while it
      // runs.
      on_pass_ = nullptr;
      typed.clear();
      show_typed();
      object().set_active(false);
      if (pass) pass();
      return;
    }
  }
}

void Gate::Close() {
  // Dropped without being run; the count of wrong answers is left for the next ask to reset.
  on_pass_ = nullptr;
  typed.clear();
  show_typed();
  object().set_active(false);
}

}  // namespace game
