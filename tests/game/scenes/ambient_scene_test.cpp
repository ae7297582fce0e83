// The garden's ambient life in the cooked menu and selection: the drifting
// cloud bands, the bobbing butterflies and bubbles, and the menu's three
// toys by the pond, which stay in their bounds, keep off every button and
// hide under the menu's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/characters/background_scroller.h"
#include "game/characters/bobbing.h"
#include "game/characters/free_drag.h"
#include "game/characters/top_free_drag.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  Box grown(float dx, float dy) const { return {x0 - dx, y0 - dy, x1 + dx, y1 + dy}; }
  Box joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

Box world_box(const engine::Object& o) {
  engine::Vec3 c[4];
  o.world_corners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const engine::Vec3& p : c) b = b.joined({p.x, p.y, p.x, p.y});
  return b;
}

std::string type_name(const engine::Component& c) { return c.type_info() ? c.type_info()->name : "(unregistered)"; }

class AmbientScene : public CookedGame {
 protected:
  template <class T>
  std::vector<T*> all_of() {
    std::vector<T*> out;
    for (engine::Object* root : world().roots())
      for (T* c : root->get_components_in_children<T>()) out.push_back(c);
    return out;
  }
  // The buttons a child can see and press right now.
  std::vector<engine::Button*> shown_buttons() { return all_of<engine::Button>(); }

  engine::Vec2 local_xy(const std::string& path) { return find(path)->local_position().xy(); }
};

constexpr int kAmbientScenes[] = {kMenu, kSelection};

TEST_F(AmbientScene, MenuAndSelectionLoadCleanlyWithTheirAmbientObjects) {
  for (int scene : kAmbientScenes) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    scenes().load(scene);
    EXPECT_TRUE(scenes().last_errors().empty());
    for (const engine::ContentError& e : scenes().last_errors()) ADD_FAILURE() << engine::to_string(e);
    h().frames(1);
    EXPECT_NE(component<BackgroundScroller>("Canvas/Sky"), nullptr);
    EXPECT_GE(all_of<Bobbing>().size(), 3u);
  }
}

TEST_F(AmbientScene, CloudBandsDriftAtTheirOwnSlowSpeedsBehindEverythingButTheGarden) {
  for (int scene : kAmbientScenes) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    open(scene);
    auto* scroller = component<BackgroundScroller>("Canvas/Sky");
    ASSERT_NE(scroller, nullptr);
    engine::Image* far = scroller->mountains_2.get();
    engine::Image* near = scroller->forest_2.get();
    ASSERT_TRUE(far && near);
    EXPECT_FLOAT_EQ(scroller->mountains_factor, 0.01f);
    EXPECT_FLOAT_EQ(scroller->forest_factor, 0.03f);

    // Just above the garden picture, so crabs, buttons and tiles are in front.
    EXPECT_EQ(find("Canvas/Sky")->sibling_index(), find("Canvas/Background")->sibling_index() + 1);
    for (engine::Image* band : {far, near}) {
      SCOPED_TRACE(band->object().path());
      EXPECT_FALSE(band->raycast_target);
      EXPECT_EQ(band->uv_scale.x, 2.0f);
      EXPECT_EQ(band->uv_scale.y, 1.0f);
      // Two copies of the picture across the band, each at its own pixel size.
      engine::Sprite* picture = band->sprite.get();
      ASSERT_NE(picture, nullptr) << band->sprite.id();
      EXPECT_FLOAT_EQ(picture->native_size().x * band->uv_scale.x, band->object().rect_size().x);
      EXPECT_FLOAT_EQ(picture->native_size().y, band->object().rect_size().y);
    }
    EXPECT_NE(far->sprite.id(), near->sprite.id());

    const double t0 = world().time().fixed_time;
    const float far0 = far->uv_offset.x, near0 = near->uv_offset.x;
    h().seconds(3);
    const double elapsed = world().time().fixed_time - t0;
    ASSERT_GT(elapsed, 2.9);
    // The offsets only grow, each by its own factor per second of fixed steps.
    EXPECT_NEAR(far->uv_offset.x - far0, 0.01 * elapsed, 1e-4);
    EXPECT_NEAR(near->uv_offset.x - near0, 0.03 * elapsed, 1e-4);
    EXPECT_EQ(far->uv_offset.y, 0.0f);
    EXPECT_EQ(near->uv_offset.y, 0.0f);
  }
}

