#pragma once
// A tween described in content on an object — what it moves, where to, for
// how long, with which easing, loops and delay — that starts by itself or
// when code plays it, and that code can pause and resume.
//
//   {"type": "AuthoredTween", "fields": {"property": "local_x", "to": {"x": 40}, "relative": true,
//     "duration": 1.5, "ease": "in_out_sine", "loops": -1, "loop_type": "yoyo"}}
//
// Single-axis properties read and write only their axis ("local_y" uses
// to.y and from.y), so code may move the other axes while it plays.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/sequence/tween.h"

namespace engine {

template <class T>
class TypeBuilder;

class AuthoredTween : public Component {
 public:
  static void describe(TypeBuilder<AuthoredTween>& t);

  // "local_position", "local_x", "local_y", "local_z", "anchored_position",
  // "anchored_x", "anchored_y", "scale", "rotation" (local, degrees; it turns
  // the whole way from start to end, not the shortest way).
  std::string property = "local_position";
  // Where it goes; with `relative`, how far from where it starts.
  Vec3 to{};
  bool relative = false;
  // Where it starts; without `use_from`, wherever the object is when it first moves.
  bool use_from = false;
  Vec3 from{};
  float duration = 1;
  std::string ease = "out_quad";      // an easing name; an unknown one gives the default
  int loops = 1;                      // -1: for ever
  std::string loop_type = "restart";  // "restart", "yoyo" or "incremental"
  float delay = 0;
  bool autoplay = true;

  void start() override;
  void on_destroy() override;

  // Starts the tween, or resumes it where it was paused. A finished tween
  // stays finished (see restart).
  void play();
  // Holds it where it is; before it ever started, it is made held.
  void pause();
  // From the beginning again, taking the start values anew.
  void restart();
  bool is_playing() const;
  bool is_complete() const;

  // Every authored tween on the object (not its children); nothing for none.
  static void play_all(Object* o);
  static void pause_all(Object* o);

 private:
  void create(bool paused);

  Tween tween_;
  bool created_ = false;
};

}  // namespace engine
