#pragma once
// The frame log's format, shared by the game and the bench's reference
// program: a header line, then one line per frame, tab-separated:
//   frame    1, 2, ...
//   end_ms   the monotonic clock when the frame was done (presented), in ms
//   scene    build index of the scene the frame showed (the reference: 0)
//   phase    what the frame was for ("menu", "load", "play", ...; the reference: "ref")
//   wall_us, thread_cpu_us, process_cpu_us   the frame's cost: elapsed, this thread's CPU, all threads' CPU
//   images, texts, area_px   what it drew: items of each kind, and the screen pixels images covered
namespace app {

inline constexpr const char* kFrameLogHeader =
    "frame\tend_ms\tscene\tphase\twall_us\tthread_cpu_us\tprocess_cpu_us\timages\ttexts\tarea_px";

}  // namespace app
