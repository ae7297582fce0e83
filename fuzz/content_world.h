#pragma once
// The world a fuzzed scene or template is built in: the engine headless with
// the game's component types, and a small asset catalogue (fuzz/assets) so
// that sprite, clip, animation and template ids in the seeds resolve.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/content_loader.h"

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize.
void prepare_content();

// A fresh engine for one input; everything it built is gone with it.
class ContentWorld {
 public:
  ContentWorld();
  ~ContentWorld();
  ContentWorld(const ContentWorld&) = delete;
  ContentWorld& operator=(const ContentWorld&) = delete;

  engine::World& world() { return engine_.world(); }
  // Plays what was built for a few frames, as a child would: the first frame
  // (starts), taps on the first colliders, a drag from the first one, the
  // back key, then a few seconds in long frames; the draw list is built too.
  // So starts, per-frame callbacks, click bindings, drag handlers, scheduled
  // calls, sequences and tweens all see the fuzzed fields.
  void play();

 private:
  engine::Engine engine_;
  engine::Harness harness_{engine_};
};

// Every content error names the file it is about (the file loaded, or a template's).
void check_errors(const std::vector<engine::ContentError>& errors);
inline void check_errors(const engine::ContentLoad& load) { check_errors(load.errors); }

// Reads a scene file as the loading thread does (here, on this thread), then
// builds it as activating the scene does. A file that is not a document must
// say so.
void build_scene_file(ContentWorld& content, const std::string& file);

}  // namespace fuzz
