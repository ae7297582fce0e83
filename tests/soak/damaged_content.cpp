/*
 * Turns the content into a repeatable list of single damages and plays the game on one of them at
 * a time. plan_variants collects damage spots from the scene files, then the board templates, then
 * the catalogue, and pairs each with a scene and a letter to play. run_variant swaps the damaged
 * text into the mirror, runs a soak driver over it, gathers the outcome and puts the mirror back.
 * The mirror and the log are shared between runs, so variants must run one after another.
 */
#include "tests/soak/damaged_content.h"

#include <algorithm>
#include <map>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "tests/soak/soak_driver.h"

namespace game::soak {

namespace {

// Build indices of the two puzzle scenes. plan_variants compares them with positions in the
// catalogue's scene list, so they must follow that list's order.
constexpr int kLetterPuzzles = 3;
constexpr int kPicturePuzzles = 4;
// A board's asset id is one of these prefixes followed directly by its letter number.
constexpr const char* kLetterBoards = "AnimalPrefabs/AlphabetPiecepanal";
constexpr const char* kPictureBoards = "AnimalPrefabs2/AlphabetPiecepanal";

// Callers index with the result, so this relies on range_int leaving out its upper bound; n must
// be above zero.
int draw(engine::Random& rng, std::size_t n) { return rng.range_int(0, static_cast<int>(n)); }

// Up to `count` sites, spread evenly over the kinds of damage present:
// taking turns between kinds, each kind's sites in a shuffled order.
std::vector<Damage> spread(const std::vector<Damage>& sites, int count, engine::Random& rng) {
  if (count <= 0) return {};
  // Asking for at least as many as there are returns the sites in their given order and draws
  // nothing from rng.
  if (count >= static_cast<int>(sites.size())) return sites;
  // An ordered map keeps the turns between kinds the same on every run.
  std::map<DamageKind, std::vector<Damage>> by_kind;
  for (const Damage& d : sites) by_kind[d.kind].push_back(d);
  // A Fisher-Yates shuffle from the back: the last open slot swaps with a random one at or before
  // it.
  for (auto& [kind, list] : by_kind)
    for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[static_cast<std::size_t>(draw(rng, i))]);
  std::vector<Damage> out;
  // With kinds of 5, 1 and 3 sites and a count of 6, round 0 takes three, round 1 two and round 2
  // one. The loop ends because count is below the number of sites here.
  for (std::size_t round = 0; static_cast<int>(out.size()) < count; ++round)
    for (auto& [kind, list] : by_kind)
      if (round < list.size() && static_cast<int>(out.size()) < count) out.push_back(list[round]);
  return out;
}

struct Board {
  std::string id, file;
  int scene = 0, letter = 0;
};

std::vector<Board> boards_of(const nlohmann::json& catalogue) {
  std::vector<Board> out;
  for (const nlohmann::json& a : catalogue.value("assets", nlohmann::json::array())) {
    if (a.value("kind", "") != "template") continue;
    const std::string id = a.value("id", "");
    for (auto [prefix, scene] :
         {std::pair{kLetterBoards, kLetterPuzzles}, std::pair{kPictureBoards, kPicturePuzzles}}) {
      const std::string p = prefix;
      // rfind from position 0 is a prefix test. The id AnimalPrefabs/AlphabetPiecepanal12 gives
      // scene 3 and letter 12; a number must follow the prefix, since std::stoi throws without
      // one.
      if (id.rfind(p, 0) == 0) out.push_back({id, a.value("file", ""), scene, std::stoi(id.substr(p.size()))});
    }
  }
  return out;
}

// Where an asset is used: a board's own scene, else the first scene that
// names it, else the first board that does; the start-up scene when
// nothing names it.
Variant user_of(ContentMirror& content, const std::string& id, const std::vector<std::string>& scene_files,
                const std::vector<Board>& boards, Damage damage) {
  Variant v{std::move(damage), 0, 1};
  for (const Board& b : boards)
    if (b.id == id) {
      v.scene = b.scene;
      v.letter = b.letter;
      return v;
    }
  // The quotes keep an id ending in 1 from matching inside a longer one ending in 12.
  const std::string quoted = "\"" + id + "\"";
  for (std::size_t i = 0; i < scene_files.size(); ++i)
    if (content.text(scene_files[i]).find(quoted) != std::string::npos) {
      v.scene = static_cast<int>(i);
      return v;
    }
  for (const Board& b : boards)
    if (content.text(b.file).find(quoted) != std::string::npos) {
      v.scene = b.scene;
      v.letter = b.letter;
      return v;
    }
  return v;
}

}  // namespace

std::string Variant::describe() const {
  return damage.describe() + " (playing scene " + std::to_string(scene) + ", letter " + std::to_string(letter) + ")";
}

