/*
 * Links the C++ side to JavaScript the page hangs on Module. The EM_JS bodies run as page script,
 * and the app functions at the end wrap them for the rest of the program. The script tests that a
 * hook's holder is there before calling it, so a page without one gets no call, or gives no pack.
 */
#ifdef __EMSCRIPTEN__
#include "app/browser_page.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(int, page_css_width, (), { return Math.round(window.innerWidth) | 0; });
EM_JS(int, page_css_height, (), { return Math.round(window.innerHeight) | 0; });
EM_JS(void, page_sync_saved_files, (), { if (Module.ldgSyncSaves) Module.ldgSyncSaves(); });
EM_JS(void, page_mark_ready, (), { if (Module.ldgReady) Module.ldgReady(); });
EM_JS(void, page_language, (int saved), { if (Module.ldgPage) Module.ldgPage.gameLanguage(saved); });
// Letter 3 asks the page for the pack named "letter-3".
EM_JS(void, page_prefetch_letter, (int letter), { if (Module.ldgPage) Module.ldgPage.prefetch('letter-' + letter); });
// Returns a malloc'd copy of the pack (its size at *size), 0 when there is none.
EM_JS(void*, page_take_pack, (const char* name, int* size), {
  const bytes = Module.ldgTakePack ? Module.ldgTakePack(UTF8ToString(name)) : null;
  if (!bytes) return 0;
  const p = _malloc(bytes.length);
  if (!p) return 0;
  HEAPU8.set(bytes, p);
  HEAP32[size >> 2] = bytes.length;
  return p;
});
// clang-format on

namespace app {

PageSize page_size() { return {page_css_width(), page_css_height()}; }
void sync_saved_files() { page_sync_saved_files(); }
void page_ready() { page_mark_ready(); }
void tell_page_language(int saved) { page_language(saved); }
void prefetch_letter(int letter) { page_prefetch_letter(letter); }

std::optional<std::string> take_fetched_pack(const std::string& name) {
  int size = 0;
  void* p = page_take_pack(name.c_str(), &size);
  if (!p) return std::nullopt;
  // The string takes its own copy, so the malloc'd block can be freed at once. `size` was filled
  // in because `p` is not null.
  std::string bytes(static_cast<const char*>(p), static_cast<std::size_t>(size));
  std::free(p);
  return bytes;
}

}  // namespace app
#endif
