/*
 * Plays the game as a chain of coroutine tasks, moved on one frame at a time. Each before_frame
 * call resumes the innermost waiting task, which looks at the world, queues pointer input and
 * parks again at its next frame wait. The tasks share one State: phase labels the current frames,
 * milestone reports load events, and the first error ends the play. Failure is not thrown; a task
 * records it and returns, so its caller has to look at failed() before building on the result.
 */
#include "game/autoplay/scripted_play.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/box_collider.h"
#include "engine/ui/camera.h"
#include "game/autoplay/board_moves.h"
#include "game/autoplay/frame_script.h"
#include "game/grown_ups/gate.h"
#include "game/letter_puzzles/letter_board.h"
#include "game/picture_puzzles/picture_board.h"
#include "game/screens/letter_button.h"
#include "game/screens/loading_panel.h"
#include "game/screens/splash.h"

namespace game::autoplay {

// The whole text has to match, and plan is left untouched on false. "letter:7" gives letter 7;
// "letter:29" is out of range, "letter:" has no digits, and "letter:7x" fails because parsing
// stops before the end of the text.
bool parse_play_plan(std::string_view text, PlayPlan& plan) {
  if (text == "menu") {
    plan.kind = PlayPlan::Kind::Menu;
    return true;
  }
  constexpr std::string_view prefix = "letter:";
  if (text.substr(0, prefix.size()) != prefix) return false;
  std::string_view number = text.substr(prefix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
  if (ec != std::errc{} || end != number.data() + number.size() || n < 1 || n > 28) return false;
  plan.kind = PlayPlan::Kind::Letter;
  plan.letter = n;
  return true;
}

std::vector<std::pair<std::string, double>> fixed_delays(engine::Engine& engine) {
  std::vector<std::pair<std::string, double>> out;
  // Only the first splash that has a clip counts; with none, the list holds just the loader's
  // delay.
  for (engine::Component* c : engine.world().all_components()) {
    auto* splash = dynamic_cast<Splash*>(c);
    if (!splash || !splash->clip.get()) continue;
    out.emplace_back("startup_splash", splash->clip.get()->length() + Splash::kAfterVideo);
    break;
  }
  out.emplace_back("loader_start", LoadingPanel::kStartDelay);
  return out;
}

namespace {
// Long enough for the slowest load on a busy machine, short enough that a
// broken run ends.
constexpr double kSceneWaitMs = 60000;

double monotonic_ms() {
  // The steady clock does not jump when the system time is set, so a deadline computed from it
  // holds.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The tasks are member coroutines that keep a pointer to this object across frames, so it must not
// move while the script lives; ScriptedPlay therefore holds it on the heap.
struct ScriptedPlay::State {
  engine::Engine& engine;
  PlayPlan plan;
  Milestone milestone;
  std::string phase = "start";
  std::string error;
  // Optional because run() needs a finished State to start from. Declared last, it is destroyed
  // first, so suspended tasks go while the members they refer to still exist.
  std::optional<FrameScript> script;

  State(engine::Engine& e, PlayPlan p, Milestone m) : engine(e), plan(p), milestone(std::move(m)) {}

  bool failed() const { return !error.empty(); }
  void fail(std::string what) {
    // The first failure is kept; later ones are often just its consequences.
    if (error.empty()) error = std::move(what);
  }
  void note(std::string_view name, std::string_view detail) {
    if (milestone) milestone(name, detail);
  }
  engine::Object* find(std::string_view path) {
    engine::Object* o = engine.world().find_by_path(path);
    // A destroyed object counts as missing even if the lookup still returns it.
    return o && !o->destroyed() ? o : nullptr;
  }
  bool shown(std::string_view path) {
    engine::Object* o = find(path);
    return o && o->active_in_hierarchy();
  }
  engine::Vec2 screen(engine::Vec2 canvas_point) { return engine::canvas_to_screen(engine.world(), canvas_point); }
  const std::string& scene_name() { return engine.scenes().name_of(engine.scenes().active_index()); }

  FrameTask frames(int n) {
    for (int i = 0; i < n; ++i) co_await script_frame();
  }

  FrameTask press(engine::Vec2 at) {
    // Takes canvas units and converts them here; the lambda copies the result, so the queued input
    // does not depend on this task's locals.
    const engine::Vec2 s = screen(at);
    engine.queue_input([s](engine::Input& in) {
      in.set_pointer(s);
      in.press_pointer(0);
    });
    co_await script_frame();
  }
  FrameTask move(engine::Vec2 to) {
    const engine::Vec2 s = screen(to);
    engine.queue_input([s](engine::Input& in) { in.set_pointer(s); });
    co_await script_frame();
  }
  FrameTask release() {
    engine.queue_input([](engine::Input& in) { in.release_pointer(0); });
    co_await script_frame();
  }
  FrameTask drag_between(engine::Vec2 from, engine::Vec2 to) {
    co_await press(from);
    // Starts at 1 because the press already sits on the start point, and ends exactly on the
    // target. From x = 0 to 600 the six moves go to 100, 200 and so on up to 600, which makes
    // eight frames with press and release.
    for (int i = 1; i <= kDragSteps; ++i) co_await move(engine::lerp(from, to, static_cast<float>(i) / kDragSteps));
    co_await release();
  }
  FrameTask drag_onto(engine::ObjectRef piece, engine::ObjectRef place) {
    if (!piece.get() || !place.get()) {
      fail("a piece or its place went away before it was dragged");
      co_return;
    }
    // Both centres are read once, before the press, so the drag does not follow a place that moves
    // meanwhile.
    co_await drag_between(engine::Harness::centre_of(*piece.get()), engine::Harness::centre_of(*place.get()));
  }

  // Press and release on the object. `label` names the release frame (the
  // one the button acts in); `loads` says which scene that frame requests.
  FrameTask tap(std::string path, std::string label = {}, std::string loads = {}) {
    engine::Object* o = find(path);
    if (!o) {
      fail("no " + path + " to press");
      co_return;
    }
    co_await press(engine::Harness::centre_of(*o));
    // The label is set after the press frame has run, so it covers the release frame alone. The
    // old phase comes back afterwards unless a load was requested; then the label stays until
    // wait_for_scene sets its own, leaving no gap between request and load.
    const std::string before = phase;
    if (!label.empty()) phase = label;
    if (!loads.empty()) note("load_request", loads);
    co_await release();
    if (loads.empty()) phase = before;
  }

  FrameTask wait_until(std::function<bool()> ready, float max_seconds, std::string what) {
    // The limit is a number of frames, so it follows game time however fast the loop runs: 5 s at
    // 0.25 s a frame gives 20 frames. The condition is tested before each frame and once more
    // after the last.
    const int limit = static_cast<int>(std::ceil(max_seconds / engine.frame_seconds()));
    for (int i = 0; i < limit; ++i) {
      if (ready()) co_return;
      co_await script_frame();
    }
    if (!ready()) fail("waited " + std::to_string(max_seconds) + " s of game time for " + what);
  }

  // Frames labelled `label` until the scene is active, and its first frame
  // too (the one that runs its starts and first draws it).
  FrameTask wait_for_scene(std::string name, std::string label) {
    // Measured in real time, unlike wait_until, because loading takes as long as the machine
    // needs, whatever the frame step is.
    const double give_up = monotonic_ms() + kSceneWaitMs;
    phase = label;
    bool started = false;
    while (scene_name() != name) {
      if (monotonic_ms() > give_up) {
        fail("the scene " + name + " never came");
        co_return;
      }
      // Once started is true the check is skipped, so load_start is noted at most once. Under a
      // label other than "load" it is not noted at all.
      if (!started && (started = load_started()) && label == "load") note("load_start", name);
      co_await script_frame();
    }
    // A load that started and finished within one frame.
    if (!started && label == "load") note("load_start", name);
    // Still runs under the given label, so the scene's first frame counts towards the load and not
    // towards play.
    co_await script_frame();
    phase = "play";
  }

  // The loader has handed the request to the engine (after its own pause),
  // or the engine is reading a scene.
  bool load_started() {
    // Either sign is enough: the loader's flag can be up before the engine has a pending scene,
    // and a pending scene counts without a loader.
    if (LoadingPanel* l = LoadingPanel::instance.get(); l && l->is_loading_start) return true;
    return engine.scenes().pending() != nullptr;
  }

  FrameTask dwell(std::string label) {
    phase = label;
    co_await frames(plan.dwell_frames);
    phase = "play";
  }

  // The order matters: each step needs the scene or button the step before it brought up. A failed
  // subtask simply returns here, hence the check before each stage that relies on it.
  FrameTask run() {
    co_await wait_for_scene("MainMenu", "start");
    if (failed()) co_return;
    co_await dwell("menu");
    if (plan.kind == PlayPlan::Kind::Menu) co_return;
    co_await erase_in_settings();
    if (failed()) co_return;
    co_await tap("Canvas/Play", "load", "LetterSelection");
    co_await wait_for_scene("LetterSelection", "load");
    if (failed()) co_return;
    co_await dwell("selection");
    co_await press_letter(plan.letter);
    co_await wait_for_scene("LetterPuzzles", "load");
    if (failed()) co_return;
    co_await letter_board();
    if (failed()) co_return;
    co_await tap("Canvas/Next", "load", "PicturePuzzles");
    co_await wait_for_scene("PicturePuzzles", "load");
    if (failed()) co_return;
    co_await picture_board();
  }

  FrameTask erase_in_settings() {
    co_await tap("Canvas/SettingsButton");
    // The button is looked for only once it is shown, as tap checks that an object exists but not
    // that it is visible.
    co_await wait_until([this] { return shown("Canvas/Settings/Erase"); }, 5, "the settings screen");
    co_await frames(30);  // the screen's opening settles
    co_await tap("Canvas/Settings/Erase");
    co_await pass_gate();
    // Here "erase" labels just the release frame; with no scene requested, tap then restores the
    // earlier phase.
    co_await tap("Canvas/EraseCheck/Erase", "erase");
    co_await tap("Canvas/Settings/Close");
    co_await frames(30);
  }

  // Answers the grown-ups' gate as a grown-up would.
  FrameTask pass_gate() {
    engine::Object* o = find("Canvas/Gate");
    Gate* gate = o ? o->get_component<Gate>() : nullptr;
    if (!gate || !o->active_in_hierarchy()) {
      fail("no grown-ups' gate to answer");
      co_return;
    }
    // Types the product digit by digit, most significant first: 7 and 8 give 56, so Key5, Key6 and
    // then Answer are pressed.
    for (char digit : std::to_string(gate->first * gate->second))
      co_await tap(std::string("Canvas/Gate/Keys/Key") + digit);
    co_await tap("Canvas/Gate/Keys/Answer");
  }

  // Pages the strip on until the letter's button is on the screen and
  // still, then presses it.
  FrameTask press_letter(int ordinal) {
    LetterButton* button = letter_button(engine.world(), ordinal);
    if (!button) {
      fail("no button for letter " + std::to_string(ordinal));
      co_return;
    }
    // Held as a reference and not a raw pointer, because frames pass while the strip moves and the
    // button may go away in between.
    const engine::ObjectRef b(&button->object());
    for (int page = 0; b.get() && !on_screen(*b.get()); ++page) {
      // The position is tested before each page, so after four presses of the arrow it gets one
      // last look before this gives up.
      if (page == kStripPages) {
        fail("the strip never brought letter " + std::to_string(ordinal) + " on screen");
        co_return;
      }
      co_await tap("Canvas/Prev");
      // A vanished button reads as a steady 0, so the wait still ends; the loop then stops and the
      // check after it reports the loss.
      auto x = [b] { return b.get() ? engine::Harness::centre_of(*b.get()).x : 0.0f; };
      StripSettling strip(x());
      // The first test runs in the same frame that built strip and so already counts as still; at
      // least four more frames must pass before it can succeed.
      co_await wait_until([&] { return strip.settled(x()); }, 3, "the strip to come to rest");
      if (failed()) co_return;
    }
    if (!b.get()) {
      fail("letter " + std::to_string(ordinal) + "'s button went away");
      co_return;
    }
    co_await tap(b.get()->path(), "load", "LetterPuzzles");
  }

  // Puzzle 1 (build the letter, then choose it) and puzzle 2 (the animal).
  FrameTask letter_board() {
    using Board = LetterBoard;
    if (!Board::instance.get()) {
      fail("no letter board");
      co_return;
    }
    // The instance is read afresh on each test, since a board can go away while the script waits.
    co_await wait_until([] { return Board::instance.get() && letter_pieces_ready(*Board::instance.get()); }, kOpening,
                        "the letter's pieces to arrive");
    if (failed()) co_return;
    co_await dwell("puzzle1");
    // The list is made once, before the first drag; drag_onto fails if a piece or place has gone
    // since.
    for (const Move& m : letter_piece_moves(*Board::instance.get())) {
      co_await drag_onto(m.piece, m.place);
      if (failed()) co_return;
    }
    co_await wait_until([this] { return shown("Canvas/NextStage"); }, kClose, "the next-stage button");
    co_await tap("Canvas/NextStage");
    if (failed()) co_return;

    // The letter choice: only the right candidate has a slot.
    co_await wait_until([] { return Board::instance.get() && choice_ready(*Board::instance.get()); }, kOpening,
                        "the candidate letters to arrive");
    if (failed()) co_return;
    if (std::vector<Move> right = choice_moves(*Board::instance.get()); !right.empty())
      co_await drag_onto(right.front().piece, right.front().place);
    if (failed()) co_return;

    // The animal, in the order its slots come up.
    if (!Board::instance.get() || !Board::instance.get()->crab_animal_hold.get()) {
      fail("the board has no animal crabs");
      co_return;
    }
    // Collected once and kept in this task's frame, so the wait below can refer to it while
    // suspended.
    const std::vector<engine::ObjectRef> pieces = animal_pieces(*Board::instance.get());
    // Two bounds added, 40 + 20 = 60 s: the choice has to close and the animal's opening has to
    // run before the pieces can be picked up.
    co_await wait_until([&pieces] { return animal_pieces_ready(pieces); }, kClose + kOpening,
                        "the animal's pieces to arrive");
    if (failed()) co_return;
    co_await dwell("puzzle2");
    // One round per piece, but the piece is chosen anew each time because slots appear as the play
    // goes on. No wait lies between rounds, so the next slot must already show once the release
    // frame has run.
    for (std::size_t round = 0; round < pieces.size(); ++round) {
      const Move next = next_animal_move(pieces);
      if (!next.piece.get()) {
        fail("no animal piece has its slot showing");
        co_return;
      }
      co_await drag_onto(next.piece, next.place);
    }
    co_await wait_until([this] { return shown("Canvas/Next"); }, kClose, "the final next button");
  }

  // Puzzle 3 (the crabs' pictures) and puzzle 4 (the pictures in the water).
  FrameTask picture_board() {
    using Board = PictureBoard;
    // A board that does not exist yet is simply waited for, within the same limit.
    co_await wait_until([] { return Board::instance.get() && crab_pictures_ready(*Board::instance.get()); }, kOpening,
                        "the crabs' pictures to arrive");
    if (failed()) co_return;
    co_await dwell("puzzle3");
    for (const Move& m : crab_picture_moves(*Board::instance.get())) {
      co_await drag_onto(m.piece, m.place);
      if (failed()) co_return;
    }
    co_await wait_until([this] { return shown("Canvas/NextStage"); }, kClose, "the button to puzzle 4");
    co_await tap("Canvas/NextStage");
    if (failed()) co_return;

    engine::Object* layer = Board::instance.get() ? water_pictures(*Board::instance.get()) : nullptr;
    if (!layer) {
      fail("the board has no pictures in the water");
      co_return;
    }
    // The raw pointer is good only until the next frame wait; the reference lets the condition
    // notice if the layer goes away.
    const engine::ObjectRef pictures(layer);
    // The layer exists while still hidden, so finding it is not enough: the pictures can be
    // dragged only once it is active.
    co_await wait_until([pictures] { return pictures.get() && pictures.get()->active_in_hierarchy(); }, kOpening,
                        "the water to move aside");
    if (failed()) co_return;
    co_await dwell("puzzle4");
    for (const Move& m : water_picture_moves(*pictures.get())) {
      co_await drag_onto(m.piece, m.place);
      if (failed()) co_return;
    }
    co_await wait_until([this] { return shown("Canvas/NextLetter"); }, kClose, "the next-letter button");
  }
};

ScriptedPlay::ScriptedPlay(engine::Engine& engine, PlayPlan plan, Milestone milestone)
    : state_(std::make_unique<State>(engine, plan, std::move(milestone))) {
  // Comes after State is built, because run() binds to its address. Tasks start lazily, so nothing
  // is played before the first before_frame.
  state_->script.emplace(state_->run());
}

// Defined here, where State is complete, as deleting it through the unique_ptr requires.
ScriptedPlay::~ScriptedPlay() = default;

void ScriptedPlay::before_frame() {
  // After a failure the script is not resumed again. A task that runs on without checking failed()
  // therefore gets no further than its next frame wait.
  if (!state_->failed()) state_->script->resume();
}

// True after success and failure alike; error() is empty only in the first case.
bool ScriptedPlay::done() const { return state_->failed() || state_->script->done(); }
const std::string& ScriptedPlay::error() const { return state_->error; }
const std::string& ScriptedPlay::phase() const { return state_->phase; }

}  // namespace game::autoplay
