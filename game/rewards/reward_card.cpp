/*
 * Fills the reward card from tables indexed by ordinal - 1, and opens and closes it. show() sets
 * the texts and the picture, makes the card visible, then stores the sticker and plays the voice
 * clip; Close() hides the card and clears the stored letter. Missing labels, words, colours or
 * clips are skipped or replaced, while a missing card object or an ordinal outside the letters
 * table ends show() before it changes anything.
 */
#include "game/rewards/reward_card.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "game/audio/sound_manager.h"
#include "game/rewards/stickers.h"
#include "game/state/preference_keys.h"
#include "game/state/single_instance.h"

namespace game {
namespace {

constexpr int kArabicLanguage = 1;

void set_text(const engine::Ref<engine::Text>& ref, const std::string& text, engine::Color colour) {
  if (engine::Text* t = ref.get()) {
    t->set_text(text);
    t->color = colour;
  }
}

}  // namespace

LetterForms letter_forms(const std::string& letter) {
  const std::string zwj = kZeroWidthJoiner;
  // The joiner stands where a neighbouring letter would be: after the letter for initial, on both
  // sides for medial, before it for final.
  return {letter + zwj, zwj + letter + zwj, zwj + letter};
}

void RewardCard::describe(engine::TypeBuilder<RewardCard>& t) {
  t.field("letters", &RewardCard::letters)
      .field("words", &RewardCard::words)
      .field("colours", &RewardCard::colours)
      .field("learned_en", &RewardCard::learned_en)
      .field("learned_ar", &RewardCard::learned_ar)
      .field("card", &RewardCard::card)
      .field("animal", &RewardCard::animal)
      .field("letter", &RewardCard::letter)
      .field("initial", &RewardCard::initial)
      .field("medial", &RewardCard::medial)
      .field("final", &RewardCard::final_form)
      .field("word", &RewardCard::word)
      .operation("Close", &RewardCard::Close);
}

std::string RewardCard::animal_sprite(int ordinal) { return "animals/" + std::to_string(ordinal) + "/whole"; }

void RewardCard::awake() { claim_single_instance(instance, this); }

bool RewardCard::shown() const {
  const engine::Object* c = card.get();
  // This is also false while a parent is hidden, so shown_letter() then gives 0 although
  // shown_letter_ is still set.
  return c && c->active_in_hierarchy();
}

void RewardCard::show(int ordinal) {
  // Ordinal 1 reads entry 0. Testing the lower bound first keeps a negative ordinal from being
  // cast to a huge index.
  if (ordinal < 1 || static_cast<std::size_t>(ordinal) > letters.size()) return;
  const auto i = static_cast<std::size_t>(ordinal - 1);
  engine::Object* c = card.get();
  if (!c) return;
  const engine::Color colour = i < colours.size() ? colours[i] : engine::Color{0.12f, 0.3f, 0.47f, 1};
  const engine::Color ink{0.16f, 0.2f, 0.28f, 1};
  const LetterForms forms = letter_forms(letters[i]);
  set_text(letter, letters[i], colour);
  set_text(initial, forms.initial, ink);
  set_text(medial, forms.medial, ink);
  set_text(final_form, forms.final_form, ink);
  // Without a word the text is emptied, so the word of an earlier letter does not stay on the
  // card.
  set_text(word, i < words.size() ? words[i] : std::string(), colour);
  if (engine::Image* a = animal.get()) a->sprite = engine::AssetRef<engine::Sprite>(animal_sprite(ordinal));
  shown_letter_ = ordinal;
  c->set_active(true);

  engine::Engine* e = engine::Engine::current();
  // The card is already visible here; without an engine it stays so, but no sticker is saved and
  // nothing is spoken.
  if (!e) return;
  // Showing the same letter again is harmless, as give_sticker() writes nothing when the sticker
  // is already held.
  give_sticker(e->prefs(), ordinal);
  const bool arabic = e->prefs().get_int(PreferenceKeys::kLanguage) == kArabicLanguage;
  const std::vector<Clip>& clips = arabic ? learned_ar : learned_en;
  if (i < clips.size())
    if (SoundManager* s = SoundManager::instance.get()) s->play_letter_start_sound(clips[i]);
}

void RewardCard::Close() {
  play_click();
  if (engine::Object* c = card.get()) c->set_active(false);
  shown_letter_ = 0;
}

}  // namespace game
