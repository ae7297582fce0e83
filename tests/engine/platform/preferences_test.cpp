#include "engine/platform/preferences.h"

#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <thread>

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

// Every behaviour holds whether the writes run behind the frame or in it.
class PrefsTest : public ::testing::TestWithParam<PreferenceWrites> {
 protected:
  fs::path file() const { return dir.path() / Preferences::file_name; }
  Preferences open(const fs::path& folder, Log& to) const { return Preferences::open(folder, to, GetParam()); }
  // A frame's end, and then its write finished (behind the frame, it runs on).
  static void end_frame_and_settle(Preferences& prefs) {
    prefs.end_frame();
    prefs.wait_for_writes();
  }

  TempFolder dir;
  Log log{false};
};

TEST_P(PrefsTest, ValuesSurviveReopening) {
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
    Preferences prefs = open(dir.path(), log);
    for (const auto& [key, value] : written) prefs.set_int(key, value);
  }
  Preferences reopened = open(dir.path(), log);
  EXPECT_EQ(reopened.snapshot(), written);
  EXPECT_EQ(reopened.get_int("تقدم الحرف"), -5);
  EXPECT_TRUE(log.lines().empty());
}

TEST_P(PrefsTest, AbsentKeyReadsZeroAndAStoredZeroIsPresent) {
  Preferences on_disk = open(dir.path(), log);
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

TEST_P(PrefsTest, FileAfterEveryFrameHoldsEveryKeyAndNoTemporary) {
  Preferences prefs = open(dir.path(), log);
  for (int i = 0; i < 30; ++i) {
    prefs.set_int("AlphabetProgress1" + std::to_string(i % 10), i);
    end_frame_and_settle(prefs);
    ASSERT_EQ(values_on_disk(file()), prefs.snapshot()) << "after frame " << i;
    ASSERT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});
  }
  prefs.delete_all();
  end_frame_and_settle(prefs);
  EXPECT_EQ(values_on_disk(file()), Values{});
  EXPECT_TRUE(open(dir.path(), log).snapshot().empty());
}

// Erasing all progress: 120 changes in one frame reach the file together, at the frame's end.
TEST_P(PrefsTest, AFramesChangesAreReadAtOnceAndWrittenTogetherAtItsEnd) {
  Preferences prefs = open(dir.path(), log);
  for (int i = 0; i < 120; ++i) prefs.set_int("AlphabetProgress" + std::to_string(i), 1 + i % 4);
  end_frame_and_settle(prefs);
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
  end_frame_and_settle(prefs);
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
  EXPECT_EQ(prefs.get_int("AlphabetProgress0", 7), 0);
  EXPECT_TRUE(log.lines().empty());
}

// A frame that changed nothing must not touch the file (here: someone else's copy stays).
TEST_P(PrefsTest, AFrameWithoutChangesDoesNotWrite) {
  Preferences prefs = open(dir.path(), log);
  prefs.set_int("Language", 1);
  end_frame_and_settle(prefs);
  write_text(file(), R"({"marker": 5})");
  prefs.set_int("Language", 1);  // the same value is no change
  end_frame_and_settle(prefs);
  prefs.flush();
  EXPECT_EQ(read_text(file()), R"({"marker": 5})");
}

TEST_P(PrefsTest, FlushWritesAtOnceAndDestroyingTheStoreSavesWhatIsLeft) {
  {
    Preferences prefs = open(dir.path(), log);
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
    Preferences first = open(dir.path(), log);
    first.set_int("SoundOff", 1);
    outer = std::move(first);
    write_text(file(), R"({"marker": 5})");
  }
  EXPECT_EQ(read_text(file()), R"({"marker": 5})");
  outer.flush();
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}, {"SoundOff", 1}, {"rated", 1}}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_P(PrefsTest, TemporaryLeftByAKilledProcessIsIgnoredAndRemoved) {
  write_text(file(), R"({"Language": 2})");
  write_text(dir.path() / "preferences.json.tmp", R"({"Language": 1, "SoundO)");
  Preferences prefs = open(dir.path(), log);
  EXPECT_EQ(prefs.snapshot(), (Values{{"Language", 2}}));
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});
  EXPECT_TRUE(log.lines().empty());
}

