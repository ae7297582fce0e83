// The rating panel: stars unlock submit, the store page is opened and
// remembered, the feedback mail is escaped with spaces as %20, and closing
// hides the panel with a click.
#include "game/screens/rating_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/links.h"
#include "engine/ui/button.h"
#include "engine/ui/click_binding.h"
#include "tests/game/screens/screens_rig.h"

namespace game {
namespace {

using screens_testing::ScreensRig;

// Drives a RatingPanel built into scene 1 of a headless engine and checks what its actions leave
// behind. Star clicks reach the panel through click bindings and change its count and the submit
// button, while the rate and mail actions are called directly. Results are read back from the
// recorded links, the "rated" preference, the click count and the active flag. The expected store
// id and mail address come from application settings shared by the whole process, which each rig
// sets when built and resets when destroyed.
const std::string kStorePage = "market://details?id=garden.lemondrop.alphabet.test";
// The body text ends in a space and a newline, hence the closing %20%0A.
const std::string kFeedbackMail =
    "mailto:help@test.lemondrop.example"
    "?subject=Deficiencies%20in%20Lemon%20Drop%20Garden"
    "&body=Hello%21%20Following%20is%20what%20I%20think%20can%20improve%20the%20game%20%0A";

// The panel in the menu scene: three star buttons bound to button_star_clicked
// with their number, a submit button that is not yet interactable, a close button.
struct RateRig : ScreensRig {
  // The base constructor registers scenes whose builders look at `extra` when they load, so slot 1
  // must be filled before open(1). boot() runs first because scene 0 brings the sound manager
  // whose channel the click counts are read from.
  RateRig() {
    extra[1] = [](engine::World& w) {
      engine::Object* panel = w.create_object("RatePanel");
      auto* rate = panel->add_component<RatingPanel>();
      rate->current_stars = 2;  // whatever the scene says, the panel starts at five
      auto* submit = w.create_object("Submit", panel)->add_component<engine::Button>();
      submit->interactable = false;
      rate->submit_button = submit;
      for (int star = 1; star <= 3; ++star) {
        auto* b = w.create_object("Star" + std::to_string(star), panel)->add_component<engine::Button>();
        // Component and operation are strings that differ from the C++ names, so the compiler
        // cannot catch a mismatch with RatingPanel.
        engine::ClickBinding binding;
        binding.target = panel;
        binding.component = "RateScript";
        binding.operation = "btnStarClicked";
        binding.argument = star;
        b->on_click.push_back(binding);
      }
    };
    boot();
    open(1);
  }
  RatingPanel* rate() { return component<RatingPanel>("RatePanel"); }
  engine::Button* button(const std::string& name) { return component<engine::Button>("RatePanel/" + name); }
};

TEST(RatePanel, StartsWithFiveStarsAndTheStorePageOfThisApp) {
  RateRig rig;
  EXPECT_EQ(rig.rate()->current_stars, 5);
  EXPECT_EQ(rig.rate()->rate_us_url, kStorePage);
  EXPECT_FALSE(rig.button("Submit")->interactable);
}

TEST(RatePanel, AStarMakesSubmitInteractableAndRemembersTheCount) {
  for (int star : {1, 2, 3}) {
    SCOPED_TRACE(star);
    // A new rig for each star puts submit back to disabled; with a shared one, the second and
    // third passes would succeed on the first click's result.
    RateRig rig;
    rig.button("Star" + std::to_string(star))->click();
    EXPECT_TRUE(rig.button("Submit")->interactable);
    EXPECT_EQ(rig.rate()->current_stars, star);
  }
}

TEST(RatePanel, WithoutItsSubmitButtonAStarChangesNothing) {
  RateRig rig;
  // Clears the panel's reference but leaves the button in the scene, so its state can still be
  // checked. The count staying at 5 shows that a star is not stored without a submit button.
  rig.rate()->submit_button = {};
  rig.button("Star3")->click();
  EXPECT_EQ(rig.rate()->current_stars, 5);
  EXPECT_FALSE(rig.button("Submit")->interactable);
}

TEST(RatePanel, RatingOpensTheStorePageAndWritesRatedEachTime) {
  RateRig rig;
  // Starting from 0 means the 1 read below must come from button_rate().
  rig.prefs().set_int("rated", 0);
  const int clicks = rig.clicks();
  rig.rate()->button_rate();
  EXPECT_EQ(rig.prefs().get_int("rated"), 1);
  // The star count does not change the page.
  rig.button("Star3")->click();
  rig.prefs().set_int("rated", 7);  // so the second write shows
  rig.rate()->button_rate();
  EXPECT_EQ(rig.prefs().get_int("rated"), 1);
  EXPECT_EQ(rig.opened_links(), (std::vector<std::string>{kStorePage, kStorePage}));
  EXPECT_EQ(rig.clicks(), clicks);  // no click sound
}

TEST(RatePanel, RatedIsWrittenEvenWhenTheLinkIsRefused) {
  RateRig rig;
  // A file link does not reach the recorded list, yet "rated" becomes 1, so the write does not
  // depend on the link being opened.
  rig.rate()->rate_us_url = "file:///etc/passwd";
  rig.rate()->button_rate();
  EXPECT_TRUE(rig.opened_links().empty());
  EXPECT_EQ(rig.prefs().get_int("rated"), 1);
}

TEST(RatePanel, FeedbackMailIsEscapedWithSpacesAsPercentTwenty) {
  RateRig rig;
  const int clicks = rig.clicks();
  rig.rate()->send_email();
  ASSERT_EQ(rig.opened_links(), (std::vector<std::string>{kFeedbackMail}));
  const std::string& link = rig.opened_links()[0];
  EXPECT_EQ(link.find('+'), std::string::npos);
  EXPECT_EQ(link.find(' '), std::string::npos);
  EXPECT_EQ(link.substr(link.size() - 6), "%20%0A");  // the body's last space and its newline
  EXPECT_EQ(rig.clicks(), clicks);
}

TEST(RatePanel, FeedbackAddressComesFromTheSettings) {
  RateRig rig;
  // Settings are replaced as a whole, so the test changes a copy of the usual ones. The panel has
  // already started by then, which shows that the address is read when the mail is sent.
  engine::AppSettings settings = screens_testing::test_settings();
  settings.feedback_address = "someone.else@lemondrop.example";
  set_app_settings(settings);
  rig.rate()->send_email();
  ASSERT_EQ(rig.opened_links().size(), 1u);
  // With a start position of 0, rfind can match at the front only, which makes this a prefix
  // check.
  EXPECT_EQ(rig.opened_links()[0].rfind("mailto:someone.else@lemondrop.example?subject=", 0), 0u);
}

TEST(RatePanel, AnAddressWithLinkSyntaxInItStaysOneAddress) {
  RateRig rig;
  engine::AppSettings settings = screens_testing::test_settings();
  settings.feedback_address = "a&b?c#d+e@lemondrop.example";
  set_app_settings(settings);
  rig.rate()->send_email();
  ASSERT_EQ(rig.opened_links().size(), 1u);
  // In the address & becomes %26, ? becomes %3F, # becomes %23 and + becomes %2B, while @ stays as
  // it is. The first bare ? is therefore the one that starts the subject.
  EXPECT_EQ(rig.opened_links()[0].rfind("mailto:a%26b%3Fc%23d%2Be@lemondrop.example?subject=Deficiencies%20in", 0), 0u)
      << rig.opened_links()[0];
}

TEST(RatePanel, EscapingTurnsEverySpaceIntoPercentTwenty) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"a b", "a%20b"},
      {"two  spaces ", "two%20%20spaces%20"},
      {"1+1=2", "1%2B1%3D2"},  // a plus of the text stays a plus
      {"line\nbreak", "line%0Abreak"},
      {"safe-_.~AZaz09", "safe-_.~AZaz09"},
      {"&?#%", "%26%3F%23%25"},
      {"\xD8\xA8 \xD8\xA7", "%D8%A8%20%D8%A7"},  // Arabic letters, as UTF-8
  };
  // Escaping works byte by byte: the two-byte letter D8 A8 comes out as %D8%A8.
  for (const Case& c : cases) EXPECT_EQ(RatingPanel::escape_url(c.text), c.escaped) << c.text;
}

