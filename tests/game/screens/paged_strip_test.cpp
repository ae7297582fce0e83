// The paged view: page layout, the glide to the nearest page, fast swipes
// and their strict limits, page buttons, page icons and the warnings.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "game/audio/sound_manager.h"
#include "game/screens/paged_strip.h"
#include "game/state/game_state.h"

namespace game {
namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 64;  // exact in binary, so thresholds can be met exactly
// Compared whole with the logged text, so rewording either warning in the component means changing
// it here as well.
constexpr const char* kWarnDirection = "Confusing setting of horizontal/vertical direction. Default set to horizontal.";
constexpr const char* kWarnCount = "Different count of pages and selection icons - will not show page selection";

// The store takes ownership and scenes refer to the sprite by id. Width and height matter because
// a marked icon takes its sprite's size.
void add_sprite(const std::string& id, int w, int h) {
  auto s = std::make_unique<engine::Sprite>();
  s->set_id(id);
  s->width = w;
  s->height = h;
  engine::AssetStore::instance().add(std::move(s));
}

void add_clip(const std::string& id, double length) {
  auto c = std::make_unique<engine::AudioClip>(id + ".wav", length);
  c->set_id(id);
  engine::AssetStore::instance().add(std::move(c));
}

engine::Object* rect(engine::World& w, const char* name, engine::Object* parent, Vec2 pos, Vec2 size) {
  engine::Object* o = w.create_object(name, parent);
  o->add_rect();
  o->set_anchored_position(pos);
  o->set_size_delta(size);
  return o;
}

// How the scene under test is put together.
struct Layout {
  // With these defaults the strip rests at x = 1000, 0 and -1000 for pages 0, 1 and 2. Most of the
  // numbers in the tests below start from there.
  Vec2 view_size{1000, 500};
  int pages = 3;
  bool horizontal = true, vertical = false;
  // Off by default, so that after a release the strip is moved by the glide and not by the scroll
  // view's own speed.
  bool inertia = false;
  int starting_page = 0;
  bool icons = false;   // both icon sprites set
  int icon_count = -1;  // -1: one per page; otherwise that many children (0: no parent at all)
  // -1 matches no index, so every icon gets an image.
  int icon_without_image = -1;
};

// Turns a Layout into a loaded scene with a scroll view, its strip of pages, two page buttons and
// optional icons. Tests then drag or tap through the harness, or call the component directly, and
// read its state back.
class PagedView : public ::testing::Test {
 protected:
  // Static because it is called while the first member, engine, is still being constructed.
  static engine::EngineOptions options() {
    engine::EngineOptions o;
    o.frame_seconds = kFrame;
    return o;
  }

  PagedView() : engine(options()), h(engine) {
    // The two sprites differ in size from each other and from the 10 x 10 icons, so an icon's size
    // shows which sprite was last applied.
    add_sprite("icon/off", 20, 20);
    add_sprite("icon/on", 40, 30);
    // 0.25 s is 16 frames, so swipe_started() has to be read before settle() runs.
    add_clip("sfx/swipe", 0.25);
  }

