#pragma once
// A letter's pictures and voices come from the page when one of them is first
// wanted (browser build only). A loading thread that wants such a file waits
// for the pack the page fetches; the main thread, which the fetch itself
// needs, only starts it and carries on without the file.
namespace app {

// Installs the engine's source of missing files.
void fetch_missing_files_from_page();

}  // namespace app
