#include "engine/platform/preferences.h"

#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::entries;
using test_support::read_text;
using test_support::TempFolder;
using test_support::write_text;
using Values = std::map<std::string, int>;

// What a fresh process would find on disk.
Values values_on_disk(const fs::path& file) {
  // Not through a symlink: a store renamed from a broken temporary is a fault.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
  if (!fs::is_regular_file(fs::symlink_status(file))) return {};
  nlohmann::json doc = nlohmann::json::parse(read_text(file), nullptr, false);
  EXPECT_TRUE(doc.is_object()) << file << " holds: " << read_text(file);
  if (!doc.is_object()) return {};
  return doc.get<Values>();
}

class PrefsTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / Preferences::file_name; }

  TempFolder dir;
  Log log{false};
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
  const Values written = {
      {"Language", 1},
      {"AlphabetProgress128", 1},
      {"", 7},
      {"تقدم الحرف", -5},
      {"🍋", 42},
      {"quote\" back\\slash\nnew line\ttab", INT_MAX},
      {std::string("\x01 control", 9), INT_MIN},
  };
  {
    Preferences prefs = Preferences::open(dir.path(), log);
    for (const auto& [key, value] : written) prefs.set_int(key, value);
  }
  Preferences reopened = Preferences::open(dir.path(), log);
  EXPECT_EQ(reopened.snapshot(), written);
  EXPECT_EQ(reopened.get_int("تقدم الحرف"), -5);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, AbsentKeyReadsZeroAndAStoredZeroIsPresent) {
  Preferences on_disk = Preferences::open(dir.path(), log);
  Preferences in_memory = Preferences::in_memory(log);
  for (Preferences* prefs : {&on_disk, &in_memory}) {
    EXPECT_EQ(prefs->get_int("rated"), 0);
    EXPECT_EQ(prefs->get_int("rated", 9), 9);
    EXPECT_FALSE(prefs->has_key("rated"));
    prefs->set_int("rated", 0);
    EXPECT_TRUE(prefs->has_key("rated"));
    EXPECT_EQ(prefs->get_int("rated", 9), 0);
  }
  EXPECT_TRUE(on_disk.durable());
  EXPECT_FALSE(in_memory.durable());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, FileAfterEveryFrameHoldsEveryKeyAndNoTemporary) {
  Preferences prefs = Preferences::open(dir.path(), log);
  for (int i = 0; i < 30; ++i) {
    prefs.set_int("AlphabetProgress1" + std::to_string(i % 10), i);
    prefs.end_frame();
    ASSERT_EQ(values_on_disk(file()), prefs.snapshot()) << "after frame " << i;
    ASSERT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});
  }
  prefs.delete_all();
  prefs.end_frame();
  EXPECT_EQ(values_on_disk(file()), Values{});
  EXPECT_TRUE(Preferences::open(dir.path(), log).snapshot().empty());
}

// Erasing all progress: 120 changes in one frame reach the file together, at the frame's end.
TEST_F(PrefsTest, AFramesChangesAreReadAtOnceAndWrittenTogetherAtItsEnd) {
  Preferences prefs = Preferences::open(dir.path(), log);
  for (int i = 0; i < 120; ++i) prefs.set_int("AlphabetProgress" + std::to_string(i), 1 + i % 4);
  prefs.end_frame();
  const Values before = prefs.snapshot();

  for (int i = 0; i < 120; ++i) {
    prefs.set_int("AlphabetProgress" + std::to_string(i), 0);
    ASSERT_EQ(prefs.get_int("AlphabetProgress" + std::to_string(i), 7), 0);
    // Not a write per change: the file still holds the last frame's values.
    if (i % 40 == 0) {
      ASSERT_EQ(values_on_disk(file()), before) << "after change " << i;
    }
  }
  EXPECT_EQ(values_on_disk(file()), before);
  prefs.end_frame();
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
  EXPECT_EQ(prefs.get_int("AlphabetProgress0", 7), 0);
  EXPECT_TRUE(log.lines().empty());
}

// A frame that changed nothing must not touch the file (here: someone else's copy stays).
TEST_F(PrefsTest, AFrameWithoutChangesDoesNotWrite) {
  Preferences prefs = Preferences::open(dir.path(), log);
  prefs.set_int("Language", 1);
  prefs.end_frame();
  write_text(file(), R"({"marker": 5})");
  prefs.set_int("Language", 1);  // the same value is no change
  prefs.end_frame();
  prefs.flush();
  EXPECT_EQ(read_text(file()), R"({"marker": 5})");
}

