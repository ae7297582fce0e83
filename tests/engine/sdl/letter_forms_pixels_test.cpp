// The reward card's three forms of a letter, read back from the pixels the
// text renderer draws: for a letter that joins both ways the initial, medial
// and final shapes each differ from the isolated one; a letter that never
// joins forward (د, ر) draws its initial as its isolated shape and its
// medial as its final one; ج keeps its dot in every form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/sdl_text_renderer.h"
#include "game/rewards/reward_card.h"
#include "sdl_test_support.h"

namespace engine {
namespace {

using testing::alpha_at;

constexpr SDL_Color kInk{0, 0, 0, 255};

struct Mask {
  int w = 0, h = 0;
  std::vector<bool> ink;
  int inked() const {
    int n = 0;
    for (bool b : ink) n += b ? 1 : 0;
    return n;
  }
};

class LetterFormPixels : public ::testing::Test {
 protected:
  Mask mask(const std::string& text) {
    TextStyle s;
    s.family = "naskh";
    s.pixel_size = 160;
    SurfacePtr pixels = text_.render(text, s, kInk);
    Mask m;
    if (!pixels) return m;
    m.w = pixels->w;
    m.h = pixels->h;
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) m.ink.push_back(alpha_at(pixels.get(), x, y) >= 128);
    return m;
  }
  // Share of the inked pixels of either that the other lacks; shapes of
  // different sizes count as wholly different.
  static double difference(const Mask& a, const Mask& b) {
    if (a.w != b.w || a.h != b.h) return 1.0;
    int differ = 0, either = 0;
    for (std::size_t i = 0; i < a.ink.size(); ++i) {
      differ += a.ink[i] != b.ink[i] ? 1 : 0;
      either += a.ink[i] || b.ink[i] ? 1 : 0;
    }
    return either ? static_cast<double>(differ) / either : 0.0;
  }
  SdlTextRenderer text_;
};

TEST_F(LetterFormPixels, EachFormIsShapedAsTheLetterJoinsOrDoesNot) {
  struct Case {
    const char* letter;
    bool joins_forward;
  };
  const Case cases[] = {{"ب", true}, {"ج", true}, {"ه", true}, {"د", false}, {"ر", false}};
  constexpr double kSame = 0.02, kOther = 0.15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    const game::LetterForms forms = game::letter_forms(c.letter);
    const Mask isolated = mask(c.letter), initial = mask(forms.initial), medial = mask(forms.medial),
               final_form = mask(forms.final_form);
    for (const Mask* m : {&isolated, &initial, &medial, &final_form}) ASSERT_GT(m->inked(), 200) << "nothing drawn";
    EXPECT_GT(difference(final_form, isolated), kOther) << "the final form is the isolated one";
    if (c.joins_forward) {
      EXPECT_GT(difference(initial, isolated), kOther) << "the initial form is the isolated one";
      EXPECT_GT(difference(medial, isolated), kOther) << "the medial form is the isolated one";
      EXPECT_GT(difference(medial, initial), kOther) << "the medial form is the initial one";
    } else {
      EXPECT_LT(difference(initial, isolated), kSame) << "a letter that never joins forward changed its initial";
      EXPECT_LT(difference(medial, final_form), kSame) << "its medial is its final shape";
    }
  }
}

}  // namespace
}  // namespace engine
