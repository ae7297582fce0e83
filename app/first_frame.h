#pragma once
// Gets the pictures of a run's first screen ready while nothing is shown yet.
#include <string>
#include <vector>

namespace engine {

class World;
class SpriteTextures;

// Sprites of the images that are showing now, each once.
std::vector<std::string> sprites_on_screen(const World& world);
// Decodes them on a few threads and lets later scenes' loading threads
// decode theirs, so no frame stops to read a picture file.
void prepare_sprites(World& world, class SceneList& scenes, SpriteTextures& sprites);

}  // namespace engine
