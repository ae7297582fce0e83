/*
 * Builds a small game around the letter selection screen and gives tests short queries against it.
 * The constructor registers five scenes; open() loads the selection scene, which runs build() and
 * fills the world from the layout. Queries then look objects up by the paths build() gave them, or
 * reach the channels through the shared SoundManager instance, so they need open() first. Input
 * and time go through the harness, which drives the same engine object.
 */
#pragma once
// The five scenes of the build, with the letter selection screen at index 2
// built in code: the game state, the sound manager with its own and voice
// channels, the scene loader with its panel, the screen's voice clips and
// back button, and one letter button per ordinal asked for.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/media/audio_channel.h"
#include "engine/media/audio_clip.h"
#include "engine/scene/scene_list.h"
#include "engine/ui/button.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/components.h"
#include "game/screens/letter_button.h"
#include "game/screens/letter_selection.h"
#include "game/screens/loading_panel.h"
#include "game/state/game_state.h"

namespace game::testing {

// Scene indices follow the order of registration in the constructor: Startup is 0, Menu 1,
// Selection 2, Puzzles12 3 and Puzzles34 4. Moving a registration there means changing this number
// too.
constexpr int kSelectionScene = 2;

// Hands the store a clip whose length is a plain number, so tests decide the timing themselves.
// The id is set separately from the ".wav" name, because asset references look the clip up by id.
// The store is a shared instance, so clips are not tied to one SelectionScreen.
inline void add_clip(const std::string& id, double length) {
  auto c = std::make_unique<engine::AudioClip>(id + ".wav", length);
  c->set_id(id);
  engine::AssetStore::instance().add(std::move(c));
}

struct SelectionLayout {
  std::vector<int> letters{1};  // one button per ordinal, named "Letter<ordinal>"
  int marks_per_letter = 4;
  // A number outside 1..marks_per_letter matches no mark in build() and has no effect.
  std::vector<int> marks_shown_as_authored;  // mark numbers (1..4) left visible on every letter
  std::string english = "voice/select_en";
  std::string arabic = "voice/select_ar";
};

// One engine per use, so saved progress and the run state start empty.
class SelectionScreen {
 public:
  explicit SelectionScreen(SelectionLayout layout = {}) : h(engine), layout_(std::move(layout)) {
    register_game_types();  // scheduled calls find their operation by name
    add_clip("sfx/click", 0.1);
    add_clip("sfx/select", 0.2);
    for (const char* name : {"Startup", "Menu"}) engine.scenes().add_code_scene(name, [](engine::World&) {});
    // The lambda keeps this and reads layout_ when the scene is loaded, not now, so the fixture
    // must stay at the same address for as long as its engine can load scenes.
    engine.scenes().add_code_scene("Selection", [this](engine::World& w) { build(w); });
    for (const char* name : {"Puzzles12", "Puzzles34"}) engine.scenes().add_code_scene(name, [](engine::World&) {});
  }

  // Opens the screen; saved values written before this light its marks.
  void open() {
    // The frame after the load lets the new components start, so queries made after open() see a
    // running screen.
    engine.scenes().load(kSelectionScene);
    h.frames(1);
  }

  engine::Object* letter(int ordinal) { return h.find("Canvas/Strip/Letter" + std::to_string(ordinal)); }
  // False means either that the mark is hidden or that no such letter or mark exists; a mistyped
  // ordinal therefore looks like a hidden mark.
  bool mark_shown(int ordinal, int mark) {
    engine::Object* m = h.find("Canvas/Strip/Letter" + std::to_string(ordinal) + "/Mark" + std::to_string(mark));
    return m && m->active_self();
  }
  engine::AudioChannel* own_channel() { return SoundManager::instance.get()->own_channel(); }
  engine::AudioChannel* voice_channel() { return SoundManager::instance.get()->letter_name_source.get(); }
  // Gives an empty string once the channel has stopped, even if it still holds its last clip.
  // Tests that care about the last clip regardless of playback read clip_ref() directly.
  std::string voice_clip() {
    engine::AudioChannel* v = voice_channel();
    return v && v->is_playing() ? v->clip_ref().id() : std::string{};
  }
  bool panel_shown() {
    engine::Object* p = h.find("Canvas/LoadingPanel");
    return p && p->active_self();
  }
  // Frames until the active scene changes (at most `limit`); the new index.
  int wait_for_scene_change(int limit = 180) {
    int from = engine.scenes().active_index();
    for (int i = 0; i < limit && engine.scenes().active_index() == from; ++i) h.frames(1);
    return engine.scenes().active_index();
  }

