#include "fuzz/content_world.h"

#include <algorithm>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/scene/catalogue.h"
#include "engine/scene/scene_load.h"
#include "engine/scene/scene_reader.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/input.h"
#include "fuzz/fuzz_support.h"
#include "game/components.h"
#include "game/screens/game_settings.h"

namespace fuzz {

namespace {

// Each tap and drag step is a frame: a few of them reach the handlers
// without slowing the fuzzing much.
constexpr std::size_t kTaps = 2;
constexpr int kDragSteps = 2;
// Then time passes in long frames, so scheduled calls, sequences waiting on
// clips and tweens reach their ends: longer than the longest voice clip.
constexpr int kLongFrames = 5;
constexpr float kLongFrameSeconds = 1.5f;

// Active objects with a collider, in tree order, at most `limit`.
std::vector<engine::Object*> pressable(engine::World& world, std::size_t limit) {
  std::vector<engine::Object*> out;
  std::vector<engine::Object*> todo = world.roots();
  std::reverse(todo.begin(), todo.end());
  while (!todo.empty() && out.size() < limit) {
    engine::Object* o = todo.back();
    todo.pop_back();
    if (o->destroyed() || !o->active_in_hierarchy()) continue;
    if (o->get_component<engine::BoxCollider>()) out.push_back(o);
    std::vector<engine::Object*> children = o->children();
    todo.insert(todo.end(), children.rbegin(), children.rend());
  }
  return out;
}

}  // namespace

void prepare_content() {
  quiet_log();
  register_engine();
  game::register_game_types();
  engine::AppSettings settings;
  settings.app_id = "garden.lemondrop.fuzz";
  settings.links = {{game::kOpenUrlLink, "https://example.org/privacy"}, {game::kFollowUsLink, "https://example.org/"}};
  settings.feedback_address = "feedback@example.org";
  game::set_app_settings(settings);
  const std::string catalogue = source_path("fuzz/assets/catalogue.json").string();
  engine::Catalogue cat = engine::load_catalogue(catalogue);
  if (!cat.errors.empty() || cat.assets == 0) fail("the fuzz asset catalogue " + catalogue + " does not load");
  drop_log_lines();
}

ContentWorld::ContentWorld() = default;

ContentWorld::~ContentWorld() { drop_log_lines(); }

void ContentWorld::play() {
  harness_.frames(1);
  (void)engine_.draw_list();
  // Positions are taken up front: a tap may destroy what comes next.
  std::vector<engine::Vec2> points;
  for (engine::Object* o : pressable(world(), kTaps)) points.push_back(engine::Harness::centre_of(*o));
  for (engine::Vec2 p : points) {
    harness_.press(p);
    harness_.release();
  }
  if (!points.empty()) harness_.drag_between(points.front(), points.front() + engine::Vec2{150, -80}, kDragSteps);
  harness_.key(engine::kKeyBack);
  world().max_frame_delta = kLongFrameSeconds;
  for (int i = 0; i < kLongFrames; ++i) engine_.step(kLongFrameSeconds);
  (void)engine_.draw_list();
}

void check_errors(const std::vector<engine::ContentError>& errors) {
  for (const engine::ContentError& e : errors)
    if (e.file.empty()) fail("a content error names no file: " + engine::to_string(e));
}

void build_scene_file(ContentWorld& content, const std::string& file) {
  engine::SceneLoad load(0, "Fuzz");
  engine::read_scene(load, file, nullptr, std::stop_token{});
  if (!load.read_finished()) fail("reading the scene did not finish");
  std::optional<nlohmann::json> doc = load.take_document();
  std::vector<engine::ContentError> errors = load.take_errors();
  check_errors(errors);
  if (!doc) {
    if (errors.empty()) fail("a scene file that is not JSON was read without an error");
    return;
  }
  engine::ContentLoader loader(content.world());
  check_errors(loader.load(*doc, file));
}

}  // namespace fuzz
