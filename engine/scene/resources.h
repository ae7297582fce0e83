#pragma once
// Templates by their resource path ("AnimalPrefabs/AlphabetPiecepanal7"),
// and instances of them. A template's asset id is its resource path.
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/template.h"

namespace engine {

class World;

class Resources {
 public:
  // The template stored under `path`; nullptr when there is none (or it is broken).
  static const Template* load_template(std::string_view path);
  // Builds an instance in the current world, under `parent` when given; its
  // creation callbacks have run when this returns. Content errors go to the
  // log. nullptr when nothing could be built.
  static Object* instantiate(const Template& t, Object* parent = nullptr);
  static Object* instantiate(const Template& t, World& world, Object* parent = nullptr);
  // load_template then instantiate; nullptr for a path with no template.
  static Object* instantiate(std::string_view path, Object* parent = nullptr);
};

}  // namespace engine
