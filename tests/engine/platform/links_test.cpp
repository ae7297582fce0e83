#include "engine/platform/links.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

TEST(Link, EscapeUrl) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"Lemon Drop Garden", "Lemon+Drop+Garden"},
      {"  ", "++"},
      {"&=?/:@#%+", "%26%3D%3F%2F%3A%40%23%25%2B"},
      {"ألف", "%D8%A3%D9%84%D9%81"},
      {"line\n", "line%0A"},
      {std::string("\x00\x7f\xff", 3), "%00%7F%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(escape_url(c.text), c.escaped) << "text: " << c.text;
}

TEST(Link, OpenerHandsOnWebMailAndStoreLinks) {
  Log log(false);
  RecordingLinkOpener opener(log);
  const std::vector<std::string> good = {
      "https://example.org/garden?lang=ar",
      "HTTP://EXAMPLE.ORG",
      "mailto:hello@example.org?subject=Deficiencies%20in%20Lemon%20Drop%20Garden",
      "market://details?id=garden.lemondrop.alphabet",
  };
  for (const std::string& url : good) EXPECT_TRUE(opener.open(url)) << url;
  EXPECT_EQ(opener.opened(), good);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Link, OpenerRefusesOtherSchemesAndControlCharacters) {
  const std::string refused[] = {
      "",
      "example.org/garden",
      ":no-scheme",
      " https://example.org",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.org",
      "https://example.org/\nSet-Cookie: x",
      "https://example.org/\x7f",
      "https://example.org/\xC2\x85",  // NEL, a C1 control in UTF-8
      std::string("https://example.org/\0x", 22),
  };
  for (const std::string& url : refused) {
    Log log(false);
    RecordingLinkOpener opener(log);
    EXPECT_FALSE(opener.open(url)) << url;
    EXPECT_TRUE(opener.opened().empty()) << url;
    ASSERT_EQ(log.count(LogLevel::warning), 1u) << url;
    // The logged copy must not carry the control characters along.
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
