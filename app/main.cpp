// Lemon Drop Garden: a window when there is a display, otherwise headless.
#include <iostream>

// After a standard header: that is what defines __GLIBC__.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/frame_timing.h"
#include "app/machine.h"
#include "app/run_modes.h"
#include "engine/sdl/sdl_system.h"

int main(int argc, char** argv) {
  app::mark_program_start();
#if defined(__GLIBC__)
  // Decoded pictures are big and short-lived: with the threshold fixed they
  // always get pages of their own that go back when freed. Left to itself
  // glibc raises it past a picture's size after the first free, and the
  // freed pixels then stay in the heap (some 15 MB at the menu).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  app::ParseResult parsed = app::parse_options(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "lemon-drop-garden: " << parsed.error << "\n";
    return app::kExitBadFlags;
  }
  if (parsed.options.help) {
    std::cout << app::usage_text();
    return 0;
  }
  int code = app::run_app(parsed.options, app::machine_probe());
  engine::sdl_shut_down();
  return code;
}
