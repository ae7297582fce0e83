#pragma once
// A seeded, headless run of the real cooked game under random input: taps
// on what is on the screen, pieces dragged home or astray, swipes, taps
// anywhere, a second finger, the other mouse buttons and the wheel, the back
// key, focus lost and regained, window resizes, idle spells and stalls, all
// at random frame lengths. Each event is one frame with whatever input it
// carries. After every frame it checks the game's invariants; a quit is met
// with a relaunch on the same preferences, as a child would start the game
// again.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/random.h"
#include "tests/soak/front_end.h"
#include "tests/soak/game_session.h"
#include "tests/soak/invariants.h"
#include "tests/soak/targets.h"

namespace game::soak {

struct SoakOptions {
  std::string catalogue;
  std::filesystem::path prefs_folder;
  std::uint64_t seed = 1;
  long long events = 1000;
  // Where play starts: the start-up scene, or a scene of the build list
  // opened directly with `letter` selected.
  int start_scene = 0;
  int letter = 1;
  // The cooked content must load without a content error, and a scene must
  // hold the same objects each time it loads in the same situation. Off for
  // damaged content, where neither can hold.
  bool strict = true;
  // Frame lengths are drawn from this range (seconds), with a rare stall.
  float shortest_frame = 1.0f / 120;
  float longest_frame = 1.0f / 15;
  // Read once by the caller when many runs share one catalogue; null: read it at each launch.
  std::shared_ptr<const CatalogueSnapshot> snapshot;
  // Called after every frame, before the checks: tests break the game here
  // to see the checks notice.
  std::function<void(engine::Engine&, long long event)> after_each_frame;
  // Prints each scene change and each action to stderr.
  bool trace = false;
};

struct SoakReport {
  long long events = 0;
  long long launches = 0;
  std::vector<long long> visits;    // activations per build index
  long long puzzles_completed = 0;  // a progress key that came to hold its puzzle
  long long loads = 0;              // asynchronous loads the game started
  double game_seconds = 0;
  int situations = 0;  // distinct scene situations whose object count was compared
  long long failure_count = 0;
  std::vector<std::string> failures;  // the first few, with the event they came at
  bool content_errors = false;        // a scene load reported content errors
};

class SoakDriver {
 public:
  explicit SoakDriver(SoakOptions options);
  SoakReport run();

 private:
  enum class Via { Mouse, Finger };
  struct Pointer {
    Via via = Via::Mouse;
    SDL_FingerID finger = 0;
    engine::Vec2 at{};
    bool down = false;
  };

  // Input, then one frame: one event.
  void frame(float seconds = 0);
  void after_frame();
  void check_state();
  // Counts the visit, and in strict runs settles the scene and counts its objects.
  void on_scene_loaded();
  void launch();
  bool done() const { return report_.events >= options_.events; }

  void down(Pointer& p, engine::Vec2 at);
  void move(Pointer& p, engine::Vec2 at);
  void up(Pointer& p, engine::Vec2 at);
  void release_all();
  Pointer new_pointer();

  // Actions: a few events each.
  void tap(engine::Vec2 at, int hold_frames);
  void quick_tap(engine::Vec2 at);
  void drag(engine::Vec2 from, engine::Vec2 to, int steps);
  void two_fingers();
  void mouse_extras();
  void back_key();
  void idle(int frames);
  void go_to_background();
  void resize();
  void one_action();

  const Target* pick(const std::vector<Target>& targets, bool pieces_with_place_only);
  engine::Vec2 random_point(float margin = 0);
  engine::Vec2 jitter(engine::Vec2 p, float radius);
  float random_frame_seconds();
  void fail(const std::string& what);

  SoakOptions options_;
  engine::Random rng_;
  GameSession session_;
  FrontEnd front_;
  SceneLevels levels_;
  SoakReport report_;
  std::map<std::string, int> last_prefs_;
  std::set<std::string> seen_failures_;
  Pointer primary_, second_;
  SDL_FingerID next_finger_ = 1;
};

}  // namespace game::soak
