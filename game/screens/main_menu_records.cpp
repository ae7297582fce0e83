/*
 * Turns the menu's two-language records into JSON objects and back, handing each member to the
 * codec of its own type. Loading checks that the value is an object and then goes through its keys
 * with load_member, while saving writes every key under the names loading looks for.
 */
#include "game/screens/main_menu_records.h"

namespace engine {
namespace {

// Reads one key of a record with the codec of its member; a missing key
// leaves the member as it was.
template <class F>
bool load_member(F& member, const nlohmann::json& record, const char* key, FieldContext& ctx, std::string& err) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  std::string e;
  if (FieldCodec<F>::load(member, *it, ctx, e)) return true;
  // Only the first failure is kept, with its key in front: if "EngSp" and "ArabicSp" both fail,
  // err names "EngSp".
  if (err.empty()) err = std::string(key) + ": " + e;
  return false;
}

// Looking up a key in JSON that is not an object finds nothing, so without this check a plain
// number would load as a record with all its keys left out.
bool expect_object(const nlohmann::json& j, std::string& err) {
  if (j.is_object()) return true;
  err = "expected an object";
  return false;
}

}  // namespace

bool FieldCodec<game::LanguageImage>::load(game::LanguageImage& v, const nlohmann::json& j, FieldContext& ctx,
                                           std::string& err) {
  if (!expect_object(j, err)) return false;
  // Every key is tried, so one wrong entry does not hide the others.
  bool ok = load_member(v.image, j, "Image", ctx, err);
  ok = load_member(v.english_sprite, j, "EngSp", ctx, err) && ok;
  ok = load_member(v.arabic_sprite, j, "ArabicSp", ctx, err) && ok;
  return ok;
}

nlohmann::json FieldCodec<game::LanguageImage>::save(const game::LanguageImage& v, FieldContext& ctx) {
  return {{"Image", FieldCodec<Ref<Image>>::save(v.image, ctx)},
          {"EngSp", FieldCodec<AssetRef<Sprite>>::save(v.english_sprite, ctx)},
          {"ArabicSp", FieldCodec<AssetRef<Sprite>>::save(v.arabic_sprite, ctx)}};
}

bool FieldCodec<game::LanguageObjects>::load(game::LanguageObjects& v, const nlohmann::json& j, FieldContext& ctx,
                                             std::string& err) {
  if (!expect_object(j, err)) return false;
  bool ok = load_member(v.english, j, "English", ctx, err);
  // The call stands before && ok, as the other way round a failed "English" would skip "Arabic".
  ok = load_member(v.arabic, j, "Arabic", ctx, err) && ok;
  return ok;
}

nlohmann::json FieldCodec<game::LanguageObjects>::save(const game::LanguageObjects& v, FieldContext& ctx) {
  return {{"English", FieldCodec<ObjectRef>::save(v.english, ctx)},
          {"Arabic", FieldCodec<ObjectRef>::save(v.arabic, ctx)}};
}

}  // namespace engine
