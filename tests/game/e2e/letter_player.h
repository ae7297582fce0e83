#pragma once
// Plays a letter through the real cooked game as a child would: chooses it
// on the selection screen, drags every piece of the letter board and every
// picture of the picture board onto its place, and presses the controls the
// boards show. Pieces and their places are found through the boards' own
// fields; time is simulated, and each wait lasts only until the next thing
// to press or drag is ready.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/box_collider.h"
#include "game/screens/letter_button.h"
#include "tests/game/scenes/cooked_game.h"

namespace game::testing {

class LetterPlayer : public CookedGame {
 protected:
  // Runs frames until `ready` holds, at most `max_seconds` of game time.
  bool step_until(const std::function<bool()>& ready, float max_seconds, const std::string& what) {
    const int frames = static_cast<int>(std::ceil(max_seconds * 60));
    for (int i = 0; i < frames; ++i) {
      if (ready()) return true;
      h().frames(1);
      // A scene load runs on its own thread, in real time.
      if (scenes().pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (ready()) return true;
    ADD_FAILURE() << "waited " << max_seconds << " s for " << what;
    return false;
  }

  // Presses the piece where it is and lets it go over the middle of `place`.
  void drop_on(const engine::Object& piece, const engine::Object& place) {
    h().drag_between(engine::Harness::centre_of(piece), engine::Harness::centre_of(place), 6);
  }

  bool shown(const std::string& path) {
    engine::Object* o = find(path);
    return o && o->active_in_hierarchy();
  }

  static bool all_enabled(const std::vector<engine::Ref<engine::BoxCollider>>& colliders) {
    if (colliders.empty()) return false;
    for (const auto& c : colliders)
      if (!c.get() || !c.get()->enabled() || !c.get()->object().active_in_hierarchy()) return false;
    return true;
  }

  // The selection screen's button of letter `ordinal`, whatever its path.
  LetterButton* letter_button(int ordinal) {
    for (engine::Object* root : world().roots())
      for (LetterButton* b : root->get_components_in_children<LetterButton>(true))
        if (b->letter_number == ordinal) return b;
    return nullptr;
  }

  // Pages the strip on (its left arrow) until the letter's button is on the
  // screen and still, then presses it.
  bool press_letter(int ordinal) {
    LetterButton* button = letter_button(ordinal);
    if (!button) {
      ADD_FAILURE() << "no button for letter " << ordinal;
      return false;
    }
    const engine::ObjectRef b(&button->object());
    auto x = [&] { return engine::Harness::centre_of(*b.get()).x; };
    for (int page = 0; std::abs(x()) > 800; ++page) {
      if (page == 4 || !h().tap("Canvas/Prev")) return false;
      // Still for a few frames in a row: the page has snapped into place.
      float last = x();
      int still = 0;
      if (!step_until(
              [&] {
                const float now = x();
                still = std::abs(now - last) < 0.01f ? still + 1 : 0;
                last = now;
                return still >= 5;
              },
              3, "the strip to come to rest"))
        return false;
    }
    return h().tap(b.get()->path());
  }

  // Each mark of the letter's button, lit or not.
  std::vector<bool> marks_of(int ordinal) {
    std::vector<bool> lit;
    if (LetterButton* b = letter_button(ordinal))
      for (const engine::ObjectRef& m : b->dot_transform) lit.push_back(m.get() && m.get()->active_self());
    return lit;
  }
};

}  // namespace game::testing
