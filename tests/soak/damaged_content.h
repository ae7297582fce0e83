#pragma once
// Plays the cooked game on damaged copies of its content, one damaged spot
// at a time: every scene, the board templates and the catalogue's asset
// entries. Each variant starts a fresh engine on the copy, opens the scene
// the damage belongs to (with the letter whose board it is) and plays it on
// with the soak's random input. The content loader may complain and skip
// what is wrong, or refuse a file it cannot read; the game must play on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/soak/content_mirror.h"
#include "tests/soak/damage.h"
#include "tests/soak/game_session.h"

namespace game::soak {

struct Variant {
  Damage damage;
  int scene = 0;   // build index to open
  int letter = 1;  // selected letter when it opens
  std::string describe() const;
};

struct PlanOptions {
  // Variants per scene, spread over the kinds of damage; 0: every spot.
  int per_scene = 40;
  // Variants drawn at random over the board templates.
  int boards = 80;
  // Variants drawn at random over the catalogue's entries.
  int catalogue = 30;
  std::uint64_t seed = 1;
};

std::vector<Variant> plan_variants(ContentMirror& content, const PlanOptions& options);

struct VariantOutcome {
  bool refused = false;   // the file could not be read, so none of it was used
  bool reported = false;  // the loader or the game warned about the content
  long long events = 0;
  // The soak's checks that broke while playing it: damaged content may
  // well upset them, so they are for reading, not for failing.
  std::vector<std::string> failures;
};

// Runs one variant for `events` events; the mirror is restored afterwards.
// `snapshot` is of the undamaged catalogue; a variant that damages the
// catalogue itself reads its damaged copy instead.
VariantOutcome run_variant(ContentMirror& content, const Variant& variant, long long events, std::uint64_t seed,
                           const std::shared_ptr<const CatalogueSnapshot>& snapshot);

}  // namespace game::soak
