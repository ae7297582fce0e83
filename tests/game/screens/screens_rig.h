#pragma once
// A headless engine with the start-up scene's managers and five code scenes
// in the game's build order, for the start-up, loader, menu and rating
// tests. Each scene gets its own loader; a test adds what it needs to a
// scene through the `extra` builders before loading it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/headless_audio.h"
#include "engine/platform/app_identity.h"
#include "engine/platform/links.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/components.h"
#include "game/screens/game_settings.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"
#include "tests/game/audio/sound_fixture.h"
#include "tests/support/headless_audio.h"

namespace game::screens_testing {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr double kClickLength = 0.2;

inline engine::AppSettings test_settings() {
  engine::AppSettings s;
  s.app_id = "garden.lemondrop.alphabet.test";
  s.links = {{kOpenUrlLink, "https://test.lemondrop.example/privacy"},
             {kFollowUsLink, "https://test.lemondrop.example/follow"}};
  s.feedback_address = "help@test.lemondrop.example";
  return s;
}

// The loader with its panel (hidden, as authored), bar and percentage.
inline LoadingPanel* build_loader(engine::World& w, float authored_fill = 0.25f) {
  engine::Object* canvas = w.create_object("LoaderCanvas");
  canvas->add_rect();
  engine::Object* panel = w.create_object("LoadingPanel", canvas);
  panel->add_rect();
  panel->set_active(false);
  auto* bar = w.create_object("Bar", panel)->add_component<engine::Image>();
  bar->fill_method = engine::FillMethod::Horizontal;
  bar->fill_amount = authored_fill;
  auto* label = w.create_object("Percent", panel)->add_component<engine::Text>();
  label->text = "authored";
  auto* loader = w.create_object("Loader")->add_component<LoadingPanel>();
  loader->loading_bar = bar;
  loader->text = label;
  loader->loading_panel = panel;
  return loader;
}

class ScreensRig {
 public:
  using Builder = std::function<void(engine::World&)>;
  static constexpr std::array<const char*, 5> kNames = {"Startup", "Menu", "Selection", "Puzzles12", "Puzzles34"};

  explicit ScreensRig(const std::string& startup_name = "Startup")
      : engine_(test_support::headless_audio_options(&backend_)), h_(engine_) {
    register_game_types();
    set_app_settings(test_settings());
    for (const char* id : {"sfx/own_start", "sfx/click", "sfx/crab_in", "sfx/crab_out", "sfx/pick", "sfx/wrong",
                           "voice/great", "voice/match", "voice/build", "sfx/select", "sfx/swipe"})
      game::testing::add_clip(id, kClickLength);
    for (const char* id : {"loop/bubble", "loop/sea", "loop/ingame"}) game::testing::add_clip(id, 30.0);
    for (int i = 0; i < 5; ++i) {
      const std::string name = i == 0 ? startup_name : kNames[i];
      engine_.scenes().add_code_scene(name, [this, i](engine::World& w) {
        if (i == 0) {
          game::testing::build_game_state(w);
          game::testing::build_sound_manager(w);
        }
        w.create_object(std::string("In") + kNames[i]);
        build_loader(w);
        if (extra[i]) extra[i](w);
      });
    }
  }
  ~ScreensRig() { reset_app_settings(); }
  ScreensRig(const ScreensRig&) = delete;
  ScreensRig& operator=(const ScreensRig&) = delete;

  engine::Engine& engine() { return engine_; }
  engine::Harness& h() { return h_; }
  engine::World& world() { return engine_.world(); }
  engine::SceneList& scenes() { return engine_.scenes(); }
  engine::Preferences& prefs() { return engine_.prefs(); }

  // Loads scene 0 and runs its first frame; the managers are then live.
  void boot() {
    scenes().load(0);
    engine_.step();
  }
  // Loads the scene directly and runs its first frame (starts included).
  void open(int index) {
    scenes().load(index);
    engine_.step();
  }

  LoadingPanel* loader() { return LoadingPanel::instance.get(); }
  engine::Object* panel() { return world().find_by_path("LoaderCanvas/LoadingPanel"); }
  engine::Image* bar() { return component<engine::Image>("LoaderCanvas/LoadingPanel/Bar"); }
  engine::Text* percent() { return component<engine::Text>("LoaderCanvas/LoadingPanel/Percent"); }

  template <class T>
  T* component(const std::string& path) {
    engine::Object* o = world().find_by_path(path);
    return o ? o->get_component<T>() : nullptr;
  }

  const std::vector<std::string>& opened_links() {
    return dynamic_cast<engine::RecordingLinkOpener&>(engine_.links()).opened();
  }

  // How often a channel was started on the backend (0 before it ever played).
  int starts(const std::string& path) {
    auto* ch = component<engine::AudioChannel>(path);
    if (!ch) return -1;
    const engine::HeadlessAudio::Channel* b = backend_->channel(ch->backend_channel());
    return b ? b->starts : 0;
  }
  // Clicks are the only sound these screens play on the effects channel.
  int clicks() { return starts("SoundManager"); }
  std::string clip_on(const std::string& path) {
    auto* ch = component<engine::AudioChannel>(path);
    return ch ? ch->clip_ref().id() : "<no channel>";
  }

  std::array<Builder, 5> extra;

 private:
  engine::HeadlessAudio* backend_ = nullptr;
  engine::Engine engine_;
  engine::Harness h_;
};

}  // namespace game::screens_testing
