/*
 * Builds packs in memory byte by byte, adds them under a path prefix and reads them back, both
 * directly and through the asset reader. When a file is not held, a missing-file source may supply
 * it during the read, while an availability source only tells whether it can be read now. The held
 * files and both sources are shared by the whole process, so each test uses its own /mem-test-N
 * prefix, and a test that sets a source takes it out before it ends.
 */
#include "engine/platform/memory_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/asset_files.h"

namespace engine {
namespace {

// Four bytes, lowest first, whatever the machine's own byte order: u32(3) is 03 00 00 00.
std::string u32(std::uint32_t n) {
  return {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char((n >> 24) & 0xff)};
}

// Layout: the magic and a file count (8 bytes), then for each file its name size, name, data size
// and data, with no padding. {"one", "1111"} takes 4 + 3 + 4 + 4 = 15 bytes.
std::string pack_of(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string p = "LDGP" + u32(static_cast<std::uint32_t>(files.size()));
  for (const auto& [name, bytes] : files)
    p += u32(static_cast<std::uint32_t>(name.size())) + name + u32(static_cast<std::uint32_t>(bytes.size())) + bytes;
  return p;
}

TEST(MemoryFiles, PackFilesAreReadThroughTheAssetReader) {
  // The length is given because the literal holds a NUL; without it the string would end after 4
  // bytes.
  const std::string binary("\x89PNG\0\x01", 6);
  std::string error;
  ASSERT_TRUE(
      add_memory_pack(pack_of({{"content/a.json", "{\"x\": 1}"}, {"content/b.png", binary}, {"content/empty", ""}}),
                      "/mem-test-1", &error))
      << error;
  EXPECT_EQ(read_asset_file("/mem-test-1/content/a.json"), "{\"x\": 1}");
  EXPECT_EQ(read_asset_file("/mem-test-1/content/b.png"), binary);  // bytes, NULs and all
  EXPECT_EQ(read_asset_file("/mem-test-1/content/empty"), "");
  EXPECT_TRUE(asset_file_exists("/mem-test-1/content/empty"));
  EXPECT_FALSE(asset_file_exists("/mem-test-1/content/c.json"));
  EXPECT_FALSE(read_asset_file("/mem-test-1/content/c.json"));
}

TEST(MemoryFiles, DamagedPacksAddNothing) {
  const std::string good = pack_of({{"one", "1111"}, {"two", "2222"}});
  struct Case {
    const char* what;
    std::string pack;
  };
  // The good pack is 8 + 15 + 15 = 38 bytes. Cutting 2 leaves "22" of the last file, and 8 + 4 + 2
  // = 14 bytes end after "on". A size of 0xffffffff would wrap if added to an offset in 32 bits,
  // so it tests the bounds check as well as the size.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"wrong magic", "LDGX" + good.substr(4)},
      {"no count", "LDGP"},
      {"count larger than the files", "LDGP" + u32(3) + good.substr(8)},
      {"cut inside the second file", good.substr(0, good.size() - 2)},
      {"cut inside a name", good.substr(0, 8 + 4 + 2)},
      {"size beyond the end", "LDGP" + u32(1) + u32(3) + "one" + u32(0xffffffffu) + "1111"},
      {"trailing bytes", good + "x"},
      {"empty name", pack_of({{"", "x"}})},
      {"NUL in a name", pack_of({{std::string("on\0e", 4), "x"}})},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(add_memory_pack(c.pack, "/mem-test-2", &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // In several cases "one" is whole and only what follows is damaged, so finding it would mean
    // files were added before the entire pack was checked.
    EXPECT_FALSE(find_memory_file("/mem-test-2/one")) << c.what << ": a damaged pack added a file";
  }
  // A prefix ending in a slash gives the same paths as one without: the file is still found at
  // /mem-test-2/two.
  EXPECT_TRUE(add_memory_pack(good, "/mem-test-2/"));
  EXPECT_EQ(find_memory_file("/mem-test-2/two"), "2222");
}

TEST(MemoryFiles, ViewsStayValidWhileOtherThreadsAddFiles) {
  add_memory_file("/mem-test-3/first", std::string(1000, 'a'));
  // This view points at the held bytes and is taken before the writers start, so 800 more files
  // must neither move nor free them.
  const std::string_view first = *find_memory_file("/mem-test-3/first");
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        const std::string path = "/mem-test-3/" + std::to_string(t) + "/" + std::to_string(i);
        add_memory_file(path, std::string(64, char('a' + t)));
        // In a thread a failed ASSERT only leaves this lambda; the test goes on to join and
        // reports the failure.
        ASSERT_EQ(find_memory_file(path)->size(), 64u);
      }
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(first, std::string(1000, 'a'));
  // A path added again keeps its first bytes: views of it must not change.
  add_memory_file("/mem-test-3/first", "other");
  EXPECT_EQ(find_memory_file("/mem-test-3/first")->size(), 1000u);
}

// The browser's case: a letter's files arrive in a pack fetched when one of
// them is first wanted; a fetch that fails leaves the file missing.
TEST(MemoryFiles, AMissingFileIsAskedOfTheSourceOnceAndThenFoundHeld) {
  std::vector<std::string> asked;
  set_missing_file_source([&asked](const std::string& path) {
    asked.push_back(path);
    if (path.rfind("/mem-test-4/letter-1/", 0) == 0)
      add_memory_pack(pack_of({{"a.png", "A"}, {"b.ogg", "B"}}), "/mem-test-4/letter-1");
  });
  EXPECT_EQ(read_asset_file("/mem-test-4/letter-1/b.ogg"), "B");
  EXPECT_EQ(read_asset_file("/mem-test-4/letter-1/a.png"), "A");  // came in the same pack
  EXPECT_FALSE(read_asset_file("/mem-test-4/letter-2/a.png"));    // the fetch failed
  EXPECT_FALSE(asset_file_exists("/mem-test-4/letter-2/a.png"));
  // The source refers to the local list, so it must be gone before the test returns. From here a
  // missing file is simply missing, and letter-3 never appears in the list.
  set_missing_file_source(nullptr);
  EXPECT_FALSE(read_asset_file("/mem-test-4/letter-3/a.png"));
  // letter-1 is asked for once, since its pack brought both files. letter-2 appears twice because
  // a failure is not remembered: the read and the existence check each ask again.
  EXPECT_EQ(asked, (std::vector<std::string>{"/mem-test-4/letter-1/b.ogg", "/mem-test-4/letter-2/a.png",
                                             "/mem-test-4/letter-2/a.png"}));
}

// The main thread cannot wait for a fetch: it asks whether files can be read
// now. Held files and a machine that fetches nothing (the desktop) answer
// Ready without asking; otherwise the least available file decides.
TEST(MemoryFiles, FilesAreAsAvailableAsTheLeastAvailableOfThem) {
  using A = FileAvailability;
  add_memory_file("/mem-test-5/held", "h");
  // No source is set yet, so even a path that is not held counts as Ready.
  EXPECT_EQ(files_availability({"/mem-test-5/held", "/mem-test-5/coming"}, true), A::Ready)
      << "with nothing fetching files, every file is read where it lies";
  const std::map<std::string, A> states = {{"/mem-test-5/held", A::Unavailable},  // never asked: it is held
                                           {"/mem-test-5/ready", A::Ready},
                                           {"/mem-test-5/coming", A::Coming},
                                           {"/mem-test-5/gone", A::Unavailable}};
  std::vector<std::pair<std::string, bool>> asked;
  set_availability_source([&](const std::string& path, bool fetch) {
    asked.emplace_back(path, fetch);
    return states.at(path);
  });
  struct Case {
    std::vector<std::string> files;
    A expected;
  };
  const std::vector<Case> cases = {
      {{}, A::Ready},
      {{"/mem-test-5/held"}, A::Ready},
      {{"/mem-test-5/held", "/mem-test-5/ready"}, A::Ready},
      {{"/mem-test-5/ready", "/mem-test-5/coming", "/mem-test-5/held"}, A::Coming},
      {{"/mem-test-5/coming", "/mem-test-5/gone", "/mem-test-5/ready"}, A::Unavailable},
      {{"/mem-test-5/gone", "/mem-test-5/coming"}, A::Unavailable},
  };
  for (const Case& c : cases) {
    std::string names;
    for (const std::string& f : c.files) names += f + " ";
    EXPECT_EQ(files_availability(c.files, false), c.expected) << names;
  }
  // Drops what the cases above asked with fetch false, so that only the next call is compared.
  asked.clear();
  // A Coming file does not end the search: the ready one after it is asked too, with fetch passed
  // on, so one call can start the fetches of several files.
  EXPECT_EQ(files_availability({"/mem-test-5/held", "/mem-test-5/coming", "/mem-test-5/ready"}, true), A::Coming);
  EXPECT_EQ(asked,
            (std::vector<std::pair<std::string, bool>>{{"/mem-test-5/coming", true}, {"/mem-test-5/ready", true}}));
  // The source refers to locals of this test and must not outlive them. Without it, the path it
  // called Unavailable is Ready again.
  set_availability_source(nullptr);
  EXPECT_EQ(file_availability("/mem-test-5/gone", true), A::Ready);
}

}  // namespace
}  // namespace engine
