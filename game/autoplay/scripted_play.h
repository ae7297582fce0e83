#pragma once
// Scripted plays of the real game for timing runs (--play): the pointer does
// what a child would, one frame at a time, and every frame carries a label
// saying what it was for ("menu", "load", "puzzle2", ...) so the frame log
// can be split by it. Steady stretches ("dwells") hold still in one screen
// for a given number of frames. Works with any loop that steps the engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

namespace game::autoplay {

struct PlayPlan {
  enum class Kind { Menu, Letter } kind = Kind::Menu;
  int letter = 1;          // 1..28
  int dwell_frames = 300;  // frames held in each steady screen
};

// "menu" or "letter:N"; false when the text is neither.
bool parse_play_plan(std::string_view text, PlayPlan& plan);

// The delays the game itself asks for before a screen comes, by name, in
// seconds: the start-up scene's splash before the menu, the loader's pause
// before it starts a load. Empty when the game is not built in.
std::vector<std::pair<std::string, double>> fixed_delays(engine::Engine& engine);

class ScriptedPlay {
 public:
  using Milestone = std::function<void(std::string_view name, std::string_view detail)>;

  // Menu: wait for the main menu, hold it, end.
  // Letter: the menu (with one erase of all progress in the settings screen),
  // the selection screen, then all four puzzles of the letter, holding still
  // mid-way through each; it ends when the last puzzle is done.
  ScriptedPlay(engine::Engine& engine, PlayPlan plan, Milestone milestone = {});
  ~ScriptedPlay();
  ScriptedPlay(const ScriptedPlay&) = delete;
  ScriptedPlay& operator=(const ScriptedPlay&) = delete;

  // Before each frame: queues that frame's input.
  void before_frame();
  bool done() const;
  // What went wrong when a step never became possible; empty otherwise.
  const std::string& error() const;
  // The label of the frame about to run.
  const std::string& phase() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace game::autoplay
