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

struct LanguageImage {
  engine::Ref<engine::Image> image;
  engine::AssetRef<engine::Sprite> english_sprite;
  engine::AssetRef<engine::Sprite> arabic_sprite;
};

struct LanguageObjects {
  engine::ObjectRef english;
  engine::ObjectRef arabic;
};

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::LanguageImage> {
  static const char* kind() { return "two-language picture"; }
  static bool load(game::LanguageImage& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const game::LanguageImage& v, FieldContext& ctx);
};

template <>
struct FieldCodec<game::LanguageObjects> {
  static const char* kind() { return "two-language object pair"; }
  static bool load(game::LanguageObjects& v, const nlohmann::json& j, FieldContext& ctx, std::string& err);
  static nlohmann::json save(const game::LanguageObjects& v, FieldContext& ctx);
};

}  // namespace engine
