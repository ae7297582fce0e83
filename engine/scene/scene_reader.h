#pragma once
// The loading thread's work for one scene: read and parse the file, then
// decode the templates and assets it refers to, reporting progress. It uses
// only JSON, the log and the (locked) asset store: never the world or its objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/stoppable_thread.h"
#include "engine/scene/scene_load.h"

namespace engine {

// Called on the loading thread before each asset is decoded.
using PreloadHook = std::function<void(const std::string& asset_id)>;

// Ends with load.finish_reading(), also when stopped early or when the file
// is broken. `extra` are ids (templates or assets) the scene's code will use
// though its file does not name them.
void read_scene(SceneLoad& load, const std::string& file, const PreloadHook& hook, StopToken stop,
                const std::vector<std::string>& extra = {});

}  // namespace engine