  void build(const Layout& s) {
    // Each build is a scene of its own; the managers of the first are kept.
    int index = engine.scenes().add_code_scene("Pages", [s](engine::World& w) {
      w.create_object("GameManager")->add_component<GameState>();
      engine::Object* sound = w.create_object("SoundManager");
      sound->add_component<engine::AudioChannel>();
      sound->add_component<SoundManager>()->swipe_button_sound = engine::AssetRef<engine::AudioClip>("sfx/swipe");

      engine::Object* cam = w.create_object("Camera");
      cam->set_tag("MainCamera");
      cam->add_component<engine::Camera>();
      engine::Object* canvas = w.create_object("Canvas");
      canvas->add_rect();
      canvas->add_component<engine::Canvas>();

      engine::Object* view = rect(w, "View", canvas, {0, 0}, s.view_size);
      view->add_component<engine::Image>();
      auto* scroll_view = view->add_component<engine::ScrollView>();
      engine::Object* strip_object = rect(w, "Strip", view, {0, 0}, {10, 10});
      for (int i = 0; i < s.pages; ++i)
        rect(w, ("Page" + std::to_string(i)).c_str(), strip_object, {0, 0}, s.view_size);
      scroll_view->content = strip_object;
      scroll_view->horizontal = s.horizontal;
      scroll_view->vertical = s.vertical;
      scroll_view->inertia = s.inertia;

      auto* paged_strip = view->add_component<PagedStrip>();
      paged_strip->starting_page = s.starting_page;
      for (const char* name : {"Prev", "Next"}) {
        engine::Object* b = rect(w, name, canvas, {name[0] == 'P' ? -800.0f : 800.0f, -450}, {100, 100});
        // A tint of its own for the authored look, so a test can tell a button the component has
        // not coloured yet.
        b->add_component<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 1};
        b->add_component<engine::Button>();
      }
      paged_strip->prev_button = w.find_by_path("Canvas/Prev");
      paged_strip->next_button = w.find_by_path("Canvas/Next");
      if (s.icons) {
        paged_strip->unselected_page = engine::AssetRef<engine::Sprite>("icon/off");
        paged_strip->selected_page = engine::AssetRef<engine::Sprite>("icon/on");
      }
      // A negative count means one icon per page. With 0 no row is created and
      // page_selection_icons stays unset.
      int icons = s.icon_count < 0 ? s.pages : s.icon_count;
      if (icons > 0) {
        engine::Object* row = rect(w, "Icons", canvas, {0, 400}, {300, 50});
        for (int i = 0; i < icons; ++i) {
          engine::Object* icon =
              rect(w, ("Icon" + std::to_string(i)).c_str(), row, {static_cast<float>(i) * 50.0f, 0}, {10, 10});
          if (i != s.icon_without_image) icon->add_component<engine::Image>();
        }
        paged_strip->page_selection_icons = row;
      }
    });
    h.new_log_lines();
    engine.scenes().load(index);
    // The layout and the starting page are in place after this one frame, and the tests read them
    // straight away.
    h.frames(1);
    snap = h.find("Canvas/View")->get_component<PagedStrip>();
    scroll = h.find("Canvas/View")->get_component<engine::ScrollView>();
    strip = h.find("Canvas/View/Strip");
  }

  Vec2 at() const { return strip->anchored_position(); }
  engine::Button* button(const char* name) { return h.find(name)->get_component<engine::Button>(); }
  engine::Color tint(const char* name) { return h.find(name)->get_component<engine::Image>()->color; }
  // Null both when there is no such icon and when the icon has no image, so callers can loop past
  // the end of the row.
  engine::Image* icon(int i) {
    engine::Object* o = h.find("Canvas/Icons/Icon" + std::to_string(i));
    return o ? o->get_component<engine::Image>() : nullptr;
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> out;
    for (auto& l : engine.log().take_lines())
      if (l.level == engine::LogLevel::warning) out.push_back(l.text);
    return out;
  }
  // Silences the own channel so the next swipe sound can be seen starting.
  void quiet() { SoundManager::instance.get()->own_channel()->stop(); }
  bool swipe_started() {
    engine::AudioChannel* own = SoundManager::instance.get()->own_channel();
    return own->is_playing() && own->clip_ref().id() == "sfx/swipe";
  }
  // Drags across the view from its centre by `by` in `steps` frames and lets
  // go: the drag is heard from the first step, so it lasts steps frames.
  void swipe(Vec2 by, int steps) { h.drag_between({0, 0}, by, steps); }
  // 8 s is 512 frames. At the default rate a glide keeps 1 - 10/64 = 0.84375 of its distance each
  // frame, so even 2000 units fall below the 0.5 snap distance in about 49 frames.
  void settle() { h.seconds(8); }

  engine::Engine engine;
  engine::Harness h;
  PagedStrip* snap = nullptr;
  engine::ScrollView* scroll = nullptr;
  engine::Object* strip = nullptr;
};

