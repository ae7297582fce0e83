// Tracing through the real puzzle scene: the panel opened for a letter, its
// forms traced with the pointer along the strokes the tracing component lists.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/platform/memory_files.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "game/state/game_state.h"
#include "game/tracing/letter_trace.h"
#include "game/tracing/trace_panel.h"
#include "game/tracing/trace_progress.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Points every `step` canvas units along a polyline, ends included.
std::vector<Vec2> along(const std::vector<Vec2>& points, float step = 30) {
  std::vector<Vec2> out{points.front()};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec2 a = points[i - 1], b = points[i];
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
    for (int k = 1; k <= n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
  }
  return out;
}

class TracePanelTest : public CookedGame {
 protected:
  void SetUp() override {
    CookedGame::SetUp();
    open(kLetterPuzzles);
  }

  TracePanel* panel() {
    engine::Object* o = h().find("Canvas/Trace");
    return o ? o->get_component<TracePanel>() : nullptr;
  }
  LetterTrace* trace() {
    engine::Object* o = h().find("Canvas/Trace/Form/Trace");
    return o && o->active_in_hierarchy() ? o->get_component<LetterTrace>() : nullptr;
  }
  // Opens the panel on a letter and moves on to one of its forms.
  LetterTrace* open_on(int ordinal, const std::string& form = "isolated") {
    GameState::instance.get()->selected_letter = ordinal;
    panel()->open_letter(ordinal);
    h().frames(1);
    while (panel()->form != form && panel()->letter) {
      const std::string before = panel()->form;
      panel()->next_form();
      h().frames(1);
      if (panel()->form == before) break;
    }
    return trace();
  }
  void trace_points(const std::vector<Vec2>& points) {
    h().press(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) h().move(points[i]);
    h().release();
  }
  void trace_stroke(int k) { trace_points(along(trace()->strokes[k])); }
  void trace_all() {
    for (int k = trace()->current_stroke; k < trace()->stroke_count(); ++k) trace_stroke(k);
  }
  // The arrow's largest scale over the next frames (1 when it does not pulse).
  float arrow_pulse(int frames) {
    engine::Object* arrow = h().find("Canvas/Trace/Form/Trace/Arrow");
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      h().frames(1);
      most = std::max(most, arrow->local_scale().x);
    }
    return most;
  }
  int strays() {
    engine::Object* paint = h().find("Canvas/Trace/Form/Trace/Letter/Paint");
    int n = 0;
    for (engine::Object* c : paint->children())
      if (c->name() == "Stray") ++n;
    return n;
  }
};

struct FormCase {
  int ordinal;
  const char* form;
};

