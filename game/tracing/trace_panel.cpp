/*
 * Runs a letter's tracing session, one form at a time. Opening resets the panel, lists the forms
 * the letter takes and gathers their asset files; update then polls until those are ready and the
 * first form is shown. Each finished form calls back into the panel, which saves it, celebrates
 * and sets a timer for the next form or for the end of the celebration. Closing returns all
 * session state to empty, and opening relies on that.
 */
#include "game/tracing/trace_panel.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/memory_files.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "game/audio/sound_manager.h"
#include "game/state/game_state.h"
#include "game/tracing/letter_trace.h"
#include "game/tracing/trace_progress.h"

namespace game {

void TracePanel::describe(engine::TypeBuilder<TracePanel>& t) {
  t.field("formHolder", &TracePanel::form_holder)
      .field("celebration", &TracePanel::celebration)
      .field("LatterName", &TracePanel::letter_names)
      .field("nextFormDelay", &TracePanel::next_form_delay)
      .field("letter", &TracePanel::letter)
      .field("form", &TracePanel::form)
      .field("forms", &TracePanel::forms)
      .operation("Open", &TracePanel::open)
      .operation("OpenLetter", &TracePanel::open_letter)
      .operation("Close", &TracePanel::close)
      .operation("NextForm", &TracePanel::next_form)
      .operation("HideCelebration", &TracePanel::hide_celebration);
}

// The isolated form stands for the whole letter: without it the panel does not open, whatever
// other forms exist.
bool TracePanel::has_tracing(int ordinal) { return ordinal > 0 && can_trace(ordinal, "isolated"); }

void TracePanel::open() {
  GameState* state = GameState::instance.get();
  if (!state) return;
  open_letter(state->selected_letter);
}

void TracePanel::open_letter(int ordinal) {
  if (!has_tracing(ordinal)) return;
  // Must come before the new state is set: it empties the forms and files, zeroes the letter and
  // deactivates the object, which is why the object is activated again below.
  close();
  letter = ordinal;
  for (const std::string& f : trace_forms())
    if (can_trace(ordinal, f)) forms.push_back(f);
  object().set_active(true);
  for (const std::string& f : forms)
    if (const engine::Template* t = engine::Resources::load_template(trace_template_path(ordinal, f)))
      for (std::string& file : engine::template_asset_files(*t))
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(std::move(file));
  waiting_ = true;
  // Only this first call asks for a fetch; update repeats the query without one. If everything is
  // already held, the first form appears within this call.
  wait_for_files(true);
}

void TracePanel::update() {
  if (waiting_) wait_for_files(false);
}

// A form built before its pictures are held would draw without them for good.
void TracePanel::wait_for_files(bool fetch) {
  switch (engine::files_availability(files_, fetch)) {
    case engine::FileAvailability::Ready:
      waiting_ = false;
      files_.clear();
      show_form(0);
      break;
    case engine::FileAvailability::Coming:
      // waiting_ stays true, so the next update asks again.
      break;
    case engine::FileAvailability::Unavailable:
      close();
      break;
  }
}

void TracePanel::close() {
  // A timer left running could otherwise advance a letter opened later before its first form is
  // traced.
  cancel_invoke("NextForm");
  hide_celebration();
  if (engine::Object* o = current_.get()) world().destroy(o);
  current_ = {};
  waiting_ = false;
  files_.clear();
  letter = 0;
  form.clear();
  forms.clear();
  form_index_ = 0;
  object().set_active(false);
}

void TracePanel::next_form() {
  hide_celebration();
  // Adding 1 rather than subtracting from the size keeps the unsigned comparison right when forms
  // is empty.
  if (form_index_ + 1 < forms.size()) show_form(form_index_ + 1);
}

void TracePanel::show_form(std::size_t index) {
  if (engine::Object* o = current_.get()) world().destroy(o);
  current_ = {};
  engine::Object* holder = form_holder.get();
  if (!holder || index >= forms.size()) return;
  form_index_ = index;
  // form and letter together make the key saved on completion, so both must match the form on
  // show.
  form = forms[index];
  engine::Object* made = engine::Resources::instantiate(trace_template_path(letter, form), holder);
  if (!made) return;
  current_ = made->ref();
  if (auto* trace = made->get_component<LetterTrace>()) {
    // The callback holds a reference it checks on each call, not a bare `this`, so it does nothing
    // once the panel is gone.
    engine::Ref<TracePanel> self(this);
    trace->on_complete = [self] {
      if (TracePanel* panel = self.get()) panel->form_traced();
    };
  }
}

void TracePanel::form_traced() {
  if (engine::Engine* e = engine::Engine::current()) e->prefs().set_int(trace_key(form, letter), 1);
  if (engine::Object* burst = celebration.get()) burst->set_active(true);
  // Letters count from 1 and the names from 0: letter 7 uses index 6. A letter without a name just
  // plays no sound.
  const int index = letter - 1;
  if (SoundManager* sound = SoundManager::instance.get();
      sound && index >= 0 && index < static_cast<int>(letter_names.size()))
    sound->play_letter_start_sound(letter_names[index]);
  // After the last form only the celebration is hidden; the finished form stays until the panel
  // closes or opens another letter.
  if (form_index_ + 1 < forms.size())
    invoke("NextForm", next_form_delay);
  else
    invoke("HideCelebration", next_form_delay);
}

void TracePanel::hide_celebration() {
  if (engine::Object* burst = celebration.get()) burst->set_active(false);
}

void TraceButton::describe(engine::TypeBuilder<TraceButton>&) {}

void TraceButton::on_enable() {
  GameState* state = GameState::instance.get();
  // Checked on each enable against the letter selected at that moment; the button only ever hides
  // itself here, so showing it again is up to the caller.
  if (!state || !TracePanel::has_tracing(state->selected_letter)) object().set_active(false);
}

}  // namespace game
