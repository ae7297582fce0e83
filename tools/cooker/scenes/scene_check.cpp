#include "tools/cooker/scenes/scene_check.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/media/media_types.h"
#include "engine/platform/log.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "tools/cooker/cook_context.h"
#include "tools/cooker/scenes/shown_size_check.h"

namespace cooker {

namespace {

namespace fs = std::filesystem;

// Only a few problems are worth reading at once; the rest follow from them.
constexpr std::size_t kMaxProblems = 12;

// Which kind a cooked file is, and its id: every stage files its output
// under a folder of its kind, named by the id.
bool entry_for(const std::string& rel, engine::AssetEntry& e) {
  const fs::path p(rel);
  std::string stem = (p.parent_path() / p.stem()).generic_string();
  const std::string ext = p.extension().string();
  if (stem.starts_with("sprites/") && ext == ".png") {
    e = {stem.substr(8), "sprite", rel};
  } else if (stem.starts_with("animations/") && ext == ".json") {
    std::string id = stem.substr(11);
    e = {id, id.starts_with("machines/") ? "state_machine" : "animation", rel};
  } else if (stem.starts_with("templates/") && ext == ".json") {
    e = {stem.substr(10), "template", rel};
  } else if ((stem.starts_with("voice/") || stem.starts_with("sfx/") || stem.starts_with("music/")) &&
             (ext == ".ogg" || ext == ".wav")) {
    e = {stem, "clip", rel};
  } else {
    return false;
  }
  return true;
}

// A binding the loader accepted may still name an operation nobody has
// (the game's types are known by their description).
void check_bindings(engine::Object& root, const std::string& file, std::vector<std::string>& problems) {
  for (engine::Button* b : root.get_components_in_children<engine::Button>(/*include_inactive=*/true)) {
    for (const engine::ClickBinding& binding : b->on_click) {
      const engine::TypeInfo* type = engine::TypeRegistry::instance().find(binding.component);
      if (!type || type->operation(binding.operation)) continue;
      problems.push_back(file + ": " + b->object().path() + " [Button.on_click]: " + binding.component +
                         " has no operation \"" + binding.operation + "\"");
    }
  }
}

}  // namespace

std::vector<engine::AssetEntry> cooked_assets(const fs::path& out_dir) {
  std::vector<engine::AssetEntry> assets;
  std::error_code ec;
  if (!fs::is_directory(out_dir, ec)) return assets;
  for (auto it = fs::recursive_directory_iterator(out_dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    engine::AssetEntry e;
    if (entry_for(fs::relative(it->path(), out_dir, ec).generic_string(), e)) assets.push_back(std::move(e));
  }
  return assets;
}

void check_scene(const nlohmann::json& document, const std::string& file, const SceneCheck& check) {
  auto& store = engine::AssetStore::instance();
  store.clear();
  engine::register_ui_types();
  engine::register_media_types();
  engine::register_content_loaders();
  store.set_root(check.out_dir.string());
  for (const engine::AssetEntry& e : check.assets) store.add_entry(e);

  // The loader logs each problem as a warning; here they are the cook's own message.
  engine::Log& log = engine::log();
  const bool echo = log.echo();
  log.set_echo(false);
  std::vector<std::string> problems;
  {
    engine::World world;
    engine::ContentLoader loader(world);
    engine::ContentLoad built = loader.load(document, file);
    for (const engine::ContentError& e : built.errors) problems.push_back(engine::to_string(e));
    for (engine::Object* root : built.roots) check_bindings(*root, file, problems);
    // Laid out on the reference canvas, so sizes are canvas units.
    engine::fit_canvases(world, {1920, 1080});
    for (engine::Object* root : built.roots) check_press_areas(*root, file, problems);
  }
  log.set_echo(echo);
  store.clear();

  if (problems.empty()) return;
  std::string message = "the scene does not load cleanly or does not suit a small hand:";
  for (std::size_t i = 0; i < problems.size() && i < kMaxProblems; ++i) message += "\n  " + problems[i];
  if (problems.size() > kMaxProblems)
    message += "\n  ... and " + std::to_string(problems.size() - kMaxProblems) + " more";
  throw CookError{file, 0, message};
}

}  // namespace cooker
