// Opening a link through the real SDL opener never runs a shell. A fake
// xdg-open first on PATH records the arguments it was given; links carrying
// shell syntax must arrive as one argument, byte for byte, and the commands
// hidden in them must never run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/links.h"
#include "engine/platform/log.h"
#include "engine/sdl/sdl_link_opener.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::read_text;
using test_support::TempFolder;
using test_support::write_text;

class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bin());
    fs::create_directories(calls());
    // Each call writes its arguments, NUL-separated, to a file of its own,
    // renamed into place so a half-written record is never read.
    write_text(bin() / "xdg-open",
               "#!/bin/sh\n"
               "out='" +
                   (calls() / "call-").string() +
                   "'$$\n"
                   "printf '%s\\0' \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    ::chmod((bin() / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    had_path_ = path != nullptr;
    ::setenv("PATH", (bin().string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    if (had_path_)
      ::setenv("PATH", old_path_.c_str(), 1);
    else
      ::unsetenv("PATH");
  }

  fs::path bin() const { return dir.path() / "bin"; }
  fs::path calls() const { return dir.path() / "calls"; }
  std::string marker(int n) const { return (dir.path() / ("ran-" + std::to_string(n))).string(); }

  std::set<std::string> call_files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(calls()))
      if (e.path().extension() != ".part") names.insert(e.path().filename().string());
    return names;
  }

  // The arguments of the next call the fake records, waiting for it to run
  // (SDL hands the link to a process of its own and does not wait for it).
  std::vector<std::string> next_call() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const std::string& name : call_files()) {
        if (seen_.insert(name).second) return split_nul(read_text(calls() / name));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the fake xdg-open was never called";
    return {};
  }

  static std::vector<std::string> split_nul(const std::string& text) {
    std::vector<std::string> args;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(text.substr(start, end - start));
    return args;
  }

  TempFolder dir;
  Log log{false};
  SdlLinkOpener opener{log};
  std::set<std::string> seen_;

 private:
  std::string old_path_;
  bool had_path_ = false;
};

TEST_F(FakeOpener, ALinkFullOfShellSyntaxArrivesAsOneArgumentAndRunsNothing) {
  const std::vector<std::string> links = {
      "https://example.org/a;touch " + marker(1),
      "https://example.org/$(touch " + marker(2) + ")",
      "https://example.org/`touch " + marker(3) + "`",
      "https://example.org/'; touch " + marker(4) + "; echo '",
      "https://example.org/\"; touch " + marker(5) + "; echo \"",
      "https://example.org/?a=1&touch " + marker(6) + "&b=2",
      "https://example.org/x|touch " + marker(7),
      "https://example.org/x > " + marker(8),
      "https://example.org/${IFS}$(touch${IFS}" + marker(9) + ")",
      "https://example.org/with   several spaces and a trailing one ",
      "https://example.org/\\\"\\'\\\\",
      "mailto:" + std::string("x@example.org?subject=$(touch ") + marker(10) + ")",
      mail_link("feedback@example.org", "Deficiencies in Lemon Drop Garden; $(touch " + marker(11) + ")",
                "حديقة الليمون `touch " + marker(12) + "`\nsecond line & more"),
  };
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(opener.open(link));
    EXPECT_EQ(next_call(), std::vector<std::string>{link});
  }
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(fs::exists(marker(n))) << "an injected command ran: " << marker(n);
  EXPECT_EQ(call_files().size(), links.size());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FakeOpener, ALinkWithControlCharactersNeverReachesTheHandler) {
  const std::vector<std::string> refused = {
      "https://example.org/\n$(touch " + marker(1) + ")",
      "https://example.org/a\rb",
      "https://example.org/a\tb",
      std::string("https://example.org/a\0;touch ", 29) + marker(2),
      "https://example.org/\x7f",
      "https://example.org/\xC2\x85",
  };
  for (const std::string& link : refused) EXPECT_FALSE(opener.open(link)) << link;
  EXPECT_EQ(log.count(LogLevel::warning), refused.size());

  // A good link after them: once it is recorded, anything the refused ones
  // had started would have had its chance to show.
  const std::string good = "https://example.org/after";
  ASSERT_TRUE(opener.open(good));
  EXPECT_EQ(next_call(), std::vector<std::string>{good});
  EXPECT_EQ(call_files().size(), 1u);
  for (int n = 1; n <= 2; ++n) EXPECT_FALSE(fs::exists(marker(n)));
}

}  // namespace
}  // namespace engine
