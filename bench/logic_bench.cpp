// The game's logic without drawing, on the real cooked content: one frame
// of each steady screen, the list a frame would draw, the frame that erases
// all progress (with the preferences on disk), and the main thread's share
// of switching to each puzzle scene. Times are per frame, in microseconds.
//
//   logic_bench [--catalogue PATH] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/played_game.h"
#include "engine/scene/scene_list.h"
#include "engine/scene/scene_load.h"
#include "game/screens/main_menu.h"
#include "game/state/progress.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The screens of the scripted play, in the order it reaches them.
const std::vector<std::string> kPhases = {"startup", "menu", "selection", "puzzle1", "puzzle2", "puzzle3", "puzzle4"};

void logic_frame(benchmark::State& state, const std::string& phase) {
  PlayedGame& game = PlayedGame::at(phase);
  engine::Engine& e = game.engine();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.step();
    state.SetIterationTime(seconds_since(t0));
  }
  game.check_still_there();
  state.SetLabel(game.scene());
}

void draw_list(benchmark::State& state, const std::string& phase) {
  PlayedGame& game = PlayedGame::at(phase);
  engine::Engine& e = game.engine();
  std::size_t items = 0;
  for (auto _ : state) {
    engine::DrawList list = e.draw_list();
    items = list.items.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetLabel(game.scene());
}

// The frame of the settings screen's erase button: 120 keys set to 0 and
// the preferences file written, with every progress key set beforehand so
// each of them really changes.
void erase_all_progress(benchmark::State& state) {
  PlayedGame& game = PlayedGame::at("menu");
  engine::Engine& e = game.engine();
  game::MainMenu* menu = nullptr;
  for (engine::Component* c : e.world().all_components())
    if ((menu = dynamic_cast<game::MainMenu*>(c))) break;
  if (!menu) {
    state.SkipWithError("no main menu");
    return;
  }
  for (auto _ : state) {
    for (int ordinal = 0; ordinal <= 29; ++ordinal)
      for (int puzzle = 1; puzzle <= 4; ++puzzle) e.prefs().set_int(game::progress_key(puzzle, ordinal), puzzle);
    e.prefs().flush();
    const auto t0 = Clock::now();
    menu->erase_game_progress();
    e.step();
    state.SetIterationTime(seconds_since(t0));
  }
  state.counters["durable"] = e.prefs().durable() ? 1 : 0;
}

// The main thread's part of an asynchronous switch to the scene: the frame
// that activates it and the next one, which runs its starts. The reading
// and decoding on the loading thread are left out.
void scene_activation(benchmark::State& state, const std::string& phase) {
  PlayedGame& game = PlayedGame::at(phase);
  engine::Engine& e = game.engine();
  const int index = e.scenes().active_index();
  for (auto _ : state) {
    std::shared_ptr<engine::SceneLoad> load = e.scenes().load_async(index);
    load->wait_until_read();
    const auto t0 = Clock::now();
    e.step();
    e.step();
    state.SetIterationTime(seconds_since(t0));
  }
  state.SetLabel(game.scene());
}

// The whole load on the main thread, reading and decoding included.
void scene_load_sync(benchmark::State& state, const std::string& phase) {
  PlayedGame& game = PlayedGame::at(phase);
  engine::Engine& e = game.engine();
  const int index = e.scenes().active_index();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    e.scenes().load(index);
    e.step();
    state.SetIterationTime(seconds_since(t0));
  }
  state.SetLabel(game.scene());
}

void register_all() {
  using benchmark::kMicrosecond;
  for (const std::string& phase : kPhases) {
    benchmark::RegisterBenchmark(("logic/" + phase).c_str(), logic_frame, phase)->UseManualTime()->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(("draw_list/" + phase).c_str(), draw_list, phase)->Unit(kMicrosecond);
    if (phase == "menu")
      benchmark::RegisterBenchmark("erase_all_progress", erase_all_progress)->UseManualTime()->Unit(kMicrosecond);
    if (phase == "puzzle1" || phase == "puzzle3") {
      benchmark::RegisterBenchmark(("scene_activation/" + phase).c_str(), scene_activation, phase)
          ->UseManualTime()
          ->Unit(kMicrosecond);
      benchmark::RegisterBenchmark(("scene_load_sync/" + phase).c_str(), scene_load_sync, phase)
          ->UseManualTime()
          ->Unit(kMicrosecond);
    }
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::string catalogue = LDG_COOKED_CATALOGUE;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--catalogue") == 0 && i + 1 < argc) {
      catalogue = argv[++i];
      continue;
    }
    rest.push_back(argv[i]);
  }
  bench::set_catalogue(catalogue);
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
  bench::register_all();
  benchmark::RunSpecifiedBenchmarks();
  bench::PlayedGame::end();
  benchmark::Shutdown();
  return 0;
}
