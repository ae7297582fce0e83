#pragma once
// Registers the UI component types with the type registry under the names
// content uses, and the sprite loader with the asset store.
namespace engine {

void register_ui_types();

}  // namespace engine
