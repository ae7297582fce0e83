/*
 * Checks URL escaping, the building of mail links and the opener's choice of which links to pass
 * on. Mail links are tested by a round trip: mail_link builds one, the small decoder here takes it
 * apart on its own, and the pieces must match the input. The opener tests use a recording opener,
 * where an accepted link appears in its list and a refused one leaves a single warning in the log.
 */
#include "engine/platform/links.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

TEST(Link, EscapeUrl) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // Escaping works on UTF-8 bytes, not characters: the first Arabic letter is the bytes D8 A3 and
  // becomes "%D8%A3". A space turns into "+", so a real plus must become "%2B". The last case
  // passes its length, as a C string would end at the zero byte.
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

// Reads a mail link back the way a mail program does: the address before
// "?", then name=value pairs split at "&", each piece percent-decoded.
struct DecodedMail {
  std::string raw_address;
  std::string address;
  std::map<std::string, std::string> fields;
  bool clean = true;  // only escapes and unreserved bytes where a piece is
};

// Clears the flag at a byte that should have been escaped and never sets it again, so one flag can
// gather the verdict over several pieces. "%2B" gives 2 * 16 + 11 = 43, a plus.
std::string percent_decode(std::string_view text, bool& clean) {
  // Only capital digits count, so "%2b" is not decoded and its "%" clears the flag.
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The bound is tested before the two digits are read. A cut-off escape such as "%4" at the end
    // is taken as plain bytes.
    if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      // Steps over the digits, and the loop steps over the "%". Decoded output is not read again,
      // so "%2540" gives "%40" and not "@".
      i += 2;
    } else {
      // "@" passes in any piece; the test counts those in the address separately. The cast matters
      // because isalnum is undefined for negative char values.
      const bool unreserved =
          std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@';
      clean = clean && unreserved;
      out += c;
    }
  }
  return out;
}

DecodedMail decode_mail_link(const std::string& link) {
  DecodedMail m;
  const std::string_view scheme = "mailto:";
  if (link.compare(0, scheme.size(), scheme) != 0) {
    m.clean = false;
    return m;
  }
  const std::string rest = link.substr(scheme.size());
  const std::size_t question = rest.find('?');
  // Without a "?" the count is npos, and substr then takes the whole rest.
  m.raw_address = rest.substr(0, question);
  m.address = percent_decode(m.raw_address, m.clean);
  if (question == std::string::npos) return m;
  // The view points into rest, which lives until the function returns.
  std::string_view query = std::string_view(rest).substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) m.clean = false;
    // Splits at the first "=", so a later one would stay in the value, where it clears the flag. A
    // pair without "=" gets an empty value.
    m.fields[percent_decode(pair.substr(0, eq), m.clean)] =
        eq == std::string_view::npos ? "" : percent_decode(pair.substr(eq + 1), m.clean);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return m;
}

TEST(Link, MailLinkDecodesToExactlyItsPieces) {
  struct Case {
    const char* name;
    std::string address, subject, body;
  };
  // The written-out escapes must come back as typed: unless "%" is itself escaped, "%41" would
  // return as "A". The delimiter case would gain an extra field if an "&" slipped through.
  const Case cases[] = {
      {"the game's own", "feedback@example.org", "Deficiencies in Lemon Drop Garden",
       "Hello! Following is what I think can improve the game \n"},
      {"every delimiter", "a&b=c?d#e%f+g h@x.example", "&=?#%+ subject=1&x=2#top", "a=b&c=d?e#f%20g+h\n\r\n"},
      {"Arabic", "حديقة@example.org", "حديقة الليمون", "مرحبا!\nالسطر الثاني + ٣ = ٣"},
      {"empty pieces", "", "", ""},
      {"spaces only", "  ", "   ", " "},
      {"a mailbox with @ inside", "\"odd@name\"@example.org", "@", "@@"},
      {"percent escapes written out", "%40@%41", "%20%2B", "%%25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = mail_link(c.address, c.subject, c.body);
    DecodedMail m = decode_mail_link(link);
    EXPECT_TRUE(m.clean) << link;
    EXPECT_EQ(m.address, c.address) << link;
    // Only the "@" that parts the mailbox from the domain stays as it is.
    const bool has_at = c.address.find('@') != std::string::npos;
    EXPECT_EQ(std::count(m.raw_address.begin(), m.raw_address.end(), '@'), has_at ? 1 : 0) << link;
    // Comparing whole maps demands both fields even when they are empty, and allows no others.
    EXPECT_EQ(m.fields, (std::map<std::string, std::string>{{"subject", c.subject}, {"body", c.body}})) << link;
    // A mail program reads "+" as a plus, so a space must never become one.
    EXPECT_EQ(link.find('+'), std::string::npos) << link;
    EXPECT_EQ(link_refusal(link), "") << link;
  }
}

TEST(Link, OpenerHandsOnWebMailAndStoreLinks) {
  Log log(false);
  RecordingLinkOpener opener(log);
  // The upper-case link shows that the scheme's case does not matter and, through the comparison
  // with opened(), that links are handed on unchanged and in order.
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
  // The last entry is 20 bytes of address, a zero byte and "x", hence the length 22; without it
  // the text would be an ordinary web link. The NEL entry needs more than a test for bytes below
  // 0x20, as both its bytes lie above that.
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
    // Log and opener are new for each link, so the one warning belongs to this link. It is
    // asserted because the first line is indexed below.
    ASSERT_EQ(log.count(LogLevel::warning), 1u) << url;
    // The logged copy must not carry the control characters along.
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
