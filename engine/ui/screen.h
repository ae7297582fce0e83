#pragma once
// Which Input tells a world's UI how big the screen is. The pointer system
// binds its Input; a world with none is laid out for the reference 1920x1080.
#include "engine/core/math.h"

namespace engine {

class Input;
class World;

void bind_screen(const World& world, const Input* input);  // nullptr unbinds
Vec2 ui_screen_size(const World& world);

}  // namespace engine
