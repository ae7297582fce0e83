// An image's texture coordinates, from content to the draw list.
#include <gtest/gtest.h>

#include "engine/scene/content_loader.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using UiImageUv = testing::UiFixture;

TEST_F(UiImageUv, ContentSetsTheTextureCoordinatesAndTheListCarriesThemAsTheyAre) {
  ContentLoader loader(w);
  loader.load_text(R"({"objects": [{"name": "Hills", "rect": {"size": [400, 200]}, "components": [
      {"type": "Image", "fields": {"uv_offset": [3.75, -0.5], "uv_scale": [2, 1]}}]},
    {"name": "Plain", "rect": {"size": [10, 10]}, "components": [{"type": "Image"}]}]})",
                   "hills.json");
  Object* hills = w.find_by_path("Hills");
  ASSERT_NE(hills, nullptr);
  Image* img = hills->get_component<Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->uv_offset, Vec2(3.75f, -0.5f));
  EXPECT_EQ(img->uv_scale, Vec2(2, 1));

  img->uv_offset.x += 10.5f;  // a scroller adds to it frame after frame; nothing wraps it
  DrawList list = build_draw_list(w, {1920, 1080});
  ASSERT_EQ(list.items.size(), 2u);
  const DrawImage* drawn = nullptr;
  const DrawImage* plain = nullptr;
  for (const DrawItem& i : list.items) {
    if (i.kind != DrawItem::Kind::Image) continue;
    if (i.image.corners[1].x - i.image.corners[0].x > 300)
      drawn = &i.image;
    else
      plain = &i.image;
  }
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(drawn->uv_offset, Vec2(14.25f, -0.5f));
  EXPECT_EQ(drawn->uv_scale, Vec2(2, 1));
  // An image that says nothing shows its texture once.
  EXPECT_EQ(plain->uv_offset, Vec2(0, 0));
  EXPECT_EQ(plain->uv_scale, Vec2(1, 1));
}

}  // namespace
}  // namespace engine
