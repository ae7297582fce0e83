// The app settings the screens read: the shipped file, the optional
// feedback address, and the accessor the app sets at start-up.
#include "game/screens/game_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/app_identity.h"
#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "game/screens/rating_panel.h"

namespace game {
namespace {

// Loads the shipped settings and small hand-written files, then reads the settings back through
// the accessor after setting, replacing and resetting them. What set_app_settings stores is shared
// by the whole process, so a test that sets it has to reset it before it ends, or a later one
// would read its values. The root is found by climbing four levels from this source file, through
// screens, game and tests, so moving the file changes the count.
std::filesystem::path repo_root() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

TEST(AppSettingsFile, ShippedSettingsAreCompleteAndEveryLinkMayBeOpened) {
  // A log of its own, so the warnings counted come from this load alone.
  engine::Log log(false);
  engine::AppSettings s = engine::load_app_settings(repo_root() / kDefaultSettingsPath, log);
  EXPECT_EQ(log.count(engine::LogLevel::warning), 0u);
  EXPECT_EQ(s.app_id, "garden.lemondrop.alphabet");
  EXPECT_FALSE(s.feedback_address.empty());
  for (const char* name : {kOpenUrlLink, kFollowUsLink}) {
    SCOPED_TRACE(name);
    const std::string url = s.link(name);
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    // An empty refusal means that the link may be opened.
    EXPECT_EQ(engine::link_refusal(url), "");
  }
  // The mail link takes no argument, so the settings have to be in place before it is asked for.
  set_app_settings(s);
  EXPECT_EQ(engine::link_refusal(RatingPanel::feedback_mail_link()), "");
  EXPECT_EQ(engine::link_refusal(RatingPanel::kStoreLinkPrefix + s.app_id), "");
  reset_app_settings();
}

TEST(AppSettingsFile, FeedbackAddressIsOptional) {
  // A missing address is silent, one of the wrong type warns, and in both cases the rest of the
  // file still loads.
  struct Case {
    const char* name;
    const char* contents;
    std::string address;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"given", R"({"app_id": "a", "links": {}, "feedback_address": "f@x.example"})", "f@x.example", 0},
      {"left out", R"({"app_id": "a", "links": {}})", "", 0},
      {"not a string", R"({"app_id": "a", "links": {}, "feedback_address": 12})", "", 1},
  };
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "ldg-settings-test.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream closes at the end of this statement, so the text is written before the
    // file is loaded.
    std::ofstream(file, std::ios::trunc) << c.contents;
    engine::Log log(false);
    engine::AppSettings s = engine::load_app_settings(file, log);
    EXPECT_EQ(s.app_id, "a");
    EXPECT_EQ(s.feedback_address, c.address);
    EXPECT_EQ(log.count(engine::LogLevel::warning), c.warnings);
  }
  std::filesystem::remove(file);
}

TEST(AppSettingsAccess, WhatWasSetUntilReset) {
  engine::AppSettings s;
  s.app_id = "garden.lemondrop.set";
  set_app_settings(s);
  EXPECT_EQ(app_settings().app_id, "garden.lemondrop.set");
  s.app_id = "garden.lemondrop.again";
  set_app_settings(s);
  EXPECT_EQ(app_settings().app_id, "garden.lemondrop.again");
  reset_app_settings();
  // Unset, the default file is read from the working folder.
  const auto here = std::filesystem::current_path();
  // The default path is relative, so the working folder is moved to the root for this read and put
  // back afterwards for the tests that follow.
  std::filesystem::current_path(repo_root());
  EXPECT_EQ(app_settings().app_id, "garden.lemondrop.alphabet");
  std::filesystem::current_path(here);
  reset_app_settings();
}

}  // namespace
}  // namespace game
