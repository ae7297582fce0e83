// A scene file, any bytes, read the way an asynchronous scene load reads it
// (parse, scan for templates and assets, preload them; here on the calling
// thread), then built into a fresh world with the engine's and the game's
// component types and played for a few frames. Content mistakes must be
// reported and skipped, never crash or hang the game.
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>

#include "engine/scene/content_loader.h"
#include "engine/scene/scene_load.h"
#include "engine/scene/scene_reader.h"
#include "fuzz/content_world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::prepare_content();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz::Scratch::instance().write("fuzz-scene.json", fuzz::as_text(data, size)).string();
  fuzz::ContentWorld content;
  fuzz::build_scene_file(content, file);
  content.play();
  return 0;
}
