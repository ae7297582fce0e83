/*
 * Responds to the buttons of a rating panel: choosing stars, closing, opening the store and
 * writing feedback. The store link is composed once in start and kept for button_rate, while the
 * mail link is put together at the moment send_email needs it. Both draw on app_settings for the
 * part that differs between apps.
 */
#include "game/screens/rating_panel.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/links.h"
#include "game/audio/sound_manager.h"
#include "game/screens/game_settings.h"
#include "game/state/preference_keys.h"

namespace game {

void RatingPanel::describe(engine::TypeBuilder<RatingPanel>& t) {
  t.field("rateUsURL", &RatingPanel::rate_us_url)
      .field("currentStars", &RatingPanel::current_stars)
      .field("SubmitBtn", &RatingPanel::submit_button);
  t.operation("btnStarClicked", &RatingPanel::button_star_clicked)
      .operation("btnNotNow", &RatingPanel::button_not_now)
      .operation("btnRate", &RatingPanel::button_rate)
      .operation("SendEmail", &RatingPanel::send_email);
}

void RatingPanel::start() {
  // Runs after the fields have their defaults, so an authored link or star count is overwritten
  // here.
  rate_us_url = std::string(kStoreLinkPrefix) + app_settings().app_id;
  current_stars = kDefaultStars;
}

void RatingPanel::button_star_clicked(int star) {
  engine::Button* submit = submit_button.get();
  // The star count changes only together with the submit button, so a missing button leaves both
  // untouched.
  if (!submit) return;
  submit->set_interactable(true);
  current_stars = star;
}

void RatingPanel::button_not_now(engine::ObjectRef obj) {
  play_click();
  if (engine::Object* panel = obj.get()) panel->set_active(false);
}

void RatingPanel::button_rate() {
  engine::Engine* e = engine::Engine::current();
  // The engine provides both the link opener and the preferences, so without one the panel is not
  // marked as rated.
  if (!e) return;
  e->links().open(rate_us_url);
  // Written whatever became of the link: the store's answer never comes back.
  e->prefs().set_int(PreferenceKeys::kRated, 1);
}

void RatingPanel::send_email() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  e->links().open(feedback_mail_link());
}

std::string RatingPanel::feedback_mail_link() {
  // Subject and body are escaped separately, before joining, so that the "?", "&" and "=" of the
  // link itself stay intact.
  const std::string subject = escape_url(kFeedbackSubject);
  const std::string body = escape_url(kFeedbackBody);
  // The address is escaped too: one holding "&", "?" or "#" would cut the link short.
  return "mailto:" + engine::escape_mail_address(app_settings().feedback_address) + "?subject=" + subject +
         "&body=" + body;
}

std::string RatingPanel::escape_url(const std::string& url) {
  // A "+" of the text itself is already "%2B" here, so only spaces change.
  std::string escaped = engine::escape_url(url);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    // Turns "a+b" into "a%20b"; every other character is copied unchanged.
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace game
