/*
 * Writes an app.json into a temporary folder, loads it and compares the settings and the number of
 * warnings. Broken input still yields a settings object: what can be read is kept, the rest is
 * empty, and the log tells how much was wrong.
 */
#include "engine/platform/app_identity.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

using test_support::TempFolder;
using test_support::write_text;
using Links = std::map<std::string, std::string>;

TEST(PlatformAppSettings, ReadsIdentifierAndLinks) {
  TempFolder dir;
  Log log(false);
  write_text(dir.path() / "app.json", R"({
    "app_id": "org.example.lemondrop",
    "links": {"follow": "https://example.org/follow", "more": "https://example.org/more"}
  })");
  AppSettings settings = load_app_settings(dir.path() / "app.json", log);
  EXPECT_EQ(settings.app_id, "org.example.lemondrop");
  EXPECT_EQ(settings.link("follow"), "https://example.org/follow");
  EXPECT_EQ(settings.link("more"), "https://example.org/more");
  // An unknown link name gives an empty string and, as the next line shows, no warning.
  EXPECT_EQ(settings.link("absent"), "");
  EXPECT_TRUE(log.lines().empty());
}

TEST(PlatformAppSettings, BrokenSettingsGiveEmptyValuesAndWarnings) {
  struct Case {
    const char* name;
    const char* contents;  // nullptr: no file at all
    std::string app_id;
    Links links;
    std::size_t warnings;
  };
  // Warnings count separate problems. "{}" lacks both the identifier and the links, so it gives 2,
  // while text that does not parse gives 1. In "wrong types" the number 5 and link "a" give one
  // each, and link "b" survives.
  const Case cases[] = {
      {"missing file", nullptr, "", {}, 1},
      {"not JSON", "{\"app_id\": ", "", {}, 1},
      {"not an object", R"(["org.example"])", "", {}, 1},
      {"empty object", "{}", "", {}, 2},
      {"no links", R"({"app_id": "org.example"})", "org.example", {}, 1},
      {"wrong types",
       R"({"app_id": 5, "links": {"a": 1, "b": "https://b.example"}})",
       "",
       {{"b", "https://b.example"}},
       2},
      {"links not an object", R"({"app_id": "x", "links": ["https://a"]})", "x", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folder and log are new for each case, so no file or warning carries over into the next
    // count.
    TempFolder dir;
    Log log(false);
    if (c.contents) write_text(dir.path() / "app.json", c.contents);
    AppSettings settings = load_app_settings(dir.path() / "app.json", log);
    EXPECT_EQ(settings.app_id, c.app_id);
    EXPECT_EQ(settings.links, c.links);
    EXPECT_EQ(log.count(LogLevel::warning), c.warnings);
  }
}

}  // namespace
}  // namespace engine
