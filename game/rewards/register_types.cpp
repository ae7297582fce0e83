#include "engine/core/type_registry.h"
#include "game/registration.h"
#include "game/rewards/letter_name_button.h"
#include "game/rewards/reward_card.h"
#include "game/rewards/sticker_book.h"

namespace game {

// Adds this subsystem's component types to the type registry.
void register_reward_types() {
  auto& types = engine::TypeRegistry::instance();
  types.add<LetterNameButton>("LetterNameButton");
  types.add<RewardCard>("RewardCard");
  types.add<StickerBook>("StickerBook");
}

}  // namespace game