TEST_F(PagedView, LaysPagesOutSideBySideOrTopToBottomInWholeUnits) {
  struct Case {
    const char* name;
    Vec2 view;
    bool horizontal, vertical;
    int pages;
    std::vector<Vec2> children;  // anchored positions of the pages
    Vec2 container_size;
    int max_limit;
  };
  // Pages are placed from the strip's centre: with three of 1000, page 0 is at 500 - 1500 = -1000.
  // For the odd width, 999 / 2 gives 499 and 2997 / 2 gives 1498, so page 0 is at 499 - 1498 =
  // -999.
  const std::vector<Case> cases{
      {"three wide pages", {1000, 500}, true, false, 3, {{-1000, 0}, {0, 0}, {1000, 0}}, {3000, 0}, 1000},
      // The width is truncated and halves drop their fraction.
      {"odd fractional width", {999.7f, 500}, true, false, 3, {{-999, 0}, {0, 0}, {999, 0}}, {2997, 0}, 999},
      {"two pages", {1000, 500}, true, false, 2, {{-500, 0}, {500, 0}}, {2000, 0}, 1000},
      {"vertical", {1000, 500}, false, true, 3, {{0, 500}, {0, 0}, {0, -500}}, {0, 1500}, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout s;
    s.view_size = c.view;
    s.horizontal = c.horizontal;
    s.vertical = c.vertical;
    s.pages = c.pages;
    build(s);
    ASSERT_EQ(snap->page_positions_.size(), c.children.size());
    for (std::size_t i = 0; i < c.children.size(); ++i) {
      EXPECT_EQ(strip->child(i)->anchored_position(), c.children[i]) << "page " << i;
      // The strip moves opposite to the page it shows: a page at -1000 is centred when the strip
      // is at 1000.
      EXPECT_EQ(snap->page_positions_[i], -c.children[i]) << "page " << i;
    }
    EXPECT_EQ(strip->size_delta(), c.container_size);
    EXPECT_EQ(snap->fast_swipe_threshold_max_limit_, c.max_limit);
    // The starting page, at once (a fractional view lets the scroll view's
    // edge spring nudge the whole-unit pages, so only whole views are checked).
    if (c.view.x == std::floor(c.view.x)) {
      EXPECT_EQ(at(), snap->page_positions_[0]);
    }
  }
}

TEST_F(PagedView, StartsOnTheStartingPageClampedToThePages) {
  struct Case {
    int starting, page;
    Vec2 position;
  };
  // -3 is held at page 0 and 7 at page 2, the last of three.
  for (Case c : {Case{1, 1, {0, 0}}, Case{2, 2, {-1000, 0}}, Case{-3, 0, {1000, 0}}, Case{7, 2, {-1000, 0}}}) {
    SCOPED_TRACE(c.starting);
    Layout s;
    s.starting_page = c.starting;
    build(s);
    EXPECT_EQ(snap->current_page_, c.page);
    EXPECT_EQ(at(), c.position);
    // The starting page is set directly, with no glide left running.
    EXPECT_FALSE(snap->lerp_);
  }
}

TEST_F(PagedView, ScrollDirectionAndItsWarning) {
  struct Case {
    bool h, v;
    bool horizontal, warned;
  };
  // Exactly one direction is taken as it is. Both or neither fall back to horizontal and log the
  // warning.
  for (Case c : {Case{true, false, true, false}, Case{false, true, false, false}, Case{true, true, true, true},
                 Case{false, false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.h) + std::to_string(c.v));
    Layout s;
    s.horizontal = c.h;
    s.vertical = c.v;
    build(s);
    EXPECT_EQ(snap->horizontal_, c.horizontal);
    std::vector<std::string> expected;
    if (c.warned) expected.push_back(kWarnDirection);
    EXPECT_EQ(warnings(), expected);
  }
}

// From a page of the 1000-wide, three-page view, a drag and where the
// content comes to rest.
struct DragCase {
  const char* name;
  int from_page;
  // Negative drags left, towards higher pages.
  float dx;
  int steps;  // frames of 1/64 s
  int rest_page;
  bool fast;  // went by a fast swipe (with its sound)
  bool inertia = false;
};

TEST_F(PagedView, ADragEndsOnTheNearestPageOrAfterAFastSwipeOnTheNextOne) {
  // Page 0 rests at 1000. A drag of -250 ends at 750, still nearest to page 0, so only a fast
  // swipe can reach page 1 from there. A drag of -1600 ends at -600, which is 400 from page 2 and
  // 600 from page 1.
  const std::vector<DragCase> cases{
      {"slow drag to x = 300 glides to page 1", 0, -700, 48, 1, false},
      {"250 left in under 0.2 s goes on to page 1", 0, -250, 12, 1, true},
      {"the same drag over 0.4 s glides back to page 0", 0, -250, 26, 0, false},
      {"250 right in under 0.2 s goes back to page 0", 1, 250, 12, 0, true},
      {"1000 at once is no fast swipe", 0, -1000, 12, 1, false},
      {"1600 at once is no fast swipe: nearest is page 2", 0, -1600, 12, 2, false},
      {"with inertia too", 0, -250, 12, 1, true, true},
      {"slow with inertia", 0, -700, 48, 1, false, true},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    Layout s;
    s.starting_page = c.from_page;
    s.inertia = c.inertia;
    build(s);
    quiet();
    swipe({c.dx, 0}, c.steps);
    // Read before settling: the target page is chosen at the release and the glide merely carries
    // it out.
    EXPECT_EQ(snap->current_page_, c.rest_page);
    EXPECT_EQ(swipe_started(), c.fast);
    settle();
    EXPECT_FALSE(snap->lerp_);
    EXPECT_EQ(at(), snap->page_positions_[static_cast<std::size_t>(c.rest_page)]);
    // The snap also clears the scroll view's speed, otherwise inertia would carry the strip off
    // the page again.
    EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));
  }
}

