// The toys' notifications: subscribe, unsubscribe, and listeners that
// change the list while it is raised.
#include "game/characters/drag_notification.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(DragNotification, ListenersHearInOrderUntilTheyUnsubscribe) {
  DragNotification n;
  std::string heard;
  n.raise();  // nobody listening: nothing happens
  int a = n.subscribe([&] { heard += "a"; });
  n.subscribe([&] { heard += "b"; });
  int empty = n.subscribe(nullptr);  // an empty listener is not kept
  n.raise();
  EXPECT_EQ(heard, "ab");
  n.unsubscribe(a);
  n.unsubscribe(a);      // twice is harmless
  n.unsubscribe(empty);  // so is a token with nothing behind it
  n.unsubscribe(12345);
  n.raise();
  EXPECT_EQ(heard, "abb");
}

TEST(DragNotification, ChangesMadeWhileRaisingApplyAtOnceToWhoIsStillCalled) {
  DragNotification n;
  std::string heard;
  int c = 0;
  n.subscribe([&] {
    heard += "a";
    n.unsubscribe(c);                      // a later listener taken off before its turn
    n.subscribe([&] { heard += "new"; });  // a new one waits for the next raise
  });
  n.subscribe([&] { heard += "b"; });
  c = n.subscribe([&] { heard += "c"; });
  n.raise();
  EXPECT_EQ(heard, "ab");
  heard.clear();
  n.raise();
  EXPECT_EQ(heard, "abnew");
}

}  // namespace
}  // namespace game
