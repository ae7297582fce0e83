// When the letter is built its pieces and outline give way to the coloured
// letter: the swap must not jump. Both are drawn on the software renderer and
// compared pixel by pixel, the ink and the outline's dark rim apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/offscreen_target.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/image.h"
#include "tests/tools/cooker/boards/board_fixture.h"

namespace cooker::board_testing {
namespace {

using engine::Object;

constexpr int kW = 1920, kH = 1080;

struct Masks {
  std::vector<bool> ink, rim;  // any letter pixel; its dark outline
};

Masks masks_of(const engine::OffscreenTarget& t) {
  Masks m{std::vector<bool>(kW * kH), std::vector<bool>(kW * kH)};
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const engine::Rgba8 p = t.pixel(x, y);
      const int brightest = std::max({p.r, p.g, p.b});
      m.ink[y * kW + x] = brightest > 24;                     // drawn over the black clear colour
      m.rim[y * kW + x] = brightest > 24 && brightest < 140;  // the outline's dark tone, not the fill
    }
  return m;
}

// Pixels in one mask and not the other, over the pixels in either.
double mismatch(const std::vector<bool>& a, const std::vector<bool>& b) {
  long either = 0, one = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? static_cast<double>(one) / static_cast<double>(either) : 1.0;
}

class BuiltLetter : public BoardWorld, public ::testing::WithParamInterface<int> {
 protected:
  Masks draw_with_only(Object* board, const std::string& shown) {
    for (std::size_t i = 0; i < board->child_count(); ++i)
      board->child(i)->set_active(board->child(i)->name() == shown);
    engine::OffscreenTarget target(kW, kH);
    EXPECT_TRUE(target.ok());
    target.draw(engine::build_draw_list(world_, {static_cast<float>(kW), static_cast<float>(kH)}));
    return masks_of(target);
  }
};

TEST_P(BuiltLetter, TheColouredLetterLiesExactlyOverTheBuiltPieces) {
  Object* board = build(letter_id(GetParam()));
  ASSERT_NE(board, nullptr);
  Object* full = board->find("FullPiece");
  ASSERT_NE(full, nullptr);
  // Every piece landed: the slots show their pictures, the empty-slot hints are gone.
  for (int k = 1; k <= 3; ++k) {
    Object* hint = full->find("Hint" + std::to_string(k));
    Object* slot = full->find("Slot" + std::to_string(k));
    ASSERT_TRUE(hint && slot);
    hint->set_active(false);
    slot->get_component<engine::Image>()->set_enabled(true);
  }
  const Masks built = draw_with_only(board, "FullPiece");
  const Masks coloured = draw_with_only(board, "ColoredPiece");
  long inked = 0;
  for (bool b : built.ink) inked += b;
  ASSERT_GT(inked, 20000) << "the built letter drew nothing";
  EXPECT_LT(mismatch(built.ink, coloured.ink), 0.01);
  EXPECT_LT(mismatch(built.rim, coloured.rim), 0.05);
}

// One letter of each kind: no dots, two dots over the body, three dots, dots
// below, and the last letter (whose dots are a piece of their own).
INSTANTIATE_TEST_SUITE_P(Letters, BuiltLetter, ::testing::Values(1, 3, 4, 21, 28));

}  // namespace
}  // namespace cooker::board_testing
