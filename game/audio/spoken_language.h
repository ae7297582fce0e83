#pragma once
// The language the puzzles speak to the child: the one chosen in the main
// menu ("Language": 1 Arabic; never chosen or 2 English). It is read each
// time a clip is about to play, so a change in the menu holds from the next
// clip on. Content gives every spoken clip in English and, beside it, the
// same clip in Arabic; where the Arabic one is missing the English one plays.
#include <vector>

#include "engine/core/asset.h"
#include "engine/media/audio_clip.h"

namespace game {

using SpokenClip = engine::AssetRef<engine::AudioClip>;
using SpokenClips = std::vector<SpokenClip>;

bool arabic_spoken();

const SpokenClip& spoken(const SpokenClip& english, const SpokenClip& arabic);
// A pool or a per-letter table: the Arabic one unless it is empty.
const SpokenClips& spoken(const SpokenClips& english, const SpokenClips& arabic);

}  // namespace game
