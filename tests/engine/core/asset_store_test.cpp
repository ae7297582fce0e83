// The asset store is shared by the main thread and a scene's loading thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/asset.h"

namespace engine {
namespace {

struct Plain : Asset {};

// The store is one instance for the whole process, so it is cleared on both sides of each test.
// The flags form a handshake with the slow loader: it sets `started` once it is inside the decode,
// and stays there until the test sets `release`.
class AssetStoreThreads : public ::testing::Test {
 protected:
  void SetUp() override { store().clear(); }
  void TearDown() override { store().clear(); }
  static AssetStore& store() { return AssetStore::instance(); }

  // A loader of kind "slow" that holds its decode until `release` is set.
  void add_slow_kind() {
    // The loader captures the fixture, so no decode may outlive the test. The futures are locals
    // of the test body, and one made by std::async waits for its task when destroyed.
    store().set_loader("slow", [this](const AssetEntry&) -> std::unique_ptr<Asset> {
      ++decodes;
      started = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return std::make_unique<Plain>();
    });
  }

  // Atomic because the loader runs on an async thread while the test thread reads and sets them.
  std::atomic<int> decodes{0};
  std::atomic<bool> started{false}, release{false};
};

// Hang guard: a lookup that blocks is a fault, and the test must end anyway.
constexpr auto kHang = std::chrono::seconds(10);

TEST_F(AssetStoreThreads, ALoadedAssetIsFoundWhileAnotherIsBeingDecoded) {
  add_slow_kind();
  store().add_entry({.id = "big", .kind = "slow", .file = "big.png"});
  // This asset is added ready made, so finding it needs no loader.
  auto ready = std::make_unique<Plain>();
  ready->set_id("small");
  store().add(std::move(ready));

  auto loading = std::async(std::launch::async, [] { return store().find("big"); });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto lookup = std::async(std::launch::async, [] { return store().find("small"); });
  const bool answered = lookup.wait_for(kHang) == std::future_status::ready;
  // Must come before the assertion. A failed ASSERT returns at once, and the futures' destructors
  // would then wait forever for a loader still spinning on `release`.
  release = true;
  ASSERT_TRUE(answered) << "the lookup waited behind the other asset's decode";
  EXPECT_NE(lookup.get(), nullptr);
  EXPECT_NE(loading.get(), nullptr);
}

TEST_F(AssetStoreThreads, TwoThreadsAskingForOneAssetDecodeItOnceAndGetTheSameOne) {
  add_slow_kind();
  store().add_entry({.id = "big", .kind = "slow", .file = "big.png"});
  auto first = std::async(std::launch::async, [] { return store().find("big"); });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The second lookup may arrive during the decode or just after it. Either way it must get the
  // first one's pointer and leave the count at 1.
  auto second = std::async(std::launch::async, [] { return store().find("big"); });
  release = true;
  ASSERT_EQ(first.wait_for(kHang), std::future_status::ready);
  ASSERT_EQ(second.wait_for(kHang), std::future_status::ready);
  Asset* a = first.get();
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(second.get(), a);
  EXPECT_EQ(decodes, 1);
}

// Three ways to find nothing: a loader that returns null, an entry whose kind has no loader, and
// an id with no entry. The second lookup of "bad" must not run the loader again, so `calls` stays
// at 1.
TEST_F(AssetStoreThreads, AFailedDecodeIsRememberedAndWaitersSeeNothing) {
  int calls = 0;
  store().set_loader("broken", [&](const AssetEntry&) -> std::unique_ptr<Asset> {
    ++calls;
    return nullptr;
  });
  store().add_entry({.id = "bad", .kind = "broken", .file = "bad.png"});
  store().add_entry({.id = "odd", .kind = "no such kind", .file = "odd.bin"});
  EXPECT_EQ(store().find("bad"), nullptr);
  EXPECT_EQ(store().find("bad"), nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(store().find("odd"), nullptr);
  EXPECT_EQ(store().find("never listed"), nullptr);
}

}  // namespace
}  // namespace engine
