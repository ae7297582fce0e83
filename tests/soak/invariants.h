#pragma once
// What the game must keep true whatever the player does: the crossed-out
// puzzles agree with their count, every saved value is one its key allows,
// the build list holds the active scene, and a scene holds the same number
// of objects each time it has just loaded in the same situation.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace game {
class GameState;
}

namespace game::soak {

// Why a saved key or value is not one the game writes; nullopt when it is.
// Progress keys are the family digit and the letter ordinal ("AlphabetProgress37");
// erasing writes 0 under ordinals 0 and 29 too, but only 0.
std::optional<std::string> preference_problem(const std::string& key, int value);
std::vector<std::string> preference_problems(const std::map<std::string, int>& values);

// The crossed-out count against the four flags, and the selected letter.
std::optional<std::string> game_state_problem(const GameState& state);

// Live objects and their components, over the whole world.
struct LiveCount {
  int objects = 0;
  int components = 0;
  bool operator==(const LiveCount&) const = default;
};
LiveCount count_live(engine::World& world);

// What a freshly loaded scene's contents may depend on: the scene, and
// for the puzzle scenes the letter (its board) and the crossed-out
// puzzles (where the board starts).
struct SceneSituation {
  int scene = -1;
  int letter = 0;
  int crossed = 0;  // bit k-1 for puzzle k
  auto operator<=>(const SceneSituation&) const = default;
};
SceneSituation situation_of(engine::Engine& engine);
std::string to_string(const SceneSituation& s);

// The first count seen in a situation is its level; later visits must match.
class SceneLevels {
 public:
  std::optional<std::string> check(const SceneSituation& s, LiveCount count);
  int situations() const { return static_cast<int>(levels_.size()); }

 private:
  std::map<SceneSituation, LiveCount> levels_;
};

}  // namespace game::soak
