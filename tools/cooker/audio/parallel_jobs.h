#pragma once
// Cooking clips side by side: each clip waits mostly on its own external
// programs, so one worker per hardware thread keeps every core busy.
#include <cstddef>
#include <functional>

namespace cooker {

// Runs job(0) .. job(count - 1) on up to `workers` threads (0: one per
// hardware thread). Once a job throws, no new job starts; after the running
// ones end, the exception of the lowest-numbered failed job is rethrown.
void run_parallel(std::size_t count, const std::function<void(std::size_t)>& job, unsigned workers = 0);

}  // namespace cooker