TEST_F(PagedView, FastSwipeLimitsAreAllStrict) {
  struct Case {
    const char* name;
    float threshold_time;
    float dx;
    int steps;
    bool fast;
  };
  // Page 0 is at x = 1000. A fast swipe ends on page 1 with the swipe sound;
  // otherwise the nearest page is taken without it.
  const std::vector<Case> cases{
      {"99 units", 0.3f, -99, 8, false},
      {"exactly 100 units", 0.3f, -100, 8, false},
      {"101 units", 0.3f, -101, 8, true},
      {"999 units, under one page", 0.3f, -999, 8, true},
      {"exactly one page", 0.3f, -1000, 8, false},
      {"1001 units", 0.3f, -1001, 8, false},
      {"19 frames, under 0.3 s", 0.3f, -250, 19, true},
      {"20 frames, over 0.3 s", 0.3f, -250, 20, false},
      {"just under the limit", 20 * kFrame, -250, 19, true},
      {"exactly the limit", 20 * kFrame, -250, 20, false},
      {"just over the limit", 20 * kFrame, -250, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(Layout{});
    // Set after the build and still in force, since the component reads it when the swipe happens.
    snap->fast_swipe_threshold_time = c.threshold_time;
    quiet();
    swipe({c.dx, 0}, c.steps);
    EXPECT_EQ(swipe_started(), c.fast);
    // From page 0 the halfway points lie 500 and 1500 units away. For the 999 drag the nearest
    // page is also 1, so there the sound alone tells a fast swipe from a plain glide.
    int nearest = std::fabs(c.dx) < 500 ? 0 : std::fabs(c.dx) < 1500 ? 1 : 2;
    EXPECT_EQ(snap->current_page_, c.fast ? 1 : nearest);
  }
}

TEST_F(PagedView, VerticalSwipesCountUpwardsAsForward) {
  Layout s;
  s.horizontal = false;
  s.vertical = true;
  build(s);
  quiet();
  // Page 0 rests at y = -500, so this ends at -250, halfway to page 1. The nearest-page rule gives
  // a tie to the lower page, so reaching page 1 takes the fast swipe.
  swipe({0, 250}, 12);  // content pushed up: the next page
  EXPECT_TRUE(swipe_started());
  EXPECT_EQ(snap->current_page_, 1);
  settle();
  EXPECT_EQ(at(), (Vec2{0, 0}));
  swipe({0, -250}, 12);
  EXPECT_EQ(snap->current_page_, 0);
  settle();
  EXPECT_EQ(at(), (Vec2{0, -500}));
}

TEST_F(PagedView, TheGlideSnapsOnlyCloserThanHalfAUnit) {
  struct Case {
    float off;
    bool snapped;
  };
  for (Case c : {Case{0.49f, true}, Case{0.5f, false}, Case{0.51f, false}, Case{-0.49f, true}}) {
    SCOPED_TRACE(c.off);
    Layout s;
    s.inertia = true;  // so the scroll view has a speed of its own to lose
    build(s);
    snap->deceleration_rate = 0;  // the glide itself does not move: only the snap can
    // Starts the glide first, to set the target at (0, 0), and then puts the strip a chosen
    // distance from it.
    snap->lerp_to_page(1);
    strip->set_anchored_position({c.off, 0});
    scroll->velocity = {30, 0};
    h.frames(1);
    EXPECT_EQ(snap->lerp_, !c.snapped);
    if (c.snapped) {
      EXPECT_EQ(at(), (Vec2{0, 0}));
      EXPECT_EQ(scroll->velocity, (Vec2{0, 0}));
    } else {
      // Only checked for not being zero, because the scroll view may change its speed during the
      // frame.
      EXPECT_NE(scroll->velocity, (Vec2{0, 0}));
    }
  }
}

TEST_F(PagedView, TheGlideMovesAShareOfTheWayEachFrame) {
  build(Layout{});
  snap->lerp_to_page(2);
  h.frames(1);
  // 10 x 1/64 of the way from 1000 to -1000.
  EXPECT_NEAR(at().x, 1000 - 2000 * (10 * kFrame), 1e-3f);
  snap->deceleration_rate = 1000;  // a share above 1 is held at 1: straight there
  h.frames(1);
  EXPECT_EQ(at(), (Vec2{-1000, 0}));
  EXPECT_FALSE(snap->lerp_);
}

TEST_F(PagedView, ANewDragStopsAGlideWhereItIs) {
  build(Layout{});
  snap->lerp_to_page(2);
  h.frames(2);
  h.press({0, 0});  // a press alone does not stop the glide
  EXPECT_TRUE(snap->lerp_);
  float stopped = at().x;
  // The glide must still be under way here, or the drag would have nothing to stop.
  ASSERT_GT(stopped, -1000);
  h.move({-20, 0});  // past the drag threshold: the drag begins
  EXPECT_FALSE(snap->lerp_);
  // The strip follows the full 20 units, including the part used to pass the drag threshold.
  EXPECT_NEAR(at().x, stopped - 20, 1e-3f);
  h.frames(5);
  EXPECT_NEAR(at().x, stopped - 20, 1e-3f);  // held: nothing glides
  h.release();
}

TEST_F(PagedView, NearestPageTiesGoToTheLowerPage) {
  build(Layout{});
  struct Case {
    float x;
    int page;
  };
  // 500 is equally far from page 0 at 1000 and page 1 at 0, and the lower page wins; 499 already
  // belongs to page 1. Positions far outside the strip give the first or last page.
  for (Case c : {Case{500, 0}, Case{499, 1}, Case{-500, 1}, Case{-501, 2}, Case{5000, 0}, Case{-5000, 2}}) {
    // No frame runs between placing the strip and asking, so the scroll view cannot move it first.
    strip->set_anchored_position({c.x, 0});
    EXPECT_EQ(snap->get_nearest_page(), c.page) << c.x;
  }
}

TEST_F(PagedView, PageButtonsStepAndAreSetByThePage) {
  build(Layout{});
  const engine::Color authored{0.2f, 0.4f, 0.6f, 1};
  // Only the next button is switched off at the start, even on page 0.
  EXPECT_FALSE(button("Canvas/Next")->interactable);
  EXPECT_EQ(tint("Canvas/Next"), snap->disable_color);
  EXPECT_TRUE(button("Canvas/Prev")->interactable);
  EXPECT_EQ(tint("Canvas/Prev"), authored);

  struct Step {
    const char* press;
    int page;
    bool next_on, prev_on;
  };
  const std::vector<Step> steps{
      {"Canvas/Next", 0, false, true},  // not interactable: the press does nothing
      {"Canvas/Prev", 0, true, false},  // at page 0 already: the glide restarts, the buttons are set
      {"Canvas/Next", 1, true, true},  {"Canvas/Next", 2, false, true},
      {"Canvas/Prev", 1, true, true},  {"Canvas/Prev", 0, true, false},
  };
  // The first press lands on a switched-off button: no sound, and Prev keeps its authored tint.
  // From the second press on, both buttons have been coloured by the component.
  bool first = true;
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.press) + " to " + std::to_string(st.page));
    quiet();
    ASSERT_TRUE(h.tap(st.press));
    // Prev on page 0 sounds as well, so the sound follows the accepted press and not a change of
    // page.
    EXPECT_EQ(swipe_started(), !first);
    EXPECT_EQ(snap->current_page_, st.page);
    EXPECT_EQ(button("Canvas/Next")->interactable, st.next_on);
    EXPECT_EQ(button("Canvas/Prev")->interactable, st.prev_on);
    EXPECT_EQ(tint("Canvas/Next"), st.next_on ? snap->active_color : snap->disable_color);
    if (!first) {
      EXPECT_EQ(tint("Canvas/Prev"), st.prev_on ? snap->active_color : snap->disable_color);
    }
    settle();
    EXPECT_EQ(at(), snap->page_positions_[static_cast<std::size_t>(st.page)]);
    first = false;
  }
}

