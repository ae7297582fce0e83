#pragma once
// Checks of a built scene or board, laid out on the 1920 x 1080 canvas:
// whatever a child presses is big enough for a small finger, and pictures are
// drawn from enough pixels to stay crisp on the widest screen.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace cooker {

// The smallest side of a press area, in canvas units.
inline constexpr float kMinPressSide = 120;
// Screen pixels per canvas unit on a 2560-pixel-wide screen.
inline constexpr float kWidestScreenScale = 2560.0f / 1920.0f;

// Every button and every object with a box collider (switched on or not
// yet): the box it takes presses in is at least kMinPressSide on each side.
// One problem a line, naming `file` and the object's path.
void check_press_areas(const engine::Object& root, const std::string& file, std::vector<std::string>& problems);

// Every image whose sprite id starts with one of `prefixes`: the part of the
// sprite it shows has at least as many pixels as its rectangle covers on a
// 2560-pixel-wide screen. Sprites are read from out_dir/sprites/<id>.png.
void check_sprite_sizes(const engine::Object& root, const std::filesystem::path& out_dir,
                        const std::vector<std::string>& prefixes, const std::string& file,
                        std::vector<std::string>& problems);

}  // namespace cooker
