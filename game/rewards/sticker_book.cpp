/*
 * Shows the saved stickers as a page of pictures. Open() walks the numbered places under the page,
 * looks up each letter's sticker in the preferences, sets picture and tint, and makes the book
 * visible last; Close() hides it again. The count made on that walk stays in filled_ until the
 * next Open(), so it does not follow stickers given in between.
 */
#include "game/rewards/sticker_book.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/rewards/reward_card.h"
#include "game/rewards/stickers.h"

namespace game {
namespace {

constexpr int kPlaces = 28;

}  // namespace

void StickerBook::describe(engine::TypeBuilder<StickerBook>& t) {
  t.field("book", &StickerBook::book)
      .field("page", &StickerBook::page)
      .operation("Open", &StickerBook::Open)
      .operation("Close", &StickerBook::Close);
}

std::string StickerBook::empty_sprite(int ordinal) { return "letters/" + std::to_string(ordinal) + "/button"; }

bool StickerBook::open() const {
  const engine::Object* b = book.get();
  return b && b->active_in_hierarchy();
}

void StickerBook::Open() {
  play_click();
  engine::Object* b = book.get();
  engine::Object* p = page.get();
  engine::Engine* e = engine::Engine::current();
  // Leaving before the count is reset keeps filled_ as it was at the last complete opening.
  if (!b || !p || !e) return;
  filled_ = 0;
  for (int n = 1; n <= kPlaces; ++n) {
    engine::Object* place = p->find("Place" + std::to_string(n));
    engine::Image* image = place ? place->get_component<engine::Image>() : nullptr;
    // A place that is absent or has no image is passed over and not counted, even if its sticker
    // is earned.
    if (!image) continue;
    const bool earned = has_sticker(e->prefs(), n);
    filled_ += earned ? 1 : 0;
    image->sprite = engine::AssetRef<engine::Sprite>(earned ? RewardCard::animal_sprite(n) : empty_sprite(n));
    image->color = earned ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, kFaintAlpha};
  }
  b->set_active(true);
}

void StickerBook::Close() {
  play_click();
  if (engine::Object* b = book.get()) b->set_active(false);
}

}  // namespace game