TEST_F(PagedView, NextOnTheLastPageSoundsAndKeepsThePage) {
  Layout s;
  s.starting_page = 2;
  build(s);
  quiet();
  // Called directly, as Next is switched off and a tap would do nothing.
  snap->next_screen();
  EXPECT_TRUE(swipe_started());
  EXPECT_EQ(snap->current_page_, 2);
  EXPECT_TRUE(snap->lerp_);
  quiet();
  // Set by hand, so the lower limit is tested without gliding back through the pages.
  snap->current_page_ = 0;
  snap->previous_screen();
  EXPECT_TRUE(swipe_started());
  EXPECT_EQ(snap->current_page_, 0);
}

TEST_F(PagedView, WithOnePageTheOnlyPageCountsAsTheLast) {
  Layout s;
  s.pages = 1;
  build(s);
  // Page 0 is both first and last here. The rule for the last page wins, so Next goes off and Prev
  // stays on.
  snap->lerp_to_page(0);
  EXPECT_FALSE(button("Canvas/Next")->interactable);
  EXPECT_EQ(tint("Canvas/Next"), snap->disable_color);
  EXPECT_TRUE(button("Canvas/Prev")->interactable);
  EXPECT_EQ(tint("Canvas/Prev"), snap->active_color);
}

TEST_F(PagedView, WithoutPagesNothingMovesAndNothingBreaks) {
  Layout s;
  s.pages = 0;
  build(s);
  EXPECT_TRUE(snap->page_positions_.empty());
  Vec2 before = at();
  snap->next_screen();
  snap->previous_screen();
  h.frames(2);
  EXPECT_FALSE(snap->lerp_);
  EXPECT_EQ(at(), before);
  swipe({-250, 0}, 12);
  EXPECT_FALSE(snap->lerp_);
  // With no pages 0 is a fallback and not a valid index, so page_positions_ must be checked for
  // being empty before using it.
  EXPECT_EQ(snap->get_nearest_page(), 0);
}

