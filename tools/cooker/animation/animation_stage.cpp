// Animation clips and state machines: content/animations/<name>.json becomes
// the asset <name> ("anim/crab/idle"), files under machines/ being state
// machines ("machines/crab"). Each is read with the game's own parser and any
// problem the game would skip stops the cook instead. Templates are cooked
// here too, since the crab's template is what these animate.
#include <set>

#include "engine/media/animation_clip_json.h"
#include "engine/media/state_machine_desc.h"
#include "tools/cooker/animation/json_source.h"
#include "tools/cooker/animation/template_stage.h"
#include "tools/cooker/stages.h"

namespace cooker {

namespace {

constexpr const char* kMachinesPrefix = "machines/";

bool is_machine(const JsonSource& src) { return src.name.rfind(kMachinesPrefix, 0) == 0; }

std::string cooked_file(const JsonSource& src) { return "animations/" + src.name + ".json"; }

// Lets the state machine parser check clip ids against the clips of this cook.
class KnownClips final : public engine::FieldContext {
 public:
  explicit KnownClips(const std::set<std::string, std::less<>>& ids) : ids_(ids) {}
  engine::Object* find_object(std::string_view) override { return nullptr; }
  bool asset_known(std::string_view id) override { return ids_.find(id) != ids_.end(); }
  std::string path_of(const engine::Object*) override { return {}; }

 private:
  const std::set<std::string, std::less<>>& ids_;
};

// Sprite keys naming hand-made art ("art/crab/eye_left") must name a file
// that the art stage cooks; other sprite ids come from generated art.
void check_sprites(const engine::AnimationClip& clip, const CookContext& ctx, const std::string& file) {
  for (const auto& track : clip.tracks) {
    for (const auto& key : track.sprites) {
      if (key.sprite.rfind("art/", 0) != 0) continue;
      if (!std::filesystem::is_regular_file(ctx.content_dir / (key.sprite + ".svg")))
        throw CookError{file, 0, "track \"" + track.path + "\": no art for the sprite \"" + key.sprite + "\""};
    }
  }
}

CookedAsset cook_clip(const JsonSource& src, const CookContext& ctx) {
  const std::string file = src.path.string();
  const nlohmann::json doc = read_json_source(src.path);
  engine::AnimationClip clip;
  std::vector<std::string> problems;
  const bool ok = engine::parse_animation_clip(doc, clip, problems);
  if (!problems.empty()) throw CookError{file, 0, problems.front()};
  if (!ok || clip.tracks.empty()) throw CookError{file, 0, "a clip needs at least one track"};
  check_sprites(clip, ctx, file);
  write_cooked_json(doc, src.path, ctx.out_dir / cooked_file(src), ctx.force);
  return {src.name, "animation", cooked_file(src), 0, 0, clip.length};
}

CookedAsset cook_machine(const JsonSource& src, const CookContext& ctx, KnownClips& clips) {
  const std::string file = src.path.string();
  const nlohmann::json doc = read_json_source(src.path);
  engine::StateMachineDesc desc;
  std::vector<std::string> problems;
  const bool ok = engine::parse_state_machine(doc, desc, problems, &clips);
  if (!problems.empty()) throw CookError{file, 0, problems.front()};
  if (!ok || desc.states.empty()) throw CookError{file, 0, "a state machine needs at least one state"};
  write_cooked_json(doc, src.path, ctx.out_dir / cooked_file(src), ctx.force);
  return {src.name, "state_machine", cooked_file(src)};
}

}  // namespace

std::vector<CookedAsset> cook_animations(const CookContext& ctx) {
  const auto sources = json_sources_under(ctx.content_dir / "animations");
  std::vector<CookedAsset> assets;
  std::set<std::string, std::less<>> clip_ids;
  // Clips first: the machines are checked against them.
  for (const JsonSource& src : sources) {
    if (is_machine(src)) continue;
    assets.push_back(cook_clip(src, ctx));
    clip_ids.insert(src.name);
  }
  KnownClips known(clip_ids);
  for (const JsonSource& src : sources)
    if (is_machine(src)) assets.push_back(cook_machine(src, ctx, known));
  for (auto& t : cook_templates(ctx)) assets.push_back(std::move(t));
  return assets;
}

}  // namespace cooker
