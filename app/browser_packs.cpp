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

// Runs on the main thread (at once when called from it); starts the fetch
// unless the pack is held or on its way. -1: no pack holds the path. A fetch
// for a scene's load that fails leaves the scene when the child taps OK on
// the page's "needs the internet" screen; one for a panel that waits (goes_back
// 0) only says so.
// The script inside stays as written: the formatter would take it for C++.
// clang-format off
int fetch_pack_for(const std::string& path, int goes_back) {
  return MAIN_THREAD_EM_ASM_INT(
      { return Module.ldgFetchPackFor ? Module.ldgFetchPackFor(UTF8ToString($0), $1 !== 0) : -1; }, path.c_str(),
      goes_back);
}
// clang-format on

void fetch_from_page(const std::string& path) {
  const int pack = fetch_pack_for(path, 1);
  if (pack < 0 || emscripten_is_main_runtime_thread()) return;
  PackFetches& f = fetches();
  std::unique_lock lock(f.mutex);
  const bool answered = f.changed.wait_for(lock, kLongestWait, [&] {
    auto it = f.packs.find(pack);
    return it == f.packs.end() || it->second != Fetch::InFlight;
  });
  if (!answered) engine::log().warning("content: the page's fetch for " + path + " did not answer");
}

// What became of a pack the page numbered.
engine::FileAvailability pack_availability(int pack) {
  PackFetches& f = fetches();
  std::lock_guard lock(f.mutex);
  auto it = f.packs.find(pack);
  if (it == f.packs.end()) return engine::FileAvailability::Unavailable;  // never asked for
  switch (it->second) {
    case Fetch::Held:
      return engine::FileAvailability::Ready;
    case Fetch::InFlight:
      return engine::FileAvailability::Coming;
    case Fetch::Failed:
      break;
  }
  return engine::FileAvailability::Unavailable;
}

engine::FileAvailability availability_from_page(const std::string& path, bool fetch) {
  // clang-format off
  const int pack = fetch ? fetch_pack_for(path, 0)
                         : MAIN_THREAD_EM_ASM_INT(
                               { return Module.ldgPackIdFor ? Module.ldgPackIdFor(UTF8ToString($0)) : -1; },
                               path.c_str());
  // clang-format on
  if (pack < 0) return engine::FileAvailability::Ready;  // read as any other file
  return pack_availability(pack);
}

}  // namespace

void fetch_missing_files_from_page() {
  engine::set_missing_file_source(fetch_from_page);
  engine::set_availability_source(availability_from_page);
}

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
