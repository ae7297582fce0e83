// Short soaks of the real cooked game with the game broken on purpose: the
// checks must notice each kind of breakage, and a seed must give the same
// run every time.
#include "tests/soak/soak_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_list.h"
#include "game/state/game_state.h"
#include "tests/support/temp_folder.h"

namespace game::soak {
namespace {

constexpr long long kEvents = 3000;

SoakReport soak(std::uint64_t seed, std::function<void(engine::Engine&, long long)> meddle = {}) {
  engine::log().set_echo(false);
  test_support::TempFolder prefs("soak-test");
  SoakOptions options;
  options.catalogue = LDG_COOKED_CATALOGUE;
  options.prefs_folder = prefs.path();
  options.seed = seed;
  options.events = kEvents;
  options.after_each_frame = std::move(meddle);
  return SoakDriver(options).run();
}

bool reported(const SoakReport& r, const std::string& text) {
  return std::any_of(r.failures.begin(), r.failures.end(),
                     [&](const std::string& f) { return f.find(text) != std::string::npos; });
}

TEST(SoakDriver, ASeedGivesTheSameRunEveryTime) {
  const SoakReport a = soak(5), b = soak(5);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.visits, b.visits);
  EXPECT_EQ(a.loads, b.loads);
  EXPECT_EQ(a.puzzles_completed, b.puzzles_completed);
  EXPECT_EQ(a.game_seconds, b.game_seconds);
  // And the run went somewhere: past the start-up scene into the boards.
  EXPECT_GT(a.visits[3] + a.visits[4], 0) << "visits to the start-up, menu and selection: " << a.visits[0] << ", "
                                          << a.visits[1] << ", " << a.visits[2] << "; " << a.game_seconds << " s";
  EXPECT_EQ(a.failure_count, 0) << (a.failures.empty() ? "" : a.failures.front());
}

TEST(SoakDriver, NoticesAValueNoKeyTakes) {
  const SoakReport r = soak(5, [](engine::Engine& e, long long event) {
    if (event == 800) e.prefs().set_int("AlphabetProgress35", 4);
  });
  EXPECT_TRUE(reported(r, "AlphabetProgress35")) << r.failure_count;
}

TEST(SoakDriver, NoticesAKeyTheGameNeverSaves) {
  const SoakReport r = soak(5, [](engine::Engine& e, long long event) {
    if (event == 800) e.prefs().set_int("AlphabetProgress2", 2);
  });
  EXPECT_TRUE(reported(r, "not a key the game saves"));
}

TEST(SoakDriver, NoticesCrossedOutPuzzlesOutOfStep) {
  const SoakReport r = soak(5, [](engine::Engine&, long long event) {
    if (event != 1200) return;
    if (GameState* g = GameState::instance.get()) g->cross_count = 4;
  });
  EXPECT_TRUE(reported(r, "CrossCount is 4"));
}

TEST(SoakDriver, NoticesObjectsLeftOverFromAnEarlierScene) {
  // Something that outlives its scene: an object kept across loads, made
  // once as the run comes back to the menu or the selection, which it has
  // counted before without it (a board's count depends on its letter too).
  std::set<int> seen;
  int last_scene = -1;
  bool made = false;
  const SoakReport r = soak(5, [&](engine::Engine& e, long long) {
    const int now = e.world().current_scene();
    if (now == last_scene) return;
    last_scene = now;
    const int index = e.scenes().active_index();
    if (made || index < 1 || index > 2 || seen.insert(index).second) return;
    e.world().create_object("Leftover")->keep_across_loads();
    made = true;
  });
  ASSERT_TRUE(made) << "the run never came back to the menu or the selection";
  EXPECT_TRUE(reported(r, "objects and")) << r.failure_count;
}

}  // namespace
}  // namespace game::soak