TEST_F(PrefsTest, FlushWritesAtOnceAndDestroyingTheStoreSavesWhatIsLeft) {
  {
    Preferences prefs = Preferences::open(dir.path(), log);
    prefs.set_int("Language", 2);
    prefs.flush();
    EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}}));
    prefs.set_int("rated", 1);
    EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}}));
  }
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}, {"rated", 1}}));

  // Moved stores: only the one holding the values writes them, once.
  Preferences outer = Preferences::in_memory(log);
  {
    Preferences first = Preferences::open(dir.path(), log);
    first.set_int("SoundOff", 1);
    outer = std::move(first);
    write_text(file(), R"({"marker": 5})");
  }
  EXPECT_EQ(read_text(file()), R"({"marker": 5})");
  outer.flush();
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}, {"SoundOff", 1}, {"rated", 1}}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, TemporaryLeftByAKilledProcessIsIgnoredAndRemoved) {
  write_text(file(), R"({"Language": 2})");
  write_text(dir.path() / "preferences.json.tmp", R"({"Language": 1, "SoundO)");
  Preferences prefs = Preferences::open(dir.path(), log);
  EXPECT_EQ(prefs.snapshot(), (Values{{"Language", 2}}));
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});
  EXPECT_TRUE(log.lines().empty());
}

struct DamageCase {
  const char* name;
  std::string contents;
  Values kept;
};

TEST_F(PrefsTest, DamagedFileIsSetAsideWithOneWarningAndTheNextWriteIsGood) {
  const DamageCase cases[] = {
      {"empty", "", {}},
      {"cut short", R"({"Language": 1, "bgSoundOff": )", {}},
      {"binary", std::string("\x00\xff\xfe{", 4), {}},
      {"array", "[1, 2, 3]", {}},
      {"number", "42", {}},
      {"bad values among good ones",
       R"({"Language": 2, "s": "3", "f": 1.5, "n": null, "b": true, "o": {"x": 1}, "a": [1]})",
       {{"Language", 2}}},
      {"out of 32-bit range",
       R"({"max": 2147483647, "min": -2147483648, "over": 2147483648, "under": -2147483649})",
       {{"max", INT_MAX}, {"min", INT_MIN}}},
      // Good JSON, but no store of the game's grows this large: not read at all.
      {"too large", R"({"Language": 1})" + std::string(Preferences::max_file_bytes, ' '), {}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    Log fresh(false);
    const fs::path store = folder.path() / Preferences::file_name;
    const fs::path aside = folder.path() / "preferences.json.damaged-1";
    write_text(store, c.contents);

    Preferences prefs = Preferences::open(folder.path(), fresh);
    EXPECT_EQ(prefs.snapshot(), c.kept);
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
    EXPECT_TRUE(fresh.contains("damaged"));
    EXPECT_EQ(read_text(aside), c.contents);
    EXPECT_EQ(values_on_disk(store), c.kept);

    prefs.set_int("SoundOff", 1);
    prefs.end_frame();
    Values expected = c.kept;
    expected["SoundOff"] = 1;
    EXPECT_EQ(values_on_disk(store), expected);
    EXPECT_EQ(entries(folder.path()),
              (std::set<std::string>{"preferences.json", "preferences.json.damaged-1"}));
  }
}

TEST_F(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
  write_text(file(), "first damage");
  (void)Preferences::open(dir.path(), log);
  write_text(file(), "second damage");
  (void)Preferences::open(dir.path(), log);
  EXPECT_EQ(read_text(dir.path() / "preferences.json.damaged-1"), "first damage");
  EXPECT_EQ(read_text(dir.path() / "preferences.json.damaged-2"), "second damage");
}

// The folder is blocked by a regular file standing where it (or its parent) should be.
struct BlockedCase {
  const char* name;
  bool blocked_before_open;
};

TEST_F(PrefsTest, UnwritableStoreKeepsValuesInMemoryWithOneWarningUntilItRecovers) {
  for (const BlockedCase c : {BlockedCase{"folder cannot be created", true},
                              BlockedCase{"folder replaced after opening", false}}) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    Log fresh(false);
    const fs::path blocker = root.path() / "blocker";
    const fs::path folder = c.blocked_before_open ? blocker / "saves" : blocker;
    auto block = [&] {
      fs::remove_all(blocker);
      write_text(blocker, "not a folder");
    };
    if (c.blocked_before_open) block();
    Preferences prefs = Preferences::open(folder, fresh);
    if (!c.blocked_before_open) block();

    // Fifty frames, each with a change and a failed write.
    for (int i = 0; i < 50; ++i) {
      prefs.set_int("key" + std::to_string(i), i + 1);
      prefs.end_frame();
    }
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
    EXPECT_FALSE(prefs.durable());
    EXPECT_EQ(prefs.get_int("key49"), 50);
    EXPECT_EQ(prefs.snapshot().size(), 50u);

    // Once writing works again, the next frame with a change saves everything kept meanwhile.
    fs::remove(blocker);
    prefs.set_int("after", 1);
    prefs.end_frame();
    EXPECT_TRUE(prefs.durable());
    EXPECT_EQ(values_on_disk(folder / Preferences::file_name), prefs.snapshot());
    EXPECT_TRUE(fresh.contains("works again"));
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
  }
}

