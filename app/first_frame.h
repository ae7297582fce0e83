#pragma once
// Gets the pictures of a run's first screen ready while nothing is shown yet,
// and those of every later scene before it is shown.
#include <string>
#include <vector>

namespace engine {
class DecodedSprites;
class World;
class SceneList;
class SdlRenderer;
class SpriteTextures;
}  // namespace engine

namespace app {

// The screen the cooker draws pictures for: the 1920 x 1080 canvas at 4/3.
inline constexpr int kCookedScreenWidth = 2560;
inline constexpr int kCookedScreenHeight = 1440;

// Sprites of the images in the world, each once: those showing now, or all
// of them (hidden panels included).
std::vector<std::string> sprites_on_screen(const engine::World& world, bool hidden_too = false);
// Decodes the first screen's sprites on a few threads and the rest of its
// scene's on a worker; later scenes' loading threads decode theirs, and a
// finished load waits until its pictures are on the GPU (uploaded a few a
// frame under the loading panel). No frame stops to read a picture file.
// `early`: what decode_first_screen read before the renderer existed; it is
// taken when it was read at the scale the renderer now shows pictures at.
void prepare_sprites(engine::World& world, engine::SceneList& scenes, engine::SpriteTextures& sprites,
                     engine::DecodedSprites* early = nullptr);
// Decodes the first screen's sprites into `into` (any thread, no renderer
// needed), shrunk for an output of this many pixels.
void decode_first_screen(const engine::World& world, engine::DecodedSprites& into, int output_w, int output_h);

// What a window's frames (the desktop's and the browser's) need so that none
// stalls: the driver's shaders compiled before the first frame, a panel's
// new labels shaped a few milliseconds a frame, and pictures kept at the
// output's share of the cooked screen (less to decode into memory and to
// upload a strip at a time).
void prepare_window_drawing(engine::SdlRenderer& renderer);

}  // namespace app