std::vector<Variant> plan_variants(ContentMirror& content, const PlanOptions& options) {
  // All draws come from this one generator in a fixed order, so a variant's index means the same
  // thing only while the seed, the counts and the content stay the same.
  engine::Random rng(options.seed);
  const std::string catalogue_file = content.catalogue().filename().string();
  const nlohmann::json& catalogue = content.document(catalogue_file);
  std::vector<std::string> scene_files;
  for (const nlohmann::json& s : catalogue.value("scenes", nlohmann::json::array()))
    scene_files.push_back(s.value("file", ""));
  const std::vector<Board> boards = boards_of(catalogue);

  std::vector<Variant> out;
  for (std::size_t i = 0; i < scene_files.size(); ++i) {
    std::vector<Damage> sites = damage_sites(content.document(scene_files[i]), scene_files[i]);
    // Both branches give a temporary vector that the loop keeps alive, so moving out of d leaves
    // sites untouched.
    for (Damage& d : options.per_scene == 0 ? sites : spread(sites, options.per_scene, rng)) {
      const int scene = static_cast<int>(i);
      const bool board_scene = scene == kLetterPuzzles || scene == kPicturePuzzles;
      out.push_back({std::move(d), scene, board_scene ? rng.range_int(1, 29) : 1});
    }
  }

  // The boards are generated from one pattern, so a sample of spots over
  // all of them finds what a full sweep of one would.
  for (int n = 0; n < options.boards && !boards.empty(); ++n) {
    const Board& b = boards[static_cast<std::size_t>(draw(rng, boards.size()))];
    const std::vector<Damage> sites = damage_sites(content.document(b.file), b.file);
    // A short spread and then one pick favours rare kinds. With 90 sites of one kind and 2 of
    // another, a spread of 8 holds 6 and 2, so the rare kind has a chance of 2 in 8 instead of 2
    // in 92.
    std::vector<Damage> one = spread(sites, 1 + draw(rng, 8), rng);
    out.push_back({one[static_cast<std::size_t>(draw(rng, one.size()))], b.scene, b.letter});
  }

  const std::vector<Damage> entries = damage_catalogue_sites(catalogue, catalogue_file);
  const nlohmann::json& assets = catalogue.value("assets", nlohmann::json::array());
  for (Damage& d : spread(entries, options.catalogue, rng)) {
    // The entry the damage is in, and so the asset or scene it takes away.
    std::string id;
    if (d.kind == DamageKind::CutFile) {
      for (const nlohmann::json& a : assets)
        if (a.value("file", "") == d.file) id = a.value("id", "");
    } else if (d.pointer.rfind("/assets/", 0) == 0) {
      // For "/assets/12/file" the text from position 8 is "12/file", and std::stoul stops at the
      // slash, giving 12.
      id = assets.at(std::stoul(d.pointer.substr(8))).value("id", "");
    } else if (d.pointer.rfind("/scenes/", 0) == 0) {
      // Read before d is moved away below. Damage in scene 5 is played from scene 4, while scene 0
      // has none before it and is played itself.
      const int scene = std::stoi(d.pointer.substr(8));
      // Played from the scene before it, which leads into the damaged slot.
      out.push_back({std::move(d), std::max(0, scene - 1), 1});
      continue;
    }
    out.push_back(user_of(content, id, scene_files, boards, std::move(d)));
  }
  return out;
}

VariantOutcome run_variant(ContentMirror& content, const Variant& v, long long events, std::uint64_t seed,
                           const std::shared_ptr<const CatalogueSnapshot>& snapshot) {
  const Damage& d = v.damage;
  const std::string& original = content.text(d.file);
  // Cutting a file works on its text alone, so no parsed document is passed for it.
  const std::string damaged = d.kind == DamageKind::CutFile ? apply(d, original, nlohmann::json())
                                                            : apply(d, original, content.document(d.file));
  content.replace(d.file, damaged);
  // Empties the log, so that lines left by planning or an earlier variant are not counted as this
  // one's.
  engine::log().take_lines();

  SoakOptions options;
  options.catalogue = content.catalogue().string();
  test_support::TempFolder prefs("damaged-prefs");
  options.prefs_folder = prefs.path();
  options.seed = seed;
  options.events = events;
  options.start_scene = v.scene;
  options.letter = v.letter;
  options.strict = false;
  // Longer frames take a modest number of events deeper into the scene.
  options.shortest_frame = 1.0f / 30;
  options.longest_frame = 1.0f / 10;
  if (d.file != content.catalogue().filename().string()) options.snapshot = snapshot;
  SoakDriver driver(options);
  const SoakReport report = driver.run();

  VariantOutcome out;
  out.events = report.events;
  out.failures = report.failures;
  // Set from the kind of damage, not from what happened in the run; main uses `reported` to tell
  // whether the cut file was ever read.
  out.refused = d.kind == DamageKind::CutFile;
  for (const engine::LogLine& line : engine::log().take_lines())
    if (line.level != engine::LogLevel::info) out.reported = true;
  out.reported = out.reported || report.content_errors;
  // Only after the run, because scenes opened during play still read the damaged copy.
  content.restore();
  return out;
}

}  // namespace game::soak
