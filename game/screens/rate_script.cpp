/*
 * Handles the clicks of a rating panel and builds the links it opens. The start method composes
 * the store link that btnRate opens later, so it has to run first. SendEmail needs no such
 * preparation, because feedback_mail_link assembles its link anew at each call.
 */
#include "game/screens/rate_script.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/platform/links.h"
#include "game/audio/sound_manager.h"
#include "game/screens/game_settings.h"

namespace game {

void RateScript::describe(engine::TypeBuilder<RateScript>& t) {
  t.field("rateUsURL", &RateScript::rateUsURL)
      .field("currentStars", &RateScript::currentStars)
      .field("SubmitBtn", &RateScript::SubmitBtn);
  t.operation("btnStarClicked", &RateScript::btnStarClicked)
      .operation("btnNotNow", &RateScript::btnNotNow)
      .operation("btnRate", &RateScript::btnRate)
      .operation("SendEmail", &RateScript::SendEmail);
}

void RateScript::start() {
  // Replaces any link or star count set earlier through the described fields.
  rateUsURL = std::string(kStoreLinkPrefix) + app_settings().app_id;
  currentStars = kDefaultStars;
}

void RateScript::btnStarClicked(int star) {
  engine::Button* submit = SubmitBtn.get();
  // Without a submit button the whole click is dropped and the star count stays as it was.
  if (!submit) return;
  submit->set_interactable(true);
  currentStars = star;
}

void RateScript::btnNotNow(engine::ObjectRef obj) {
  play_click();
  // The panel to hide is passed in by the caller; a null one leaves just the click.
  if (engine::Object* panel = obj.get()) panel->set_active(false);
}

void RateScript::btnRate() {
  engine::Engine* e = engine::Engine::current();
  // Without a running engine nothing is opened and the rated key is not written either.
  if (!e) return;
  e->links().open(rateUsURL);
  // Written whatever became of the link: the store's answer never comes back.
  e->prefs().set_int(kRatedKey, 1);
}

void RateScript::SendEmail() {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  e->links().open(feedback_mail_link());
}

std::string RateScript::feedback_mail_link() {
  const std::string subject = MyEscapeURL(kFeedbackSubject);
  const std::string body = MyEscapeURL(kFeedbackBody);
  // The address is escaped too: one holding "&", "?" or "#" would cut the link short.
  return "mailto:" + engine::escape_mail_address(app_settings().feedback_address) + "?subject=" + subject +
         "&body=" + body;
}

std::string RateScript::MyEscapeURL(const std::string& url) {
  // A "+" of the text itself is already "%2B" here, so only spaces change.
  std::string escaped = engine::escape_url(url);
  std::string out;
  // This is just a starting size, as each replaced "+" makes the text two characters longer:
  // "a+b%2Bc" becomes "a%20b%2Bc".
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace game
