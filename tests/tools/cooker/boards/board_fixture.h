#pragma once
// A generated board built the way the game builds it: the template found by
// its resource path in the cooked catalogue, instanced by the engine's
// content loader with the game's component types, in a world of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "tests/tools/cooker/boards/board_test_support.h"

namespace cooker::board_testing {

// A rectangle as drawn, in world (canvas) units.
struct DrawnRect {
  engine::Vec2 min, size;
  engine::Vec2 centre() const { return min + size * 0.5f; }
};

inline DrawnRect drawn(const engine::Object& o) {
  engine::Vec3 c[4];
  o.world_corners(c);
  return {c[0].xy(), {c[2].x - c[0].x, c[2].y - c[0].y}};
}

// Where a point of the sprite's canvas (pixels, y down) shows, for an image
// that draws part of its sprite (uv_offset / uv_scale) over its rectangle.
inline engine::Vec2 shown_at(const engine::Object& o, engine::Vec2 canvas_point, engine::Vec2 canvas_size) {
  const auto* img = o.get_component<engine::Image>();
  const DrawnRect r = drawn(o);
  const float u = canvas_point.x / canvas_size.x, v = 1 - canvas_point.y / canvas_size.y;
  return {r.min.x + (u - img->uv_offset.x) / img->uv_scale.x * r.size.x,
          r.min.y + (v - img->uv_offset.y) / img->uv_scale.y * r.size.y};
}

class BoardWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(cooked().error, "") << "the content did not cook";
    load_cooked_catalogue();
  }
  void TearDown() override { engine::AssetStore::instance().clear(); }

  // The board under `id`; its content errors in `errors`. nullptr when none was built.
  engine::Object* build(const std::string& id, std::vector<engine::ContentError>* errors = nullptr) {
    const engine::Template* t = engine::Resources::load_template(id);
    if (!t) return nullptr;
    engine::ContentLoader loader(world_);
    engine::ContentLoad load = loader.instantiate(*t);
    if (errors) *errors = load.errors;
    return load.roots.size() == 1 ? load.roots.front() : nullptr;
  }

  engine::World world_;
};

inline std::string letter_id(int n) { return "AnimalPrefabs/AlphabetPiecepanal" + std::to_string(n); }
inline std::string picture_id(int n) { return "AnimalPrefabs2/AlphabetPiecepanal" + std::to_string(n); }

}  // namespace cooker::board_testing
