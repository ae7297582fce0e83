// The app's timing flags (--timing, --frame-log, --play, --dwell, --unpaced):
// what they set, what is refused, and that a scripted play is not cut short
// by the headless frame default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace app {
namespace {

// The views point at string literals, which live for the whole run, so the parsed vector may
// outlast the initializer list.
ParseResult parse(std::initializer_list<const char*> args) {
  return parse_options(std::vector<std::string_view>(args.begin(), args.end()));
}

TEST(TimingFlags, SetWhatTheySay) {
  // Values given as separate arguments; the next line covers the joined form, --play=menu.
  ParseResult r =
      parse({"--window", "--timing", "--frame-log", "/tmp/f.tsv", "--play", "letter:28", "--dwell", "7", "--unpaced"});
  EXPECT_EQ(parse({"--play=menu", "--draw-log", "/tmp/d.tsv"}).options.draw_log, "/tmp/d.tsv");
  // Asserts rather than expects, because the checks below dereference options.play, which a
  // refused command line need not have set.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.timing);
  EXPECT_TRUE(r.options.unpaced);
  EXPECT_EQ(r.options.frame_log, "/tmp/f.tsv");
  // The two logs are separate fields: asking for a frame log must leave the draw log off.
  EXPECT_TRUE(r.options.draw_log.empty());
  ASSERT_TRUE(r.options.play);
  EXPECT_EQ(r.options.play->kind, PlayPlan::Kind::Letter);
  EXPECT_EQ(r.options.play->letter, 28);
  EXPECT_EQ(r.options.play->dwell_frames, 7);

  // --dwell before --play still applies to it.
  r = parse({"--dwell=3", "--play=menu"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.play->kind, PlayPlan::Kind::Menu);
  EXPECT_EQ(r.options.play->dwell_frames, 3);

  // Without the flags nothing is timed.
  r = parse({"--window"});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.options.timing || r.options.unpaced || r.options.play || !r.options.frame_log.empty());
}

TEST(TimingFlags, RefusedWithAMessageNamingTheFlag) {
  struct Case {
    std::vector<std::string_view> args;
    // A piece of text the error has to contain, not the whole message, so wording around it can
    // change freely.
    std::string names;
  };
  // Letters 0 and 29 are refused while 28 passes in the test above, which pins the upper end of
  // the range. "Menu" is refused where "menu" is accepted, so the kind is case-sensitive.
  const Case cases[] = {
      {{"--play", "letter:0"}, "--play"},
      {{"--play", "letter:29"}, "--play"},
      {{"--play", "letter:"}, "--play"},
      {{"--play", "letter:3x"}, "--play"},
      {{"--play", "Menu"}, "--play"},
      {{"--dwell", "0", "--play", "menu"}, "--dwell"},
      {{"--dwell", "5"}, "--dwell needs --play"},
      {{"--frame-log", ""}, "--frame-log"},
      {{"--timing=yes"}, "--timing takes no value"},
      {{"--control", "--play", "menu"}, "--control"},
      {{"--control", "--timing"}, "--control"},
      {{"--control", "--unpaced"}, "--control"},
  };
  for (const Case& c : cases) {
    ParseResult r = parse_options(c.args);
    std::string line;
    // The rows share the same two expectations, so the joined arguments are what tells a reader
    // which row failed.
    for (auto a : c.args) line += std::string(a) + " ";
    EXPECT_FALSE(r.ok()) << line;
    EXPECT_NE(r.error.find(c.names), std::string::npos) << line << "-> " << r.error;
  }
}

// The limit is checked after resolve_options, since that is where the headless default is filled
// in. Parsing alone would not show whether a play escapes it.
TEST(TimingFlags, AHeadlessPlayHasNoFrameLimitUnlessOneIsGiven) {
  MachineProbe probe;
  ParseResult r = parse({"--headless", "--play", "menu"});
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(resolve_options(r.options, probe).frames);
  r = parse({"--headless", "--play", "menu", "--frames", "9"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(resolve_options(r.options, probe).frames, 9);
  // The counterpart: without --play the default still applies, so the first case cannot pass
  // merely because the default is gone.
  r = parse({"--headless"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(resolve_options(r.options, probe).frames, kHeadlessDefaultFrames);
}

}  // namespace
}  // namespace app
