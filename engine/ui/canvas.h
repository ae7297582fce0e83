#pragma once
// The root of a UI: content is authored for a reference resolution and the
// whole canvas is scaled to fit inside any screen, keeping its aspect ratio;
// the extra space lies around the content. The canvas object's rectangle is
// the screen in canvas units, centred on the world origin, so canvas units
// are world units and anything anchored to the canvas edges meets the screen
// edges.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class World;

class Canvas : public Component {
 public:
  Vec2 reference_resolution{1920, 1080};

  static void describe(TypeBuilder<Canvas>& t);

  // min(screen.x / reference.x, screen.y / reference.y): screen pixels per canvas unit.
  static float fit_scale(Vec2 screen, Vec2 reference);

  // Lays the canvas out for a screen of this many pixels. Only a root canvas
  // follows the screen; a canvas under another object is a plain rectangle.
  void fit_to_screen(Vec2 screen_size);
  float scale() const { return scale_; }

  void awake() override;

 private:
  float scale_ = 1;
};

// Fits every root canvas of the world to the screen.
void fit_canvases(World& world, Vec2 screen_size);
// The first active root canvas in tree order; nullptr when none.
Canvas* root_canvas(World& world);

}  // namespace engine
