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

class RateScript : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<RateScript>& t);

  // The store page of this app; built when the panel starts.
  std::string rateUsURL;
  std::int32_t currentStars = kDefaultStars;
  engine::Ref<engine::Button> SubmitBtn;

  static constexpr std::int32_t kDefaultStars = 5;
  // The store's details page; the app identifier follows the equals sign.
  static constexpr const char* kStoreLinkPrefix = "market://details?id=";
  static constexpr const char* kRatedKey = "rated";
  static constexpr const char* kFeedbackSubject = "Deficiencies in Lemon Drop Garden";
  static constexpr const char* kFeedbackBody = "Hello! Following is what I think can improve the game \n";

  void btnStarClicked(int star);
  void btnNotNow(engine::ObjectRef obj);
  void btnRate();
  void SendEmail();
  // The feedback mail link, to the address of the app settings.
  static std::string feedback_mail_link();
  // Link escaping with spaces as "%20" (mail programs show a "+" as it is).
  static std::string MyEscapeURL(const std::string& url);

  void start() override;
};

}  // namespace game
