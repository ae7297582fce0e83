// A template file, any bytes: instanced on its own, and twice inside a host
// scene (read as a scene load reads it, which scans the template too) that
// renames one instance and overrides its rectangle and transform; then
// played for a few frames. The template is in the asset store under the id
// the host names, so it can also try to include itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/scene/content_json.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/template.h"
#include "fuzz/content_world.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr const char* kTemplateId = "Fuzz/Input";
constexpr const char* kTemplateFile = "fuzz-template.json";

const char* kHostScene = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [1920, 1080]}, "components": [{"type": "Canvas"}],
   "children": [
     {"template": "Fuzz/Input"},
     {"template": "Fuzz/Input", "name": "Second", "active": false, "tag": "Board",
      "rect": {"anchored_position": [120, -40], "size": [300, 200]},
      "position": [5, 5, 0], "rotation": [0, 0, 30], "scale": [0.5, 0.5, 1]}
   ]}
]})";

std::string host_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepare_content();
  host_file = fuzz::Scratch::instance().write("fuzz-host.json", kHostScene).string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ContentErrors errors;
  auto doc = engine::parse_content(fuzz::as_text(data, size), kTemplateFile, errors);
  if (!doc) {
    fuzz::drop_log_lines();
    return 0;
  }
  auto t = std::make_unique<engine::Template>(kTemplateFile, std::move(*doc));
  t->set_id(kTemplateId);
  const engine::Template& tmpl = *t;
  engine::AssetStore::instance().add(std::move(t));

  fuzz::ContentWorld content;
  engine::ContentLoader loader(content.world());
  fuzz::check_errors(loader.instantiate(tmpl));
  fuzz::build_scene_file(content, host_file);
  content.play();
  return 0;
}
