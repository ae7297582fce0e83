/*
 * Chooses by handing back a reference to one of its two arguments, so both must outlive the use of
 * the result; with no current engine the answer is English.
 */
#include "game/audio/spoken_language.h"

#include "engine/engine.h"
#include "game/state/preference_keys.h"

namespace game {

bool arabic_spoken() {
  constexpr int arabic = 1;  // the value of "Language" that means Arabic
  engine::Engine* e = engine::Engine::current();
  return e && e->prefs().get_int(PreferenceKeys::kLanguage) == arabic;
}

const SpokenClip& spoken(const SpokenClip& english, const SpokenClip& arabic) {
  return arabic_spoken() && !arabic.id().empty() ? arabic : english;
}

const SpokenClips& spoken(const SpokenClips& english, const SpokenClips& arabic) {
  return arabic_spoken() && !arabic.empty() ? arabic : english;
}

}  // namespace game
