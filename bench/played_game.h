#pragma once
// The real cooked game, headless, played by the scripted play up to one of
// its steady screens and left there: the benchmarks then step it frame by
// frame. Only one game lives at a time (the game reaches its engine as the
// current one), so asking for another screen ends the previous game.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "game/autoplay/scripted_play.h"

namespace bench {

// Where the cooked catalogue is; set by main() before any game is made.
void set_catalogue(std::string path);
const std::string& catalogue();

class PlayedGame {
 public:
  // `phase` is a label of the scripted play of letter 1 ("menu",
  // "selection", "puzzle1".."puzzle4") or "startup" (the first frame of the
  // start-up scene). Preferences live in a fresh folder on disk, as in a
  // window. Aborts with a message when the play cannot get there.
  static PlayedGame& at(const std::string& phase);
  // Ends the current game, if any.
  static void end();

  ~PlayedGame();
  engine::Engine& engine() { return *engine_; }
  const std::string& phase() const { return phase_; }
  const std::string& scene() const { return scene_; }  // the scene the phase is in
  // Aborts when the game has moved on to another scene by itself: a
  // benchmark of one screen must not quietly measure another.
  void check_still_there() const;

 private:
  PlayedGame(std::string phase);
  void play_to_phase();

  std::string phase_, scene_, data_dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::autoplay::ScriptedPlay> play_;
};

}  // namespace bench
