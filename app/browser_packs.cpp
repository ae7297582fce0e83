#ifdef __EMSCRIPTEN__
#include "app/browser_packs.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/platform/memory_files.h"

namespace app {

namespace {

enum class Fetch { InFlight, Held, Failed };

// The page numbers its packs; what became of each one asked for.
struct PackFetches {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<int, Fetch> packs;
};

PackFetches& fetches() {
  static PackFetches f;
  return f;
}

void set_state(int pack, Fetch state) {
  PackFetches& f = fetches();
  {
    std::lock_guard lock(f.mutex);
    f.packs[pack] = state;
  }
  f.changed.notify_all();
}

// A fetch that never answers must not hold a loading thread for ever.
constexpr std::chrono::seconds kLongestWait{90};

void fetch_from_page(const std::string& path) {
  // Runs on the main thread (at once when called from it); starts the fetch
  // unless the pack is held or on its way. -1: no pack holds the path.
  const int pack = MAIN_THREAD_EM_ASM_INT(
      { return Module.ldgFetchPackFor ? Module.ldgFetchPackFor(UTF8ToString($0)) : -1; }, path.c_str());
  if (pack < 0 || emscripten_is_main_runtime_thread()) return;
  PackFetches& f = fetches();
  std::unique_lock lock(f.mutex);
  const bool answered = f.changed.wait_for(lock, kLongestWait, [&] {
    auto it = f.packs.find(pack);
    return it == f.packs.end() || it->second != Fetch::InFlight;
  });
  if (!answered) engine::log().warning("content: the page's fetch for " + path + " did not answer");
}

}  // namespace

void fetch_missing_files_from_page() { engine::set_missing_file_source(fetch_from_page); }

}  // namespace app

// The page's side, on the main thread: a fetch started, arrived or failed.
extern "C" EMSCRIPTEN_KEEPALIVE void ldg_pack_fetching(int pack) { app::set_state(pack, app::Fetch::InFlight); }

// 1 when the pack was whole and its files were added.
extern "C" EMSCRIPTEN_KEEPALIVE int ldg_pack_arrived(int pack, const char* data, int size) {
  std::string error;
  const bool whole = engine::add_memory_pack(std::string_view(data, static_cast<std::size_t>(size)), "/", &error);
  if (!whole) engine::log().warning("content: a fetched pack is damaged: " + error);
  app::set_state(pack, whole ? app::Fetch::Held : app::Fetch::Failed);
  return whole ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void ldg_pack_failed(int pack) { app::set_state(pack, app::Fetch::Failed); }
#endif
