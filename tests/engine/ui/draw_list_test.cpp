// The draw list the renderers get, and the image facts it is built from.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;
using DrawOrder = UiFixture;
using UiImage = UiFixture;

// Images name themselves by their sprite id, so the list can be read back as names.
Image* picture(Object* o, const char* name) {
  auto* i = o->add_component<Image>();
  i->sprite = AssetRef<Sprite>(name);
  return i;
}

// Keeps the order of the list, which is the order things are painted in. Labels get a "text:"
// prefix so that they can't be mistaken for sprite ids.
std::vector<std::string> names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawItem& i : list.items)
    out.push_back(i.kind == DrawItem::Kind::Image ? i.image.sprite_id : "text:" + i.text.text);
  return out;
}

// Adds to the store shared through instance(), not to the fixture's world, so ids should stay
// distinct between tests. The sizes come from the entry, so the .png need not exist.
void add_sprite(const std::string& id, int w, int h) {
  AssetStore::instance().add_entry({id, "sprite", id + ".png", w, h, 0});
}

// The walk is depth first: an object's own image, then its text, then its children in sibling
// order, and only then the next sibling.
TEST_F(DrawOrder, ParentsBeforeChildrenInOrderAndHiddenBranchesLeftOut) {
  picture(canvas, "background");
  Object* a = rect("A", {0, 0}, {100, 100});
  picture(a, "a");
  Object* a_child = rect("Child", {0, 0}, {50, 50}, a);
  picture(a_child, "a/child");
  a_child->add_component<Text>()->text = "label";
  Object* hidden = rect("Hidden", {0, 0}, {100, 100});
  picture(hidden, "hidden");
  picture(rect("Inside", {0, 0}, {10, 10}, hidden), "hidden/inside");
  // Drops the whole branch: the child's own flag is untouched, yet "hidden/inside" goes too, and
  // both come back when the parent is shown again.
  hidden->set_active(false);
  Object* off = rect("Off", {0, 0}, {100, 100});
  picture(off, "off")->set_enabled(false);
  off->add_component<Text>()->set_enabled(false);
  picture(rect("OffChild", {0, 0}, {10, 10}, off), "off/child");  // a disabled image hides only itself
  Object* b = rect("B", {0, 0}, {100, 100});
  picture(b, "b");

  DrawList list = build_draw_list(w, {1920, 1080});
  EXPECT_EQ(names(list), (std::vector<std::string>{"background", "a", "a/child", "text:label", "off/child", "b"}));

  // Moves B ahead of A, but the background stays first because it belongs to their parent. A list
  // is a snapshot, so changes show only after it is built again.
  b->set_sibling_index(0);
  hidden->set_active(true);
  list = build_draw_list(w, {1920, 1080});
  EXPECT_EQ(names(list), (std::vector<std::string>{"background", "b", "a", "a/child", "text:label", "hidden",
                                                   "hidden/inside", "off/child"}));
}

// The labels a window may shape ahead: every one with text under a hidden
// object, at the size and place it would draw, none that shows already.
TEST_F(DrawOrder, HiddenLabelsAreThoseUnderHiddenObjectsAsTheyWouldDraw) {
  rect("Shown", {0, 0}, {100, 50})->add_component<Text>()->text = "shown";
  Object* panel = rect("Panel", {0, 0}, {400, 300});
  // The scale reaches every label below the panel, which is how a text size of 30 on Deep becomes
  // 60 in the list.
  panel->set_local_scale({2, 2, 1});
  panel->add_component<Text>()->text = "title";
  // Deep is two levels below the panel, so it is hidden only through an ancestor; the search has
  // to go down the whole branch.
  Object* deep = rect("Deep", {50, 0}, {100, 50}, rect("Row", {0, 0}, {200, 50}, panel));
  auto* deep_label = deep->add_component<Text>();
  deep_label->text = "deep";
  deep_label->size = 30;
  // Two labels that must not be listed: one has nothing to shape, the other is switched off itself
  // and would not draw even with the panel shown.
  rect("Empty", {0, 0}, {10, 10}, panel)->add_component<Text>()->text = "";
  auto* off = rect("Off", {0, 0}, {10, 10}, panel)->add_component<Text>();
  off->text = "switched off";
  off->set_enabled(false);
  panel->set_active(false);

  DrawList list = build_draw_list(w, {1920, 1080});
  EXPECT_TRUE(list.hidden_labels.empty()) << "only when asked for";
  // Adds to a list already built, leaving the cost of this second walk to callers that want it.
  add_hidden_labels(w, list);
  std::vector<std::string> texts;
  for (const DrawText& t : list.hidden_labels) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"title", "deep"}));
  ASSERT_EQ(list.hidden_labels.size(), 2u);
  EXPECT_EQ(list.hidden_labels[1].size, 60) << "scaled with its panel";
  Vec3 corners[4];
  // Corners can be asked of a hidden object too. Deep's centre lies at x = 2 * 50 = 100 and its
  // half width is 2 * 50 = 100, so its left edge is at 0. Corners 0 and 2 are diagonal, so
  // together they pin both place and extent.
  deep->world_corners(corners);
  EXPECT_NEAR(list.hidden_labels[1].corners[0].x, corners[0].x, 1e-3f);
  EXPECT_NEAR(list.hidden_labels[1].corners[2].y, corners[2].y, 1e-3f);

  panel->set_active(true);
  DrawList shown = build_draw_list(w, {1920, 1080});
  // The switched-off and empty labels are still not drawn, but no hidden object is above them now,
  // so they don't count as hidden labels.
  add_hidden_labels(w, shown);
  EXPECT_TRUE(shown.hidden_labels.empty());
}

