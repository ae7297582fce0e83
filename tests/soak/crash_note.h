#pragma once
// Says what was running when the process dies (a fault, an abort, an
// uncaught exception, a sanitizer report), so a crash in a long run comes
// with the command that repeats it. The note is written from the signal
// handler, so it is prepared beforehand: text, then an event number that
// the run keeps up to date, then more text.
#include <string>

namespace game::soak {

void watch_for_crashes();
// Not from a signal handler; between steps of the run.
void set_crash_note(const std::string& before_event, const std::string& after_event = "");
void clear_crash_note();
// Cheap enough for every frame.
void set_crash_event(long long event);

}  // namespace game::soak
