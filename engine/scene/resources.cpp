/*
 * Finds templates in the asset store and has a ContentLoader build them into a world. The
 * overloads narrow down step by step: path to template, then parent to world, then the build
 * itself.
 */
#include "engine/scene/resources.h"

#include "engine/core/world.h"
#include "engine/scene/content_loader.h"

namespace engine {

const Template* Resources::load_template(std::string_view path) {
  if (path.empty()) return nullptr;
  return AssetStore::instance().find<Template>(path);
}

// Only the first root is handed back.
Object* Resources::instantiate(const Template& t, World& world, Object* parent) {
  ContentLoader loader(world);
  ContentLoad built = loader.instantiate(t, parent);
  return built.roots.empty() ? nullptr : built.roots.front();
}

// A parent decides the world; without one the current world is used, and with neither nothing is
// built.
Object* Resources::instantiate(const Template& t, Object* parent) {
  World* world = parent ? &parent->world() : World::current();
  return world ? instantiate(t, *world, parent) : nullptr;
}

Object* Resources::instantiate(std::string_view path, Object* parent) {
  const Template* t = load_template(path);
  return t ? instantiate(*t, parent) : nullptr;
}

}  // namespace engine