  // Must stay declared before h: members are constructed in this order and destroyed in reverse,
  // so the harness never outlives the engine it was given.
  engine::Engine engine;
  engine::Harness h;

 private:
  static engine::Object* rect(engine::World& w, const std::string& name, engine::Object* parent, engine::Vec2 pos,
                              engine::Vec2 size) {
    engine::Object* o = w.create_object(name, parent);
    o->add_rect();
    o->set_anchored_position(pos);
    o->set_size_delta(size);
    return o;
  }

  void build(engine::World& w) {
    w.create_object("GameManager")->add_component<GameState>();
    engine::Object* sound = w.create_object("SoundManager");
    sound->add_component<engine::AudioChannel>();
    auto* manager = sound->add_component<SoundManager>();
    manager->button_click_sound = engine::AssetRef<engine::AudioClip>("sfx/click");
    manager->play_selection_sound = engine::AssetRef<engine::AudioClip>("sfx/select");
    // The voice channel sits on a child of the sound manager's object, so it stays with the
    // manager when scenes change.
    manager->letter_name_source = w.create_object("Voice", sound)->add_component<engine::AudioChannel>();

    engine::Object* cam = w.create_object("Camera");
    cam->set_tag("MainCamera");
    cam->add_component<engine::Camera>();
    engine::Object* canvas = w.create_object("Canvas");
    canvas->add_rect();
    canvas->add_component<engine::Canvas>();

    auto* screen = canvas->add_component<LetterSelection>();
    screen->play_english = engine::AssetRef<engine::AudioClip>(layout_.english);
    screen->play_arabic = engine::AssetRef<engine::AudioClip>(layout_.arabic);
    engine::Object* back = rect(w, "Back", canvas, {-850, 450}, {100, 100});
    back->add_component<engine::Image>();
    // The handler holds a reference it can query instead of a raw pointer, and does nothing when
    // get() gives null.
    engine::Ref<LetterSelection> s(screen);
    back->add_component<engine::Button>()->add_click_handler([s] {
      if (LetterSelection* sc = s.get()) sc->main_menu();
    });

    engine::Object* strip = rect(w, "Strip", canvas, {0, 0}, {1800, 300});
    float x = -800;
    for (int ordinal : layout_.letters) {
      engine::Object* b = rect(w, "Letter" + std::to_string(ordinal), strip, {x, 0}, {150, 150});
      x += 200;
      b->add_component<engine::Image>();
      auto* button = b->add_component<engine::Button>();
      auto* click = b->add_component<LetterButton>();
      click->my_button = button;
      click->letter_number = ordinal;
      for (int m = 1; m <= layout_.marks_per_letter; ++m) {
        // With four marks the x offsets are -45, -15, 15 and 45, a row centred on the letter.
        // Another marks_per_letter keeps the first offset and so shifts the row off centre.
        engine::Object* mark =
            rect(w, "Mark" + std::to_string(m), b, {static_cast<float>(m) * 30.0f - 75, -60}, {20, 20});
        bool authored_visible = false;
        for (int v : layout_.marks_shown_as_authored) authored_visible |= v == m;
        mark->set_active(authored_visible);
        // Filled in mark order, so entry m - 1 belongs to Mark m.
        click->dot_transform.emplace_back(mark);
      }
    }

    engine::Object* panel = rect(w, "LoadingPanel", canvas, {0, 0}, {1920, 1080});
    engine::Object* bar = rect(w, "Bar", panel, {0, 0}, {800, 40});
    engine::Object* percent = rect(w, "Percent", panel, {0, 60}, {200, 50});
    // The loader lives beside the panel, not on it, so hiding the panel does not switch off the
    // component that has to show it again.
    auto* loader = w.create_object("Loader", canvas)->add_component<LoadingPanel>();
    loader->loading_bar = bar->add_component<engine::Image>();
    loader->text = percent->add_component<engine::Text>();
    loader->loading_panel = panel;
    panel->set_active(false);
  }

  SelectionLayout layout_;
};

}  // namespace game::testing
