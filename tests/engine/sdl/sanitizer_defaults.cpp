// The GL drivers SDL loads for a window keep memory for good and have no
// frame pointers, so their leaks cannot be told from ours: this suite runs
// without the leak check (the engine and app suites keep theirs). Memory
// errors are still caught.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