struct DamageCase {
  const char* name;
  std::string contents;
  Values kept;
};

TEST_P(PrefsTest, DamagedFileIsSetAsideWithOneWarningAndTheNextWriteIsGood) {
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

    Preferences prefs = open(folder.path(), fresh);
    EXPECT_EQ(prefs.snapshot(), c.kept);
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
    EXPECT_TRUE(fresh.contains("damaged"));
    EXPECT_EQ(read_text(aside), c.contents);
    EXPECT_EQ(values_on_disk(store), c.kept);

    prefs.set_int("SoundOff", 1);
    end_frame_and_settle(prefs);
    Values expected = c.kept;
    expected["SoundOff"] = 1;
    EXPECT_EQ(values_on_disk(store), expected);
    EXPECT_EQ(entries(folder.path()), (std::set<std::string>{"preferences.json", "preferences.json.damaged-1"}));
  }
}

TEST_P(PrefsTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
  write_text(file(), "first damage");
  (void)open(dir.path(), log);
  write_text(file(), "second damage");
  (void)open(dir.path(), log);
  EXPECT_EQ(read_text(dir.path() / "preferences.json.damaged-1"), "first damage");
  EXPECT_EQ(read_text(dir.path() / "preferences.json.damaged-2"), "second damage");
}

// The folder is blocked by a regular file standing where it (or its parent) should be.
struct BlockedCase {
  const char* name;
  bool blocked_before_open;
};

TEST_P(PrefsTest, UnwritableStoreKeepsValuesInMemoryWithOneWarningUntilItRecovers) {
  for (const BlockedCase c :
       {BlockedCase{"folder cannot be created", true}, BlockedCase{"folder replaced after opening", false}}) {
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
    Preferences prefs = open(folder, fresh);
    if (!c.blocked_before_open) block();

    // Fifty frames, each with a change and a failed write.
    for (int i = 0; i < 50; ++i) {
      prefs.set_int("key" + std::to_string(i), i + 1);
      end_frame_and_settle(prefs);
    }
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
    EXPECT_FALSE(prefs.durable());
    EXPECT_EQ(prefs.get_int("key49"), 50);
    EXPECT_EQ(prefs.snapshot().size(), 50u);

    // Once writing works again, the next frame with a change saves everything kept meanwhile.
    fs::remove(blocker);
    prefs.set_int("after", 1);
    end_frame_and_settle(prefs);
    EXPECT_TRUE(prefs.durable());
    EXPECT_EQ(values_on_disk(folder / Preferences::file_name), prefs.snapshot());
    EXPECT_TRUE(fresh.contains("works again"));
    EXPECT_EQ(fresh.count(LogLevel::warning), 1u);
  }
}

TEST_P(PrefsTest, DiskFullDuringAWriteLeavesTheOldFileWhole) {
  Preferences prefs = open(dir.path(), log);
  prefs.set_int("Language", 1);
  end_frame_and_settle(prefs);
  // Every write into the temporary now fails with "no space left on device".
  fs::create_symlink("/dev/full", dir.path() / "preferences.json.tmp");

  prefs.set_int("SoundOff", 2);
  end_frame_and_settle(prefs);
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 1}}));
  EXPECT_EQ(prefs.get_int("SoundOff"), 2);
  EXPECT_FALSE(prefs.durable());
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});

  prefs.set_int("bgSoundOff", 1);
  end_frame_and_settle(prefs);
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
  EXPECT_TRUE(prefs.durable());
}

