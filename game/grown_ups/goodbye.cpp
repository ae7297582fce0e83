/*
 * Counts play time on a scene and, once the limit is reached, ends the visit with a short
 * farewell. update feeds GentleStop, at_puzzle_end asks whether it is due, and say_goodbye then
 * runs over many frames: it waits for the reward card, shows the panel, speaks, waves and loads
 * the menu. The saying_ flag stops both the counting and a second start.
 */
#include "game/grown_ups/goodbye.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/media/animation_state_machine.h"
#include "game/audio/sound_manager.h"
#include "game/audio/spoken_language.h"
#include "game/characters/crab_expressions.h"
#include "game/grown_ups/gentle_stop.h"
#include "game/rewards/reward_card.h"
#include "game/screens/loading_panel.h"
#include "game/state/play_diary.h"

namespace game {
namespace {

constexpr int kMenuScene = 1;

}  // namespace

void Goodbye::describe(engine::TypeBuilder<Goodbye>& t) {
  t.field("panel", &Goodbye::panel)
      .field("english", &Goodbye::english)
      .field("arabic", &Goodbye::arabic)
      .field("crabs", &Goodbye::crabs)
      .field("voice_en", &Goodbye::voice_en)
      .field("voice_ar", &Goodbye::voice_ar);
}

// The newest scene's component takes over the slot that at_puzzle_end looks in.
void Goodbye::awake() { instance = this; }

void Goodbye::start() { note_played(); }

void Goodbye::update() {
  if (saying_) return;
  if (GentleStop* stop = GentleStop::instance.get()) stop->add_play(world().time().delta);
}

bool Goodbye::at_puzzle_end() {
  Goodbye* self = instance.get();
  GentleStop* stop = GentleStop::instance.get();
  if (!self || !stop || self->saying_ || !stop->due()) return false;
  // Set before the sequence starts, so another call during the wait for the card returns false.
  self->saying_ = true;
  self->start_sequence(self->say_goodbye());
  return true;
}

void Goodbye::wave() {
  for (const engine::ObjectRef& ref : crabs) {
    engine::Object* crab = ref.get();
    // Crabs that are gone or have no state machine are skipped.
    auto* machine = crab ? crab->get_component<engine::AnimationStateMachine>() : nullptr;
    if (machine) machine->set_trigger(CrabExpressions::kUpDown);
  }
}

engine::Sequence Goodbye::say_goodbye() {
  // The reward card of a letter just finished is hers to look at first.
  while (RewardCard* card = RewardCard::instance.get()) {
    if (!card->shown()) break;
    co_await engine::next_frame();
  }
  engine::Object* p = panel.get();
  if (!p) co_return;
  const bool in_arabic = arabic_spoken();
  if (engine::Object* en = english.get()) en->set_active(!in_arabic);
  if (engine::Object* ar = arabic.get()) ar->set_active(in_arabic);
  p->set_active(true);
  // Reset once the panel is up, so the next stop needs its full minutes again.
  if (GentleStop* stop = GentleStop::instance.get()) stop->start_over();
  const Clip& words = spoken(voice_en, voice_ar);
  if (SoundManager* s = SoundManager::instance.get(); s && words.get()) s->play_letter_start_sound(words);
  // Waves at 0, 1.2, 2.4 and 3.6 s. The last wait is completed too, so the menu load begins after
  // about 4.8 s, not exactly at kStaySeconds.
  for (float waited = 0; waited < kStaySeconds; waited += kWaveEvery) {
    wave();
    co_await engine::wait_seconds(kWaveEvery);
  }
  LoadingPanel* loader = LoadingPanel::instance.get();
  if (!loader) co_return;
  loader->load_async(kMenuScene);
}

}  // namespace game
