#include "game/characters/drag_notification.h"

#include <algorithm>

namespace game {

int DragNotification::subscribe(Listener listener) {
  int token = next_token_++;
  if (listener) listeners_.emplace_back(token, std::move(listener));
  return token;
}

void DragNotification::unsubscribe(int token) {
  std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

void DragNotification::raise() {
  // A copy, so listeners may change the list while it is being walked.
  const auto snapshot = listeners_;
  for (const auto& [token, listener] : snapshot) {
    bool still_there =
        std::any_of(listeners_.begin(), listeners_.end(), [t = token](const auto& l) { return l.first == t; });
    if (still_there) listener();
  }
}

}  // namespace game