// After a failed write, frames without changes leave the disk alone; flush() tries again.
TEST_P(PrefsTest, AfterAFailedWriteOnlyANewChangeOrAFlushTriesAgain) {
  Preferences prefs = open(dir.path(), log);
  const fs::path temp = dir.path() / "preferences.json.tmp";
  fs::create_symlink("/dev/full", temp);
  prefs.set_int("Language", 1);
  end_frame_and_settle(prefs);
  ASSERT_FALSE(prefs.durable());
  // A failed write removes its temporary; put the full disk back to catch any retry.
  fs::create_symlink("/dev/full", temp);
  for (int frame = 0; frame < 10; ++frame) end_frame_and_settle(prefs);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp)));
  EXPECT_FALSE(fs::exists(file()));

  fs::remove(temp);
  for (int frame = 0; frame < 10; ++frame) end_frame_and_settle(prefs);
  EXPECT_FALSE(fs::exists(file()));
  prefs.flush();
  EXPECT_TRUE(prefs.durable());
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 1}}));
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_TRUE(log.contains("works again"));
}

TEST_P(PrefsTest, AKeyThatIsNotUtf8IsRefusedAndTheStoreStaysGood) {
  Preferences prefs = open(dir.path(), log);
  prefs.set_int("Language", 1);
  prefs.set_int(std::string("bad \xC3\x28 key"), 5);
  end_frame_and_settle(prefs);
  EXPECT_EQ(prefs.snapshot(), (Values{{"Language", 1}}));
  EXPECT_EQ(log.count(LogLevel::warning), 1u);
  EXPECT_EQ(values_on_disk(file()), prefs.snapshot());
}

// A writer killed at arbitrary moments must leave a file that parses and
// holds a value it actually wrote.
TEST_P(PrefsTest, KilledWriterLeavesTheOldFileOrTheNewOne) {
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Preferences prefs = open(dir.path(), log);
      prefs.set_int("counter", 0);
    }
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log quiet(false);
      Preferences prefs = open(dir.path(), quiet);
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
    EXPECT_EQ(open(dir.path(), reader).snapshot(), on_disk);
    EXPECT_TRUE(reader.lines().empty());
  }
}

// The write is of the state at the frame's end: what the next frame changes
// while it runs goes in the next write, not this one.
TEST_P(PrefsTest, AWriteHoldsTheStateAtItsFramesEndAndNothingLater) {
  Preferences prefs = open(dir.path(), log);
  prefs.set_int("Language", 1);
  prefs.end_frame();
  prefs.set_int("Language", 2);
  prefs.set_int("SoundOff", 1);
  prefs.wait_for_writes();
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 1}}));
  EXPECT_EQ(prefs.version_on_disk(), prefs.version());
  end_frame_and_settle(prefs);
  EXPECT_EQ(values_on_disk(file()), (Values{{"Language", 2}, {"SoundOff", 1}}));
  EXPECT_EQ(prefs.version(), 2u);
  EXPECT_EQ(prefs.version_on_disk(), 2u);
}

// Frames faster than the disk, then quitting at once: the newest state is on
// disk when the store is gone, whichever states in between were written.
TEST_P(PrefsTest, QuittingRightAfterFastFramesLeavesTheNewestState) {
  Values last;
  {
    Preferences prefs = open(dir.path(), log);
    for (int frame = 1; frame <= 200; ++frame) {
      prefs.set_int("counter", frame);
      prefs.set_int("padding " + std::to_string(frame % 7), frame);
      if (frame % 50 == 25) prefs.delete_all();
      prefs.end_frame();
    }
    EXPECT_EQ(prefs.version(), 200u);
    last = prefs.snapshot();
  }
  EXPECT_EQ(values_on_disk(file()), last);
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{Preferences::file_name});
  EXPECT_TRUE(log.lines().empty());

  // A store replaced by another waits for its own write first.
  Preferences outer = open(dir.path(), log);
  outer.set_int("first", 1);
  outer.end_frame();
  Preferences other = Preferences::in_memory(log);
  outer = std::move(other);
  EXPECT_EQ(values_on_disk(file())["first"], 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, PrefsTest,
                         ::testing::Values(PreferenceWrites::behind_the_frame, PreferenceWrites::in_the_frame),
                         [](const ::testing::TestParamInfo<PreferenceWrites>& param) {
                           return param.param == PreferenceWrites::behind_the_frame ? "BehindTheFrame" : "InTheFrame";
                         });

}  // namespace
}  // namespace engine