TEST(RatePanel, NotNowHidesTheGivenObjectWithAClick) {
  RateRig rig;
  engine::Object* panel = rig.world().find_by_path("RatePanel");
  const int clicks = rig.clicks();
  rig.rate()->button_not_now(panel);
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(rig.clicks(), clicks + 1);
  EXPECT_EQ(rig.clip_on("SoundManager"), "sfx/click");
  // Nothing given: only the click.
  rig.rate()->button_not_now({});
  // The count is still measured from the start of the test, so 2 means one click per call, with or
  // without an object.
  EXPECT_EQ(rig.clicks(), clicks + 2);
}

TEST(RatePanel, NotNowBoundInTheSceneClosesThePanel) {
  RateRig rig;
  engine::Object* panel = rig.world().find_by_path("RatePanel");
  auto* close = rig.world().create_object("Close")->add_component<engine::Button>();
  engine::ClickBinding binding;
  binding.target = panel;
  binding.component = "RateScript";
  binding.operation = "btnNotNow";
  // The object to hide travels as the argument, separate from the target that receives the call;
  // here both are the panel.
  binding.argument = engine::ObjectRef(panel);
  close->on_click.push_back(binding);
  close->click();
  EXPECT_FALSE(panel->active_self());
}

}  // namespace
}  // namespace game