class TraceEveryStroke : public TracePanelTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(TraceEveryStroke, TracingEachStrokeAlongItsPointsCompletesTheFormAndSavesItsKey) {
  const FormCase c = GetParam();
  LetterTrace* t = open_on(c.ordinal, c.form);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(panel()->form, c.form);
  ASSERT_GE(t->stroke_count(), 1);
  for (int k = 0; k < t->stroke_count(); ++k) {
    EXPECT_EQ(t->current_stroke, k);
    trace_stroke(k);
  }
  EXPECT_TRUE(t->complete);
  EXPECT_EQ(t->refusals, 0);
  EXPECT_EQ(h().pref(trace_key(c.form, c.ordinal)), 1);
  for (const std::string& other : trace_forms())
    if (other != c.form) {
      EXPECT_EQ(h().pref(trace_key(other, c.ordinal)), 0) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(SampledForms, TraceEveryStroke,
                         ::testing::Values(FormCase{1, "final"}, FormCase{2, "isolated"}, FormCase{3, "initial"},
                                           FormCase{5, "medial"}, FormCase{8, "final"}, FormCase{13, "isolated"},
                                           FormCase{18, "medial"}, FormCase{22, "initial"}, FormCase{24, "final"},
                                           FormCase{26, "medial"}, FormCase{28, "isolated"}, FormCase{18, "final"},
                                           FormCase{19, "initial"}),
                         [](const auto& test) { return std::to_string(test.param.ordinal) + "_" + test.param.form; });

TEST_F(TracePanelTest, EveryLettersIsolatedFormCanBeTracedToItsEnd) {
  for (int n = 1; n <= 28; ++n) {
    LetterTrace* t = open_on(n);
    ASSERT_NE(t, nullptr) << n;
    for (const char* part : {"Letter/Fill", "Letter/Outline"}) {
      engine::Object* o = h().find(std::string("Canvas/Trace/Form/Trace/") + part);
      ASSERT_NE(o, nullptr) << n << " " << part;
      EXPECT_NE(o->get_component<engine::Image>()->sprite.get(), nullptr) << n << " " << part << " has no picture";
    }
    trace_all();
    EXPECT_TRUE(t->complete) << "letter " << n << " stopped at stroke " << t->current_stroke;
    EXPECT_EQ(h().pref(trace_key("isolated", n)), 1) << n;
    panel()->close();
    h().frames(1);
  }
}

TEST_F(TracePanelTest, BackwardsSkippingAndOffPathSwipesAreRefusedAndTheStrokeWaits) {
  LetterTrace* t = open_on(2);  // ba: its long body first
  ASSERT_NE(t, nullptr);
  const std::vector<Vec2> stroke = along(t->strokes[0]);
  ASSERT_GT(stroke.size(), 8u);

  EXPECT_FLOAT_EQ(arrow_pulse(10), 1.0f);  // still while nothing is refused

  // From the end back to the start: refused at once, the arrow pulses, and nothing but a
  // finger's width near the start is taken.
  h().press(stroke.back());
  EXPECT_EQ(t->refusals, 1);
  EXPECT_GT(arrow_pulse(12), 1.2f);
  for (std::size_t i = stroke.size() - 1; i-- > 0;) h().move(stroke[i]);
  h().release();
  EXPECT_EQ(t->current_stroke, 0);
  EXPECT_LT(t->progress, t->tolerance);
  EXPECT_EQ(t->refusals, 1);
  EXPECT_FLOAT_EQ(arrow_pulse(1), 1.0f);  // the pulse is short

  // One jump from the start to the end, a swipe too fast to pass over the middle.
  trace_points({stroke.front(), stroke.back()});
  EXPECT_EQ(t->current_stroke, 0);
  EXPECT_LT(t->progress, t->max_step);
  EXPECT_EQ(t->refusals, 2);
  EXPECT_GT(arrow_pulse(12), 1.2f);

  // Half way, then back towards the start: refused, the paint stays where it got to.
  const std::size_t half = stroke.size() / 2;
  h().press(stroke.front());
  for (std::size_t i = 1; i <= half; ++i) h().move(stroke[i]);
  const float reached = t->progress;
  EXPECT_GT(reached, 0);
  for (std::size_t i = half; i-- > half / 2;) h().move(stroke[i]);
  h().release();
  EXPECT_EQ(t->refusals, 3);
  EXPECT_FLOAT_EQ(t->progress, reached);
  EXPECT_EQ(t->current_stroke, 0);
  h().seconds(1);

  // Off the letter: the stray paint fades, nothing moves on, nothing is refused.
  h().press(stroke[half]);
  h().move(stroke[half] + Vec2{0, 320});
  h().move(stroke[half] + Vec2{40, 330});
  EXPECT_GT(strays(), 0);
  EXPECT_FLOAT_EQ(t->progress, reached);
  h().release();
  EXPECT_FLOAT_EQ(arrow_pulse(36), 1.0f);
  EXPECT_EQ(strays(), 0);
  EXPECT_EQ(t->refusals, 3);
  EXPECT_EQ(h().pref(trace_key("isolated", 2)), 0);
}

TEST_F(TracePanelTest, ALiftedFingerGoesOnFromTheLastGoodPoint) {
  LetterTrace* t = open_on(2);
  ASSERT_NE(t, nullptr);
  const std::vector<Vec2> stroke = along(t->strokes[0]);
  const std::size_t half = stroke.size() / 2;
  trace_points({stroke.begin(), stroke.begin() + half + 1});
  const float reached = t->progress;
  EXPECT_GT(reached, 0);
  EXPECT_EQ(t->current_stroke, 0);
  // Pressing again at the start is not where the paint is: refused.
  h().press(stroke.front());
  h().release();
  EXPECT_FLOAT_EQ(t->progress, reached);
  trace_points({stroke.begin() + half, stroke.end()});
  EXPECT_EQ(t->current_stroke, 1);
  trace_all();
  EXPECT_TRUE(t->complete);
}

TEST_F(TracePanelTest, EachStrokeSparklesWhereItEndsAndTheDoneLetterIsCelebratedAndNamed) {
  h().seconds(10);              // the crabs bring the pieces in, saying the stage's letter
  LetterTrace* t = open_on(3);  // ta: a body and two dots
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->stroke_count(), 3);
  engine::Object* sparkle = h().find("Canvas/Trace/Form/Trace/Sparkle");
  engine::Object* celebration = h().find("Canvas/Trace/Celebration");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_FALSE(sparkle->active_self());
  for (int k = 0; k < 3; ++k) {
    const Vec2 end = t->strokes[k].back();
    trace_stroke(k);
    EXPECT_TRUE(sparkle->active_self()) << k;
    const Vec2 at = sparkle->position().xy();
    EXPECT_LT(std::hypot(at.x - end.x, at.y - end.y), 1.0f) << "stroke " << k << " sparkled elsewhere";
    // The form is celebrated and the letter named only once its last stroke is done.
    EXPECT_EQ(celebration->active_self(), k == 2) << k;
    const auto name = h().channel("SoundManager/LatterName");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->playing && name->clip == "voice/ar/letter_3", k == 2) << k << ": " << name->clip;
    h().seconds(1);
    EXPECT_FALSE(sparkle->active_self()) << "the sparkle of stroke " << k << " stayed";
  }
}

