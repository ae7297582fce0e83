#pragma once
// The sticker book of the selection screen: a page of 28 places, one per
// letter ("Place<n>" under `page`). A letter with its sticker shows its
// animal, bright; the others show the letter, faint. Read from the saved
// stickers each time it opens.
//
// Other buttons for the book go under its "Actions" object.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class StickerBook : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<StickerBook>& t);

  engine::ObjectRef book;  // the whole book, hidden until opened
  engine::ObjectRef page;  // holds Place1 .. Place28

  // A place without its sticker: the letter's own button art, this faint.
  static constexpr float kFaintAlpha = 0.3f;
  static std::string empty_sprite(int ordinal);

  void Open();
  void Close();
  bool open() const;
  // Letters whose place shows a sticker, as last opened.
  int filled() const { return filled_; }

 private:
  int filled_ = 0;
};

}  // namespace game