TEST_F(PrefsTest, DiskFullDuringAWriteLeavesTheOldFileWhole) {
  Preferences prefs = Preferences::open(dir.path(), log);
  prefs.set_int("Language", 1);
  prefs.end_frame();
  // Every write into the temporary now fails with "no space left on device".
  fs::create_symlink("/dev/full", dir.path() / "preferences.json.tmp");

  prefs.set_int("SoundOff", 2);
  prefs.end_frame();
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 1}}));
  EXPECT_EQ(prefs.get_int("SoundOff"), 2);
  EXPECT_FALSE(prefs.durable());
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});

  prefs.set_int("bgSoundOff", 1);
  prefs.end_frame();
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
  EXPECT_TRUE(prefs.durable());
}

// After a failed write, frames without changes leave the disk alone; flush() tries again.
TEST_F(PrefsTest, AfterAFailedWriteOnlyANewChangeOrAFlushTriesAgain) {
  Preferences prefs = Preferences::open(dir.path(), log);
  const fs::path temp = dir.path() / "preferences.json.tmp";
  fs::create_symlink("/dev/full", temp);
  prefs.set_int("Language", 1);
  prefs.end_frame();
  ASSERT_FALSE(prefs.durable());
  // A failed write removes its temporary; put the full disk back to catch any retry.
  fs::create_symlink("/dev/full", temp);
  for (int frame = 0; frame < 10; ++frame) prefs.end_frame();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp)));
  EXPECT_FALSE(fs::exists(file()));

  fs::remove(temp);
  for (int frame = 0; frame < 10; ++frame) prefs.end_frame();
  EXPECT_FALSE(fs::exists(file()));
  prefs.flush();
  EXPECT_TRUE(prefs.durable());
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 1}}));
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_TRUE(log.contains("works again"));
}

TEST_F(PrefsTest, AKeyThatIsNotUtf8IsRefusedAndTheStoreStaysGood) {
  Preferences prefs = Preferences::open(dir.path(), log);
  prefs.set_int("Language", 1);
  prefs.set_int(std::string("bad \xC3\x28 key"), 5);
  prefs.end_frame();
  EXPECT_EQ(prefs.snapshot(), (Values{{"Language", 1}}));
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
}

// A writer killed at arbitrary moments must leave a file that parses and
// holds a value it actually wrote.
TEST_F(PrefsTest, KilledWriterLeavesTheOldFileOrTheNewOne) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Preferences prefs = Preferences::open(dir.path(), log);
      prefs.set_int("counter", 0);
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log quiet(false);
      Preferences prefs = Preferences::open(dir.path(), quiet);
      for (int i = 1;; ++i) {
        prefs.set_int("counter", i);
        prefs.set_int("padding " + std::to_string(i % 200), i);
        prefs.end_frame();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    Values on_disk = values_on_disk(file());
    ASSERT_TRUE(on_disk.count("counter"));
    EXPECT_GE(on_disk["counter"], 0);
    Log reader(false);
    EXPECT_EQ(Preferences::open(dir.path(), reader).snapshot(), on_disk);
    EXPECT_TRUE(reader.lines().empty());
  }
}

}  // namespace
}  // namespace engine
