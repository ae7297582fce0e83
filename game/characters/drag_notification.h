#pragma once
// A notification without arguments that a draggable toy raises on press,
// drag and release. Listeners subscribe and get a token to unsubscribe with;
// raising with no listener does nothing.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class DragNotification {
 public:
  using Listener = std::function<void()>;

  // Returns the token that unsubscribes this listener.
  int subscribe(Listener listener);
  void unsubscribe(int token);
  // Calls every listener subscribed when it starts, in subscription order.
  // A listener may subscribe or unsubscribe others meanwhile: one that is
  // unsubscribed before its turn is not called.
  void raise();

  bool empty() const { return listeners_.empty(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_token_ = 1;
};

}  // namespace game