TEST_F(AmbientScene, CreaturesBobOnTheSineOfGameTimeClearOfEveryButton) {
  for (int scene : kAmbientScenes) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    open(scene);
    const std::vector<Bobbing*> creatures = all_of<Bobbing>();
    ASSERT_GE(creatures.size(), 3u);
    const std::vector<engine::Button*> buttons = shown_buttons();
    ASSERT_FALSE(buttons.empty());
    for (Bobbing* f : creatures) {
      engine::Object& o = f->object();
      SCOPED_TRACE(o.path());
      EXPECT_GE(f->amplitude, 15.0f);
      EXPECT_LE(f->amplitude, 30.0f);
      auto* image = o.get_component<engine::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_FALSE(image->raycast_target);
      // Anywhere on its way up and down it stays off the buttons.
      const Box swept = world_box(o).grown(0, f->amplitude + 1);
      for (engine::Button* b : buttons)
        EXPECT_FALSE(swept.overlaps(world_box(b->object()))) << "over " << b->object().path();
    }
    std::vector<float> lowest(creatures.size(), 1e9f), highest(creatures.size(), -1e9f);
    for (int sample = 0; sample < 12; ++sample) {
      h().frames(17);
      const double t = world().time().time;
      for (std::size_t i = 0; i < creatures.size(); ++i) {
        const float y = creatures[i]->object().position().y;
        EXPECT_NEAR(y, std::sin(t) * creatures[i]->amplitude + creatures[i]->store_pos, 1e-3)
            << creatures[i]->object().path() << " at t " << t;
        lowest[i] = std::min(lowest[i], y);
        highest[i] = std::max(highest[i], y);
      }
    }
    // 3.4 s covers more than half a period: each one really travels.
    for (std::size_t i = 0; i < creatures.size(); ++i)
      EXPECT_GT(highest[i] - lowest[i], creatures[i]->amplitude) << creatures[i]->object().path();
  }
}

struct ToyCase {
  const char* name;
  const char* drag;      // the drag behaviour it carries
  bool springs_back;     // goes back to where it was pressed when let go
  bool free_vertically;  // ignores the top and bottom bounds while held
  bool free_while_held;  // ignores every bound while held
};

constexpr ToyCase kToys[] = {
    {"Shell", "Drag_Generic", true, false, false},
    {"toolSandnew", "Drag_Generic2", true, true, false},
    {"Starfish", "Drag3", false, false, true},
};

class MenuToys : public AmbientScene {
 protected:
  void SetUp() override {
    AmbientScene::SetUp();
    open(kMenu);
  }
  static std::string path_of(const ToyCase& toy) { return std::string("Canvas/Toys/") + toy.name; }
  FreeDrag* drag_of(const ToyCase& toy) {
    engine::Object* o = find(path_of(toy));
    return o ? o->get_component<FreeDrag>() : nullptr;
  }
  // Where the toy can come to rest: its rectangle at every place its bounds allow.
  Box resting_area(engine::Object& o, const FreeDrag& d) {
    const engine::Vec3 was = o.local_position();
    Box area = world_box(o);
    for (float x : {d.min_x, d.max_x})
      for (float y : {d.min_y, d.max_y}) {
        o.set_local_position({x, y, 0});
        area = area.joined(world_box(o));
      }
    o.set_local_position(was);
    return area;
  }
  // A canvas point given in the toys' group space.
  engine::Vec2 group_point(engine::Vec2 local) {
    return find("Canvas/Toys")->local_to_world().apply(engine::Vec3(local, 0)).xy();
  }
};

TEST_F(MenuToys, EachToyIsAPictureWithABoxAndItsDragInsideAGroupClearOfTheButtons) {
  const std::vector<engine::Button*> buttons = shown_buttons();
  ASSERT_GE(buttons.size(), 5u);
  for (const ToyCase& toy : kToys) {
    SCOPED_TRACE(toy.name);
    engine::Object* o = find(path_of(toy));
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->get_component<engine::Image>(), nullptr);
    EXPECT_NE(o->get_component<engine::BoxCollider>(), nullptr);
    FreeDrag* d = drag_of(toy);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(type_name(*d), toy.drag);
    EXPECT_LT(d->min_x, d->max_x);
    EXPECT_LT(d->min_y, d->max_y);
    const engine::Vec2 at = o->local_position().xy();
    EXPECT_TRUE(at.x >= d->min_x && at.x <= d->max_x && at.y >= d->min_y && at.y <= d->max_y)
        << "starts outside its bounds at " << at.x << ", " << at.y;
    const Box area = resting_area(*o, *d);
    for (engine::Button* b : buttons)
      EXPECT_FALSE(area.overlaps(world_box(b->object()))) << "can rest over " << b->object().path();
    // Wholly on the screen wherever it rests.
    EXPECT_GE(area.x0, -960.5f);
    EXPECT_GE(area.y0, -540.5f);
  }
  // The sand spade is the one let off its vertical bounds, by its name.
  auto* spade = find("Canvas/Toys/toolSandnew")->get_component<TopFreeDrag>();
  ASSERT_NE(spade, nullptr);
  EXPECT_TRUE(spade->is_top_over);
}