TEST_F(DrawOrder, ViewComesFromTheCameraAndTheCanvasScale) {
  Object* cam_obj = w.create_object("Main Camera");
  cam_obj->set_tag(kMainCameraTag);
  cam_obj->set_position({100, 50, -10});
  auto* cam = cam_obj->add_component<Camera>();
  cam->background = {0.2f, 0.4f, 0.6f, 1};
  // This overload takes the camera explicitly. The centre is the camera's x and y with its z of
  // -10 dropped, and a screen of half 1920x1080 gives half a pixel per unit.
  DrawList list = build_draw_list(w, *cam, {960, 540});
  EXPECT_EQ(list.view_center, Vec2(100, 50));
  EXPECT_NEAR(list.pixels_per_unit, 0.5f, 1e-6f);
  EXPECT_EQ(list.screen_size, Vec2(960, 540));
  EXPECT_EQ(list.clear_color, cam->background);
}

TEST_F(DrawOrder, ItemsCarryWorldCornersTintFillAndScaledTextSize) {
  Object* o = rect("Timer", {200, 100}, {100, 50});
  o->set_local_euler({0, 0, 90});
  o->set_local_scale({2, 2, 1});
  Image* img = picture(o, "timer");
  img->color = {1, 0.5f, 0.25f, 0.8f};
  img->fill_method = FillMethod::Radial360;
  img->fill_origin = 2;
  img->fill_amount = 1.7f;  // out of range: drawn full
  auto* label = o->add_component<Text>();
  label->size = 30;
  DrawList list = build_draw_list(w, {1920, 1080});
  // The image comes before the text of the same object, so items[0] is the picture and items[1]
  // the label. The assert guards the indexing below.
  ASSERT_EQ(list.items.size(), 2u);
  const DrawImage& d = list.items[0].image;
  Vec3 expected[4];
  o->world_corners(expected);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(d.corners[i].x, expected[i].x, 1e-3f);
    EXPECT_NEAR(d.corners[i].y, expected[i].y, 1e-3f);
  }
  // Scaled, the box is 200x100, so this corner starts at (-100, -50) from the centre. The quarter
  // turn makes that (50, -100), and adding the centre (200, 100) gives (250, 0).
  EXPECT_NEAR(d.corners[0].x, 250, 1e-3f);  // turned a quarter: the bottom-left corner is at the right
  EXPECT_NEAR(d.corners[0].y, 0, 1e-3f);
  EXPECT_EQ(d.tint, img->color);
  EXPECT_EQ(d.fill, FillMethod::Radial360);
  EXPECT_EQ(d.fill_origin, 2);
  EXPECT_EQ(d.fill_amount, 1);
  EXPECT_EQ(list.items[1].text.size, 60);

  // A held button darkens its image without changing the authored colour.
  auto* button = o->add_component<Button>();
  press({200, 100});
  ASSERT_TRUE(button->held());
  // The reference d points into the items of the old list, so it must not be used after this
  // assignment.
  list = build_draw_list(w, {1920, 1080});
  // The pressed tint multiplies the image's colour channel by channel; it does not replace it.
  EXPECT_NEAR(list.items[0].image.tint.g, 0.5f * button->pressed_tint.g, 1e-6f);
  release();
  EXPECT_EQ(img->color, (Color{1, 0.5f, 0.25f, 0.8f}));
  EXPECT_EQ(build_draw_list(w, {1920, 1080}).items[0].image.tint, img->color);
}

