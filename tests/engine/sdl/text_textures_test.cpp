// Labels kept as textures: shaped once, and with a budget, spread over frames.
#include "engine/sdl/text_textures.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/sdl_handles.h"

namespace engine {
namespace {

class LabelTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target_);
    renderer_ = SDL_CreateSoftwareRenderer(target_.get());
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override { SDL_DestroyRenderer(renderer_); }
  static TextStyle sans() {
    TextStyle s;
    s.family = "sans";
    s.pixel_size = 24;
    return s;
  }

  SurfacePtr target_;
  SDL_Renderer* renderer_ = nullptr;
  SdlTextRenderer text_;
};

TEST_F(LabelTextures, WithoutABudgetEveryLabelIsShapedAtOnceAndKept) {
  TextTextures labels(renderer_, text_);
  const SDL_Color ink{0, 0, 0, 255};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(labels.get("label " + std::to_string(i), sans(), ink).texture) << i;
  const SDL_Texture* first = labels.get("label 0", sans(), ink).texture.get();
  labels.end_frame();
  EXPECT_EQ(labels.get("label 0", sans(), ink).texture.get(), first);  // not shaped again
  EXPECT_EQ(labels.size(), 6u);
}

TEST_F(LabelTextures, ABudgetSpreadsNewLabelsOverFramesButNeverStarvesOne) {
  TextTextures labels(renderer_, text_);
  labels.set_new_label_budget_ms(0);  // spent by the first new label of every frame
  const SDL_Color ink{0, 0, 0, 255};
  const TextTexture& first = labels.get("one", sans(), ink);
  EXPECT_TRUE(first.texture);
  EXPECT_FALSE(labels.get("two", sans(), ink).texture);  // waits for a later frame
  EXPECT_TRUE(labels.get("one", sans(), ink).texture);   // a kept label still draws
  EXPECT_EQ(labels.size(), 1u);
  labels.end_frame();
  EXPECT_TRUE(labels.get("two", sans(), ink).texture);
  EXPECT_FALSE(labels.get("three", sans(), ink).texture);
  labels.end_frame();
  EXPECT_TRUE(labels.get("three", sans(), ink).texture);
  EXPECT_EQ(labels.size(), 3u);
}

// Hidden labels are shaped on the thread and put up at a frame's end; once
// up they draw with no shaping in the frame (even with its budget spent),
// and asking for them each frame keeps them however long they stay hidden.
TEST_F(LabelTextures, LabelsShapedAheadOnTheirThreadDrawWithoutShapingAndStayWhileAskedFor) {
  TextTextures labels(renderer_, text_);
  const SDL_Color ink{0, 0, 0, 255};
  labels.shape_ahead("hidden", sans(), ink);
  EXPECT_EQ(labels.size(), 0u) << "without a thread nothing is shaped ahead";
  labels.shape_ahead_on_thread(FontLibrary::kDefaultRoot);
  for (const char* text : {"hidden", "also hidden", "hidden"}) labels.shape_ahead(text, sans(), ink);
  labels.wait_for_shaping();
  labels.end_frame();
  EXPECT_EQ(labels.size(), 2u);
  labels.set_new_label_budget_ms(0);
  EXPECT_TRUE(labels.get("a new one", sans(), ink).texture);  // spends the frame's budget
  const TextTexture& ahead = labels.get("hidden", sans(), ink);
  ASSERT_TRUE(ahead.texture) << "shaped ahead: no budget needed";
  TextTextures direct(renderer_, text_);
  const TextTexture& same = direct.get("hidden", sans(), ink);
  EXPECT_EQ(ahead.width, same.width);
  EXPECT_EQ(ahead.height, same.height);
  for (std::uint64_t f = 0; f <= TextTextures::kKeepFrames + 1; ++f) {
    labels.shape_ahead("also hidden", sans(), ink);
    labels.end_frame();
  }
  EXPECT_EQ(labels.size(), 1u) << "only the label still asked for is kept";
  EXPECT_TRUE(labels.get("also hidden", sans(), ink).texture);
}

}  // namespace
}  // namespace engine