TEST_F(MenuToys, DraggingMovesEachToyAndItEndsInsideItsBounds) {
  // Past the top right and past the bottom left of every toy's bounds.
  const engine::Vec2 targets[] = {{400, 300}, {-300, -130}};
  for (const ToyCase& toy : kToys) {
    for (engine::Vec2 target_local : targets) {
      SCOPED_TRACE(std::string(toy.name) + " towards " + std::to_string(target_local.x));
      FreeDrag* d = drag_of(toy);
      ASSERT_NE(d, nullptr);
      engine::Object& o = d->object();
      const engine::Vec2 start = o.local_position().xy();
      const engine::Vec2 grab = engine::Harness::centre_of(o);
      const engine::Vec2 target = group_point(target_local);
      h().press(grab);
      for (int i = 1; i <= 10; ++i) h().move(grab + (target - grab) * (static_cast<float>(i) / 10.0f));

      // Held: it has left its place and follows the finger as far as its bounds let it.
      const engine::Vec2 held = o.local_position().xy();
      EXPECT_GT(distance(held, start), 40.0f);
      const bool going_up = target_local.y > 0;
      const float want_x = toy.free_while_held ? target_local.x : (going_up ? d->max_x : d->min_x);
      const bool y_free = toy.free_while_held || toy.free_vertically;
      const float want_y = y_free ? target_local.y : (going_up ? d->max_y : d->min_y);
      EXPECT_NEAR(held.x, want_x, 1.0f);
      EXPECT_NEAR(held.y, want_y, 1.0f);

      h().release();
      const engine::Vec2 rest = o.local_position().xy();
      if (toy.springs_back) {
        EXPECT_NEAR(rest.x, start.x, 1e-3f);
        EXPECT_NEAR(rest.y, start.y, 1e-3f);
      } else {
        // Stays where dropped, pulled back to the bound it went past.
        EXPECT_NEAR(rest.x, going_up ? d->max_x : d->min_x, 1e-3f);
        EXPECT_NEAR(rest.y, going_up ? d->max_y : d->min_y, 1e-3f);
      }
      EXPECT_TRUE(rest.x >= d->min_x && rest.x <= d->max_x && rest.y >= d->min_y && rest.y <= d->max_y);
    }
  }
}

TEST_F(MenuToys, AnOpenScreenKeepsTheToysFromBeingPickedUp) {
  struct ScreenCase {
    const char* button;
    const char* screen;
  };
  const ScreenCase screens[] = {
      {"Canvas/SettingsButton", "Canvas/Settings"},
      {"Canvas/InfoButton", "Canvas/Info"},
      {"Canvas/PrivacyButton", "Canvas/Privacy"},
  };
  auto try_to_drag = [&](const ToyCase& toy) {
    engine::Object* o = find(path_of(toy));
    const engine::Vec2 grab = engine::Harness::centre_of(*o);
    h().press(grab);
    h().move(grab + engine::Vec2{60, 40});
    h().move(grab + engine::Vec2{120, 70});
    const engine::Vec2 held = o->local_position().xy();
    h().release();
    return held;
  };
  for (const ScreenCase& s : screens) {
    SCOPED_TRACE(s.screen);
    ASSERT_TRUE(h().tap(s.button));
    h().frames(2);
    ASSERT_TRUE(find(s.screen)->active_in_hierarchy());
    for (const ToyCase& toy : kToys) {
      const engine::Vec2 before = local_xy(path_of(toy));
      const engine::Vec2 held = try_to_drag(toy);
      EXPECT_EQ(held.x, before.x) << toy.name;
      EXPECT_EQ(held.y, before.y) << toy.name;
    }
    ASSERT_TRUE(h().tap(std::string(s.screen) + "/Close"));
    h().frames(2);
    ASSERT_FALSE(find(s.screen)->active_in_hierarchy());
  }
  // With the screens closed the same press picks each toy up.
  for (const ToyCase& toy : kToys) {
    const engine::Vec2 before = local_xy(path_of(toy));
    const engine::Vec2 held = try_to_drag(toy);
    EXPECT_GT(distance(held, before), 40.0f) << toy.name;
  }
}

}  // namespace
}  // namespace game::testing