TEST_F(TracePanelTest, LeavingMidLetterSavesNothing) {
  LetterTrace* t = open_on(3);  // ta: a body and two dots
  ASSERT_NE(t, nullptr);
  ASSERT_GE(t->stroke_count(), 3);
  trace_stroke(0);
  trace_stroke(1);
  ASSERT_EQ(t->current_stroke, 2);
  h().tap("Canvas/Trace/Close");
  h().frames(1);
  EXPECT_FALSE(h().find("Canvas/Trace")->active_self());
  for (const std::string& form : trace_forms()) EXPECT_EQ(h().pref(trace_key(form, 3)), 0) << form;
}

TEST_F(TracePanelTest, TheHandShowsTheStrokeAfterEightIdleSecondsAndATouchHidesIt) {
  LetterTrace* t = open_on(12);
  ASSERT_NE(t, nullptr);
  engine::Object* hand = h().find("Canvas/Trace/Form/Trace/Hand");
  ASSERT_NE(hand, nullptr);
  h().seconds(7.5f);
  EXPECT_FALSE(hand->active_self());
  h().seconds(1.0f);
  EXPECT_TRUE(hand->active_self());
  h().press(t->strokes[0].front());
  EXPECT_FALSE(hand->active_self());
  h().release();
}

TEST_F(TracePanelTest, AfterTheIsolatedFormComeThePositionalFormsInsideAWord) {
  LetterTrace* t = open_on(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(panel()->forms, (std::vector<std::string>{"isolated", "initial", "medial", "final"}));
  trace_all();
  EXPECT_TRUE(h().find("Canvas/Trace/Celebration")->active_self());
  h().seconds(3);
  EXPECT_EQ(panel()->form, "initial");
  ASSERT_NE(trace(), nullptr);
  EXPECT_FALSE(trace()->complete);
  EXPECT_EQ(trace()->word, "بقرة");  // the cow's name begins with it
  EXPECT_NE(h().find("Canvas/Trace/Form/Trace/Word/After"), nullptr);

  LetterTrace* dal = open_on(8);  // dal joins nothing after it: two forms
  ASSERT_NE(dal, nullptr);
  EXPECT_EQ(panel()->forms, (std::vector<std::string>{"isolated", "final"}));
}

TEST_F(TracePanelTest, ALetterWithNothingToTraceOpensNothingAndHidesItsButton) {
  EXPECT_FALSE(TracePanel::has_tracing(0));
  EXPECT_FALSE(TracePanel::has_tracing(29));
  panel()->open_letter(29);
  h().frames(1);
  EXPECT_FALSE(h().find("Canvas/Trace")->active_self());

  engine::Object* letter_name = h().find("Canvas/LetterName");
  GameState::instance.get()->selected_letter = 29;
  letter_name->set_active(true);
  h().frames(1);
  EXPECT_FALSE(h().find("Canvas/LetterName/TraceIt")->active_self());
  letter_name->set_active(false);
  GameState::instance.get()->selected_letter = 4;
  h().find("Canvas/LetterName/TraceIt")->set_active(true);
  letter_name->set_active(true);
  h().frames(1);
  EXPECT_TRUE(h().find("Canvas/LetterName/TraceIt")->active_in_hierarchy());
  h().tap("Canvas/LetterName/TraceIt");
  h().frames(1);
  EXPECT_EQ(panel()->letter, 4);
}

// A template as a damaged cook might leave it, under a form's own id.
void replace_template(int ordinal, const std::string& form, nlohmann::json strokes) {
  nlohmann::json doc = {
      {"objects",
       {{{"name", "Trace"}, {"components", {{{"type", "LetterTrace"}, {"fields", {{"glyphStrokes", strokes}}}}}}}}}};
  auto t = std::make_unique<engine::Template>("damaged.json", std::move(doc));
  t->set_id(trace_template_path(ordinal, form));
  engine::AssetStore::instance().add(std::move(t));
}

TEST_F(TracePanelTest, AFormWithMalformedStrokesIsLeftOutAndALetterWithoutItsIsolatedFormHasNoTraceIt) {
  using nlohmann::json;
  const json bad[] = {json::array(), json::array({json::array({json::array({10, 10})})}),
                      json::array({json::array({json::array({10, 10}), "20,20"})}), json::object()};
  for (const json& strokes : bad) {
    SCOPED_TRACE(strokes.dump());
    replace_template(6, "isolated", strokes);
    EXPECT_FALSE(TracePanel::has_tracing(6));
    panel()->open_letter(6);
    h().frames(1);
    EXPECT_EQ(panel()->letter, 0);
    engine::Object* letter_name = h().find("Canvas/LetterName");
    GameState::instance.get()->selected_letter = 6;
    h().find("Canvas/LetterName/TraceIt")->set_active(true);
    letter_name->set_active(true);
    h().frames(1);
    EXPECT_FALSE(h().find("Canvas/LetterName/TraceIt")->active_self());
    letter_name->set_active(false);
  }
  // Ba's medial form damaged: its other three forms are still traced, one after another.
  replace_template(2, "medial", bad[1]);
  open_on(2);
  EXPECT_EQ(panel()->forms, (std::vector<std::string>{"isolated", "initial", "final"}));
}

// Where a letter's pictures come later (the browser fetches a letter's files
// when first wanted), the panel opens at once and builds its first form only
// once every picture of the letter's forms is here: a form built earlier
// would draw without them for good. When they cannot come, it closes.
TEST_F(TracePanelTest, TheFirstFormWaitsForTheLettersPicturesAndThePanelClosesWhenTheyCannotCome) {
  using engine::FileAvailability;
  struct Case {
    const char* what;
    FileAvailability then;
    bool form_shown;
  };
  const Case cases[] = {{"they come", FileAvailability::Ready, true},
                        {"their fetch fails", FileAvailability::Unavailable, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileAvailability now = FileAvailability::Coming;
    std::map<std::string, int> fetches, looks;
    engine::set_availability_source([&](const std::string& path, bool fetch) {
      ++(fetch ? fetches : looks)[path];
      return now;
    });
    GameState::instance.get()->selected_letter = 2;
    panel()->open_letter(2);
    h().frames(5);
    EXPECT_EQ(panel()->letter, 2);
    EXPECT_TRUE(h().find("Canvas/Trace")->active_self());
    EXPECT_EQ(trace(), nullptr) << "a form was built before its pictures came";
    now = c.then;
    h().frames(1);
    engine::set_availability_source(nullptr);
    if (c.form_shown) {
      ASSERT_NE(trace(), nullptr);
      EXPECT_EQ(panel()->form, "isolated");
    } else {
      EXPECT_EQ(trace(), nullptr);
      EXPECT_EQ(panel()->letter, 0);
      EXPECT_FALSE(h().find("Canvas/Trace")->active_self());
    }
    // Each picture of each form asked for once, then only looked at.
    for (const std::string& form : panel()->forms.empty() ? std::vector<std::string>{"isolated"} : panel()->forms)
      for (const char* part : {"fill", "outline"}) {
        const engine::AssetEntry* entry = engine::AssetStore::instance().entry("tracing/2/" + form + "/" + part);
        ASSERT_NE(entry, nullptr) << form << " " << part;
        EXPECT_EQ(fetches[engine::asset_file_path(*entry)], 1) << form << " " << part;
      }
    for (const auto& [path, n] : fetches) EXPECT_EQ(n, 1) << path << " was fetched again while it was on its way";
    EXPECT_FALSE(looks.empty());
    panel()->close();
    h().frames(1);
  }
}

}  // namespace
}  // namespace game::testing
