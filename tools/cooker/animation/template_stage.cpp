#include "tools/cooker/animation/template_stage.h"

#include "tools/cooker/animation/json_source.h"

namespace cooker {

namespace {

// The loader builds a template from its only root; anything else is a mistake
// that would otherwise show up as a missing board in the middle of a game.
void check_template(const nlohmann::json& doc, const std::string& file) {
  const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
  if (!doc.is_object() || objects == doc.end() || !objects->is_array())
    throw CookError{file, 0, "a template is {\"objects\": [one root object]}"};
  if (objects->size() != 1)
    throw CookError{file, 0, "a template has exactly one root object, found " + std::to_string(objects->size())};
  if (!objects->front().is_object()) throw CookError{file, 0, "the root object is not an object"};
}

}  // namespace

std::vector<CookedAsset> cook_templates(const CookContext& ctx) {
  std::vector<CookedAsset> assets;
  for (const JsonSource& src : json_sources_under(ctx.content_dir / "templates")) {
    const nlohmann::json doc = read_json_source(src.path);
    check_template(doc, src.path.string());
    const std::string file = "templates/" + src.name + ".json";
    write_cooked_json(doc, src.path, ctx.out_dir / file, ctx.force);
    assets.push_back({src.name, "template", file});
  }
  return assets;
}

}  // namespace cooker
