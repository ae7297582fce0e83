#pragma once
// The reward that stays: when a letter's last puzzle is done, a card shows
// the letter large with its animal, its initial, medial and final forms and
// the animal's word in the letter's colour, says "you learned ..." in the
// chosen language, and the letter's sticker goes into the sticker book.
//
// Other buttons for the finished letter go under the card's "Actions"
// object; `shown_letter()` tells them which letter the card is showing.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// U+200D beside a letter makes the shaper draw it joined.
inline constexpr const char* kZeroWidthJoiner = "\u200d";
struct LetterForms {
  std::string initial, medial, final_form;
};
// The three joined forms of `letter` (a letter that never joins forward
// keeps its isolated shape as initial, and its final shape as medial).
LetterForms letter_forms(const std::string& letter);

class RewardCard : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;
  static void describe(engine::TypeBuilder<RewardCard>& t);
  inline static engine::Ref<RewardCard> instance;

  // By ordinal - 1, filled by the cooker from the letters and voice tables.
  std::vector<std::string> letters;    // isolated form
  std::vector<std::string> words;      // the animal's word, vowelled
  std::vector<engine::Color> colours;  // the letter's colour
  std::vector<Clip> learned_en;        // "You learned the letter ..."
  std::vector<Clip> learned_ar;

  engine::ObjectRef card;  // hidden until a letter is finished
  engine::Ref<engine::Image> animal;
  engine::Ref<engine::Text> letter;
  engine::Ref<engine::Text> initial;
  engine::Ref<engine::Text> medial;
  engine::Ref<engine::Text> final_form;
  engine::Ref<engine::Text> word;

  // The animal picture of letter n.
  static std::string animal_sprite(int ordinal);

  // Fills and shows the card for letter `ordinal`, speaks it and gives its
  // sticker. Nothing for an ordinal the tables do not hold.
  void show(int ordinal);
  // The card's own button: hides it, uncovering what comes next.
  void Close();
  bool shown() const;
  // The letter on the card; 0 when it is hidden.
  int shown_letter() const { return shown() ? shown_letter_ : 0; }

  void awake() override;

 private:
  int shown_letter_ = 0;
};

}  // namespace game
