#pragma once
// The tracing activity over a puzzle scene: opened for a letter, it shows the
// letter's isolated form to trace, then each positional form in turn (each in
// a word where it has one). A form traced to its end is saved under its own
// key, with a burst and the letter's name; closing the panel mid-form saves
// nothing for that form. A letter without tracing content opens nothing.
// Where a letter's pictures are fetched when first wanted (the browser), the
// panel opens at once and shows the first form when they have come; if they
// cannot come, it closes.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/media/audio_clip.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class TracePanel : public engine::Component {
 public:
  using Clip = engine::AssetRef<engine::AudioClip>;

  static void describe(engine::TypeBuilder<TracePanel>& t);

  engine::ObjectRef form_holder;  // where the form's template goes
  engine::ObjectRef celebration;
  std::vector<Clip> letter_names;  // by ordinal - 1
  float next_form_delay = 2.5f;    // seconds of celebration before the next form

  // For scripts: the letter being traced (0: closed), its form, and the forms it has.
  int letter = 0;
  std::string form;
  std::vector<std::string> forms;

  // Whether a letter has tracing content (its isolated form can be traced).
  static bool has_tracing(int ordinal);

  void open();  // the selected letter
  void open_letter(int ordinal);
  void close();
  void next_form();
  void update() override;

 private:
  void wait_for_files(bool fetch);
  void show_form(std::size_t index);
  void form_traced();
  void hide_celebration();

  std::size_t form_index_ = 0;
  engine::ObjectRef current_;
  std::vector<std::string> files_;  // what the letter's forms draw, while they are on their way
  bool waiting_ = false;
};

// On a "trace it" button: hides it when the selected letter has nothing to trace.
class TraceButton : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<TraceButton>& t);
  void on_enable() override;
};

}  // namespace game
