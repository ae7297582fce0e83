#pragma once
// The rating panel: star buttons that make the submit button usable, the
// store page of this app (remembered once opened), a pre-filled feedback
// mail, and closing the panel.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RatingPanel : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RatingPanel>& t);

  // The store page of this app; built when the panel starts.
  std::string rate_us_url;
  std::int32_t current_stars = kDefaultStars;
  engine::Ref<engine::Button> submit_button;

  static constexpr std::int32_t kDefaultStars = 5;
  // The store's details page; the app identifier follows the equals sign.
  static constexpr const char* kStoreLinkPrefix = "market://details?id=";
  static constexpr const char* kFeedbackSubject = "Deficiencies in Lemon Drop Garden";
  static constexpr const char* kFeedbackBody = "Hello! Following is what I think can improve the game \n";

  void button_star_clicked(int star);
  void button_not_now(engine::ObjectRef obj);
  void button_rate();
  void send_email();
  // The feedback mail link, to the address of the app settings.
  static std::string feedback_mail_link();
  // Link escaping with spaces as "%20" (mail programs show a "+" as it is).
  static std::string escape_url(const std::string& url);

  void start() override;
};

}  // namespace game
