#include "engine/scene/field_dump.h"

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Paths in a dump are from the world's roots.
class WorldPaths final : public FieldContext {
 public:
  explicit WorldPaths(World& w) : world_(w) {}
  Object* find_object(std::string_view path) override { return world_.find_by_path(path); }
  bool asset_known(std::string_view id) override { return AssetStore::instance().known(id); }
  std::string path_of(const Object* o) override { return o ? o->path() : std::string{}; }

 private:
  World& world_;
};
}  // namespace

nlohmann::json save_component_fields(const Component& c) {
  nlohmann::json out = nlohmann::json::object();
  WorldPaths ctx(c.world());
  std::set<std::string> seen;  // a field of the type hides one of the same name in its base
  for (const TypeInfo* t = c.type_info(); t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (!seen.insert(f.name).second) continue;
      out[f.name] = f.save(c, ctx);
    }
  }
  return out;
}

}  // namespace engine
