#pragma once
// One letter form traced by a finger. The form's strokes come from content
// in the glyph's own pixels; on start they are laid over the letter's box as
// canvas points (the `strokes` field, which scripts read). The finger paints
// the current stroke as it follows it from its start; straying further than
// `tolerance` fades the stray paint and the stroke waits at its last good
// point; a press or a jump far along the stroke, or a move back towards its
// start, is refused and the arrow pulses. A stroke is done when the finger
// reaches its end. Presses anywhere on the object are heard (its collider
// covers the panel), so a finger that lands beside the letter is no surprise.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "game/tracing/stroke_path.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LetterTrace : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<LetterTrace>& t);

  // From content.
  std::vector<std::vector<engine::Vec2>> glyph_strokes;  // glyph pixels, y down
  float glyph_canvas = 1024;                             // side of the glyph's square, pixels
  engine::ObjectRef letter_box;                          // the rectangle the glyph's square is drawn in
  engine::ObjectRef paint_layer;
  engine::ObjectRef fill;  // the letter's inside: painted all over once the form is done
  engine::ObjectRef start_glow, arrow, hand, sparkle;
  engine::AssetRef<engine::Sprite> paint_sprite;
  engine::Color paint_color{0.9f, 0.3f, 0.2f, 1};
  float paint_size = 64;  // canvas units
  float tolerance = 100;  // how far from the path a finger may stray, canvas units
  float max_step = 150;   // how far along the stroke one move may take it
  float end_reach = 30;   // this close to the end along the path is the end
  float idle_hint = 8;    // seconds without a touch before the hand shows the stroke
  std::string word;       // the word the form is shown in; empty when alone

  // For scripts: the strokes as canvas points, which stroke is next (0-based),
  // how far along it the paint has come, refusals so far, and whether all are done.
  std::vector<std::vector<engine::Vec2>> strokes;
  int current_stroke = 0;
  float progress = 0;
  int refusals = 0;
  bool complete = false;

  // Called when a stroke is done (its index) and when the last one is.
  std::function<void(int)> on_stroke_done;
  std::function<void()> on_complete;

  void start() override;
  void update() override;
  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

  // Lays the strokes over the letter box again (after the box moved).
  void lay_out();
  int stroke_count() const { return static_cast<int>(paths_.size()); }

 private:
  void follow(engine::Vec2 p, bool pressed);
  void advance_to(float s);
  void finish_stroke();
  void refuse();
  void stray(engine::Vec2 p);
  void paint_dot(engine::Vec2 canvas_point, bool wet);
  engine::Vec2 dab_point(const StrokePath& path, float s) const;
  void place_guides();
  void animate_guides();
  void touched();

  std::vector<StrokePath> paths_;
  bool following_ = false;  // the finger is on the path near the paint's end
  bool refused_this_touch_ = false;
  float painted_to_ = 0;
  double last_touch_ = 0;
  double pulse_until_ = 0;
  double hand_started_ = -1;
  double sparkle_until_ = 0;
  struct WetDot {
    engine::ObjectRef dot;
    double born = 0;
  };
  std::vector<WetDot> wet_;
};

}  // namespace game
