// The cooked letter selection: 28 letter buttons in the Arabic reading order
// (right to left, later pages to the left), four marks each, lit from the
// saved progress, and page buttons that lead on through the alphabet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/screens/letter_button.h"
#include "game/screens/paged_strip.h"
#include "game/state/progress.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

class SceneSelection : public CookedGame {
 protected:
  // Letter n's button, found by its ordinal rather than its path.
  std::map<int, LetterButton*> letters() {
    std::map<int, LetterButton*> out;
    for (engine::Object* root : world().roots())
      for (LetterButton* b : root->get_components_in_children<LetterButton>(true)) {
        EXPECT_EQ(out.count(b->letter_number), 0u) << "two buttons for letter " << b->letter_number;
        out[b->letter_number] = b;
      }
    return out;
  }
  static float x_of(const engine::Object& o) { return engine::Harness::centre_of(o).x; }
  static float y_of(const engine::Object& o) { return engine::Harness::centre_of(o).y; }
  static std::vector<bool> marks_shown(const LetterButton& b) {
    std::vector<bool> shown;
    for (const engine::ObjectRef& m : b.dot_transform) shown.push_back(m.get() && m.get()->active_self());
    return shown;
  }
};

TEST_F(SceneSelection, TwentyEightButtonsRunRightToLeftWithFourHiddenMarksEach) {
  open(kSelection);
  std::map<int, LetterButton*> all = letters();
  ASSERT_EQ(all.size(), 28u);
  EXPECT_EQ(all.begin()->first, 1);
  EXPECT_EQ(all.rbegin()->first, 28);
  for (const auto& [n, b] : all) {
    SCOPED_TRACE("letter " + std::to_string(n));
    ASSERT_NE(b->my_button.get(), nullptr);
    EXPECT_EQ(&b->my_button.get()->object(), &b->object());
    ASSERT_EQ(b->dot_transform.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      engine::Object* mark = b->dot_transform[k].get();
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->parent(), &b->object());
      EXPECT_EQ(mark->name(), "Mark" + std::to_string(k + 1));
      EXPECT_FALSE(mark->active_self());
    }
    EXPECT_EQ(b->object().find("Glyph")->get_component<engine::Image>()->sprite.id(),
              "letters/" + std::to_string(n) + "/button");
  }
  // Four to a row, each row from the right; a page's second row under its first.
  for (int n = 1; n < 28; ++n) {
    const engine::Object& a = all[n]->object();
    const engine::Object& b = all[n + 1]->object();
    if (n % 4 != 0) {
      EXPECT_LT(x_of(b), x_of(a)) << "letter " << n + 1 << " is not left of " << n;
      EXPECT_FLOAT_EQ(y_of(b), y_of(a));
    } else if (n % 8 == 4) {
      EXPECT_LT(y_of(b), y_of(a)) << "letter " << n + 1 << " does not start the second row";
    } else {
      EXPECT_LT(x_of(b), x_of(all[n - 7]->object()) - 1000) << "page of letter " << n + 1 << " is not to the left";
    }
  }
  // The strip opens on the first letters, and only they are on the screen.
  for (int n = 1; n <= 28; ++n) EXPECT_EQ(std::abs(x_of(all[n]->object())) < 960, n <= 8) << "letter " << n;
}

TEST_F(SceneSelection, MarksLightFromStoredProgress) {
  struct Case {
    int letter;
    std::map<int, int> stored;  // puzzle family -> value
    std::vector<bool> shown;
  };
  const std::vector<Case> cases = {
      {5, {{1, 1}, {2, 2}, {4, 4}}, {true, true, false, true}},
      {28, {{3, 3}}, {false, false, true, false}},
      {12, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {false, false, false, false}},
      {1, {{4, 1}}, {true, false, false, false}},  // a key lights the mark its value names
  };
  for (const Case& c : cases)
    for (const auto& [family, value] : c.stored) eng().prefs().set_int(progress_key(family, c.letter), value);
  open(kSelection);
  std::map<int, LetterButton*> all = letters();
  for (const Case& c : cases) EXPECT_EQ(marks_shown(*all.at(c.letter)), c.shown) << "letter " << c.letter;
  EXPECT_EQ(marks_shown(*all.at(2)), std::vector<bool>(4, false));
}

TEST_F(SceneSelection, TheLeftArrowLeadsOnThroughTheAlphabetAndTheRightOneBack) {
  open(kSelection);
  auto* left = component<engine::Button>("Canvas/Prev");
  auto* right = component<engine::Button>("Canvas/Next");
  ASSERT_TRUE(left && right);
  // On the first letters there is nothing further right.
  EXPECT_FALSE(right->interactable);
  EXPECT_TRUE(left->interactable);
  EXPECT_EQ(component<engine::Image>("Canvas/PageDots/Dot1")->sprite.id(), "art/ui/page_dot_on");

  ASSERT_TRUE(h().tap("Canvas/Prev"));
  h().seconds(1.5f);
  std::map<int, LetterButton*> all = letters();
  EXPECT_LT(std::abs(x_of(all[9]->object())), 960.0f);
  EXPECT_GT(x_of(all[1]->object()), 960.0f);
  EXPECT_TRUE(right->interactable);
  EXPECT_EQ(component<engine::Image>("Canvas/PageDots/Dot2")->sprite.id(), "art/ui/page_dot_on");
  EXPECT_EQ(component<engine::Image>("Canvas/PageDots/Dot1")->sprite.id(), "art/ui/page_dot_off");

  ASSERT_TRUE(h().tap("Canvas/Next"));
  h().seconds(1.5f);
  EXPECT_LT(std::abs(x_of(all[1]->object())), 960.0f);
  EXPECT_FALSE(right->interactable);
}

// A quick swipe that starts on a letter moves the strip, not the letter: the
// finger pulls the page on the left into view, and no letter is chosen.
TEST_F(SceneSelection, AQuickSwipeFromALetterPullsTheNextLettersIn) {
  open(kSelection);
  std::map<int, LetterButton*> all = letters();
  const engine::Vec2 from = engine::Harness::centre_of(all[3]->object());
  h().drag_between(from, from + engine::Vec2{600, 0}, 8);
  h().seconds(1.5f);
  EXPECT_LT(std::abs(x_of(all[9]->object())), 960.0f);
  EXPECT_GT(x_of(all[1]->object()), 960.0f);
  EXPECT_EQ(active(), kSelection);
  EXPECT_FALSE(find("Canvas/Loader/Panel")->active_self()) << "the swipe chose a letter";
}

}  // namespace
}  // namespace game::testing
