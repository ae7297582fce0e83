#pragma once
// What the browser build asks of its web page (web/shell/): the page's size,
// saving to the browser's storage, content packs fetched by the page.
#include <optional>
#include <string>

namespace app {

struct PageSize {
  int width = 0, height = 0;  // CSS pixels
};

PageSize page_size();
// Copies the saved files' folder to the browser's storage (IndexedDB). One
// copy at a time; a request during a copy makes one more copy after it.
void sync_saved_files();
// Tells the page the first frame is about to run (it hides its own splash).
void page_ready();
// Tells the page the saved "Language" (0: never chosen), whose words its own
// screens follow.
void tell_page_language(int saved);
// Starts fetching a letter's pictures and voices (a letter just chosen), so
// its puzzles' load finds them held.
void prefetch_letter(int letter);
// The bytes of a pack the page has fetched, moved into the program's memory;
// nothing when the page has no such pack.
std::optional<std::string> take_fetched_pack(const std::string& name);

}  // namespace app