TEST_F(PagedView, IconsMarkTheCurrentPageAtTheSpritesOwnSize) {
  Layout s;
  s.icons = true;
  s.starting_page = 1;
  build(s);
  EXPECT_TRUE(warnings().empty());
  ASSERT_TRUE(snap->show_page_selection_);
  // Only the starting page's icon is set at first; the others keep their authored look.
  EXPECT_EQ(icon(1)->sprite.id(), "icon/on");
  EXPECT_EQ(h.find("Canvas/Icons/Icon1")->size_delta(), (Vec2{40, 30}));
  EXPECT_TRUE(icon(0)->sprite.empty());
  EXPECT_TRUE(icon(2)->sprite.empty());

  // While dragging the mark follows the nearest page, before the release.
  h.press({0, 0});
  // Twelve steps of -60 take the strip from 0 to -720, which is 280 from page 2 and 720 from page
  // 1.
  for (int i = 1; i <= 12; ++i) h.move({-60.0f * static_cast<float>(i), 0});
  EXPECT_EQ(icon(2)->sprite.id(), "icon/on");
  EXPECT_EQ(icon(1)->sprite.id(), "icon/off");
  EXPECT_EQ(h.find("Canvas/Icons/Icon1")->size_delta(), (Vec2{20, 20}));
  h.release();
  settle();
  EXPECT_EQ(snap->current_page_, 2);

  // And while gliding.
  snap->lerp_to_page(0);
  // The glide from page 2 to page 0 passes page 1, whose icon is marked on the way and must be
  // switched back.
  settle();
  EXPECT_EQ(icon(0)->sprite.id(), "icon/on");
  EXPECT_EQ(icon(1)->sprite.id(), "icon/off");
  EXPECT_EQ(icon(2)->sprite.id(), "icon/off");
  // Remembers which icon carries the mark, so the next change knows which one to turn off.
  EXPECT_EQ(snap->previous_page_selection_index_, 0);
}

