#pragma once
// Registers the media components with the content loader and the media
// asset loaders (kinds "clip", "animation", "state_machine", "video").
// Registering twice is harmless.
namespace engine {

void register_media_types();

}  // namespace engine
