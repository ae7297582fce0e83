// Lemon Drop Garden: a window when there is a display, otherwise headless.
#include <SDL.h>

#include <iostream>

#include "app/frame_timing.h"
#include "app/machine.h"
#include "app/run_modes.h"

int main(int argc, char** argv) {
  engine::mark_program_start();
  engine::ParseResult parsed = engine::parse_options(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "lemon-drop-garden: " << parsed.error << "\n";
    return engine::kExitBadFlags;
  }
  if (parsed.options.help) {
    std::cout << engine::usage_text();
    return 0;
  }
  int code = engine::run_app(parsed.options, engine::machine_probe());
  SDL_Quit();
  return code;
}
