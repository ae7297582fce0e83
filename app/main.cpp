// Lemon Drop Garden: a window when there is a display, otherwise headless.
#include <SDL.h>

#include <iostream>

#include "app/frame_timing.h"
#include "app/machine.h"
#include "app/run_modes.h"

int main(int argc, char** argv) {
  app::mark_program_start();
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
  SDL_Quit();
  return code;
}
