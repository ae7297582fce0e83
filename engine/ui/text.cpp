/*
 * Lists the label's fields and its SetText operation under the names the type registry knows them
 * by.
 */
#include "engine/ui/text.h"

#include "engine/core/type_registry.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("font", &Text::font)
      .field("size", &Text::size)
      .field("color", &Text::color)
      .field("align", &Text::align)
      .field("wrap", &Text::wrap)
      .operation("SetText", &Text::set_text);
}

}  // namespace engine
