/*
 * Plain arithmetic for one axis; the spring's velocity is the only thing carried between calls,
 * and the caller keeps it.
 */
#include "engine/ui/scroll_motion.h"

#include <algorithm>

namespace engine {

float edge_correction(float cmin, float cmax, float vmin, float vmax, float pivot) {
  float csize = cmax - cmin, vsize = vmax - vmin;
  if (csize < vsize) return vmin + (vsize - csize) * pivot - cmin;
  // Content 20..170 in a view 0..100 leaves a gap at the low edge and moves by -20.
  if (cmin > vmin) return vmin - cmin;
  if (cmax < vmax) return vmax - cmax;
  return 0;
}

float rubber_band(float over, float view_size) {
  if (view_size <= 0) return 0;
  // Keeps the sign of the pull: 100 past a view of 100 shows as 25.
  return 0.5f * over * view_size / (view_size + std::fabs(over));
}

float spring_toward(float value, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(smooth_time, 1e-4f);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 however long the frame.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = value - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

}  // namespace engine