TEST_F(PagedView, IconWarningsAndWhenIconsAreNotUsed) {
  struct Case {
    const char* name;
    bool sprites;
    int icon_count;
    int without_image;
    bool used;
    std::vector<std::string> warned;
  };
  // The count is compared only when both sprites are set: two icons for three pages give no
  // warning without them. A missing image is reported by position, and the other icons stay in
  // use.
  const std::vector<Case> cases{
      {"one icon fewer than pages", true, 2, -1, false, {kWarnCount}},
      {"one icon more than pages", true, 4, -1, false, {kWarnCount}},
      {"no icon parent", true, 0, -1, false, {kWarnCount}},
      {"sprites not set: icons quietly unused", false, 2, -1, false, {}},
      {"an icon without an image", true, -1, 1, true, {"Page selection icon at position 1 is missing Image component"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout s;
    s.icons = c.sprites;
    s.icon_count = c.icon_count;
    s.icon_without_image = c.without_image;
    build(s);
    EXPECT_EQ(snap->show_page_selection_, c.used);
    // Two page changes, so a warning repeated on every change would show up in the list.
    snap->lerp_to_page(1);
    settle();
    snap->lerp_to_page(2);
    settle();
    EXPECT_EQ(warnings(), c.warned);  // once, however the pages change
    if (!c.used) {
      // Goes up to index 3 to cover the row that has one icon too many.
      for (int i = 0; i < 4; ++i)
        if (engine::Image* im = icon(i)) {
          EXPECT_TRUE(im->sprite.empty()) << "icon " << i;
        }
    } else {
      // Icon 1 has no image and the glides pass over it, yet the mark still reaches icon 2 and
      // icon 0 is switched off.
      EXPECT_EQ(icon(2)->sprite.id(), "icon/on");
      EXPECT_EQ(icon(0)->sprite.id(), "icon/off");
    }
  }
}

}  // namespace
}  // namespace game
