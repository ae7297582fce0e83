#pragma once
// What a puzzle scene will instance that its file does not name: the board
// of the chosen letter, picked by code when the scene starts. Given to the
// scene list so the loading thread decodes the board with the scene.
#include <string>
#include <vector>

namespace game {

// Template ids for the scene at `build_index`, from the ordinal chosen now.
std::vector<std::string> boards_for_scene(int build_index);

}  // namespace game