TEST_F(UiImage, ACoveringImageCropsItsTextureToKeepTheAspect) {
  add_sprite("ui_test/square", 100, 100);
  struct Case {
    const char* name;
    Vec2 size, uv_offset, uv_scale;
    Vec2 want_offset, want_scale;
  };
  // The window is cut evenly on both sides of the axis that has too much. A 400x200 rect shows
  // half the height of a square texture: scale 0.5, offset (1 - 0.5) / 2 = 0.25. In the last case
  // two copies make a 2:1 picture for a square rect, so one copy's width stays and the offset
  // becomes 3 + (2 - 1) / 2 = 3.5.
  const Case cases[] = {
      {"wider rect: top and bottom cut", {400, 200}, {0, 0}, {1, 1}, {0, 0.25f}, {1, 0.5f}},
      {"taller rect: sides cut", {100, 400}, {0, 0}, {1, 1}, {0.375f, 0}, {0.25f, 1}},
      {"same shape: whole texture", {300, 300}, {0, 0}, {1, 1}, {0, 0}, {1, 1}},
      // A repeating texture counts its copies: two across fit a 2:1 rect as they are.
      {"two copies across, 2:1", {400, 200}, {0.5f, 0}, {2, 1}, {0.5f, 0}, {2, 1}},
      {"two copies across, square", {400, 400}, {3, 0}, {2, 1}, {3.5f, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = rect(c.name, {0, 0}, c.size);
    Image* img = picture(o, "ui_test/square");
    img->cover = true;
    img->preserve_aspect = true;  // cover wins: the rectangle stays whole
    img->uv_offset = c.uv_offset;
    img->uv_scale = c.uv_scale;
    Image::TextureWindow win = img->texture_window();
    EXPECT_NEAR(win.offset.x, c.want_offset.x, 1e-5f);
    EXPECT_NEAR(win.offset.y, c.want_offset.y, 1e-5f);
    EXPECT_NEAR(win.scale.x, c.want_scale.x, 1e-5f);
    EXPECT_NEAR(win.scale.y, c.want_scale.y, 1e-5f);
    EXPECT_EQ(img->drawn_rect().size, c.size);
  }
  // Without its sprite a covering image shows what content says.
  Object* o = rect("NoSprite", {0, 0}, {400, 100});
  // With no catalogue entry there is no picture size to work an aspect from, so the window stays
  // at the default scale even in a 4:1 rect.
  Image* img = picture(o, "ui_test/missing");
  img->cover = true;
  EXPECT_EQ(img->texture_window().scale, Vec2(1, 1));
}

TEST_F(UiImage, NativeSizeAndPreservedAspect) {
  add_sprite("ui_test/wide", 200, 100);
  Object* o = rect("Icon", {0, 0}, {300, 300});
  Image* img = picture(o, "ui_test/wide");
  img->preserve_aspect = true;
  // The width is the tighter side: 300 wide at 2:1 gives a height of 150, centred in the square.
  // Only the drawn area shrinks, not the object's rectangle.
  LocalRect drawn = img->drawn_rect();
  EXPECT_EQ(drawn.size, Vec2(300, 150));
  EXPECT_EQ(drawn.center(), Vec2(0, 0));

  img->set_native_size();
  EXPECT_EQ(o->rect_size(), Vec2(200, 100));
  // Stretched across a parent, the rectangle still ends up the sprite's size.
  Object* band = rect("Band", {0, 0}, {0, 40}, o);
  // With anchors at opposite corners the size is the parent's size plus the size delta. The parent
  // is already 200x100 here, so reaching the native size takes a delta of zero.
  band->set_anchors({0, 0}, {1, 1});
  Image* band_img = picture(band, "ui_test/wide");
  band_img->set_native_size();
  EXPECT_EQ(band->rect_size(), Vec2(200, 100));

  // With no sprite, or one the catalogue does not know, nothing changes.
  band_img->sprite = AssetRef<Sprite>("ui_test/missing");
  band->set_size_delta({5, 5});
  band_img->set_native_size();
  // The parent's 200x100 plus the delta of 5 each way, which shows that the call left the delta
  // alone.
  EXPECT_EQ(band->rect_size(), Vec2(205, 105));
}

// An entry is enough to make a sprite, but one with an empty file name yields null even though its
// size is filled in.
TEST(UiSprite, LoaderReadsTheCatalogueEntryOnly) {
  register_ui_types();
  AssetStore& store = AssetStore::instance();
  store.add_entry({"ui_test/loader/bee", "sprite", "sprites/bee.png", 64, 48, 0});
  store.add_entry({"ui_test/loader/nofile", "sprite", "", 10, 10, 0});
  Sprite* s = store.find<Sprite>("ui_test/loader/bee");
  ASSERT_NE(s, nullptr);  // no file on disk is needed
  EXPECT_EQ(s->file, "sprites/bee.png");
  EXPECT_EQ(s->native_size(), Vec2(64, 48));
  EXPECT_EQ(store.find<Sprite>("ui_test/loader/nofile"), nullptr);
}

// Content files refer to types and fields by these strings, so renaming one in the registry breaks
// the content that uses it. Both plain tests register the types themselves, so registering has to
// stand being repeated in one process.
TEST(UiTypes, RegisteredUnderTheNamesContentUses) {
  register_ui_types();
  struct Case {
    const char* type;
    const char* field;
  };
  for (Case c :
       {Case{"Canvas", "reference_resolution"}, Case{"Camera", "follow_canvas"}, Case{"Image", "fill_amount"},
        Case{"Text", "text"}, Case{"Button", "on_click"}, Case{"ScrollView", "content"}, Case{"BoxCollider", "size"}}) {
    const TypeInfo* t = TypeRegistry::instance().find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_NE(t->field(c.field), nullptr) << c.type << "." << c.field;
    ASSERT_TRUE(t->create) << c.type;
  }
}

}  // namespace
}  // namespace engine
