#pragma once
// The menu's two-language records, filled in content: a picture with its
// English and Arabic sprites, and a pair of objects of which one is shown.
//
//   {"Image": "Canvas/Title", "english_sprite": "art/ui/title_en", "arabic_sprite": "art/ui/title_ar"}
//   {"English": "Canvas/PlayEn", "Arabic": "Canvas/PlayAr"}
//
// A key left out keeps its empty reference.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace game {

struct ArabicAndEnglish {
  engine::Ref<engine::Image> Image;
  engine::AssetRef<engine::Sprite> english_sprite;
  engine::AssetRef<engine::Sprite> arabic_sprite;
};

struct ArabicAndEnglishAcAndDc {
  engine::ObjectRef english;
  engine::ObjectRef arabic;
};

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::ArabicAndEnglish> {
  static const char* kind() { return "two-language picture"; }
  static bool load(game::ArabicAndEnglish& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const game::ArabicAndEnglish& v, FieldContext& ctx);
};

template <>
struct FieldCodec<game::ArabicAndEnglishAcAndDc> {
  static const char* kind() { return "two-language object pair"; }
  static bool load(game::ArabicAndEnglishAcAndDc& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const game::ArabicAndEnglishAcAndDc& v, FieldContext& ctx);
};

}  // namespace engine
