// The cooker does not link the game: it checks scenes and boards against
// content/game_types.json. That file must describe the game's types as they
// are, or the cooker would pass content the game cannot load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/type_registry.h"
#include "engine/media/media_types.h"
#include "engine/scene/template.h"
#include "engine/scene/type_description.h"
#include "engine/sequence/sequence_types.h"
#include "engine/ui/ui_types.h"
#include "game/components.h"

namespace game {
namespace {

using Json = nlohmann::json;

const char* const kFile = LDG_SOURCE_DIR "/content/game_types.json";
const char* const kAbout =
    "The game's component types as the cooker checks content against them. "
    "Written by tests/game/game_types_test.cpp with LDG_WRITE_GAME_TYPES=1; do not edit by hand.";

Json game_types_now() {
  engine::register_ui_types();
  engine::register_media_types();
  engine::register_sequence_types();
  engine::register_content_loaders();
  register_game_types();
  std::vector<const engine::TypeInfo*> ours;
  for (const engine::TypeInfo* t : engine::TypeRegistry::instance().all())
    if (t->owner == kGameTypesOwner) ours.push_back(t);
  return engine::describe_types(ours);
}

TEST(GameTypes, TheCookersDescriptionIsTheGamesOwn) {
  Json now = game_types_now();
  ASSERT_GT(now["types"].size(), 20u) << "the game's types are not marked as the game's";
  // A reference names the type it points at, or the cooker could not check it.
  for (const auto& [name, type] : now["types"].items())
    for (const auto& [field, kind] : type["fields"].items())
      EXPECT_FALSE(kind == "component" || kind == "list of component") << name << "." << field;
  if (std::getenv("LDG_WRITE_GAME_TYPES")) {
    Json file = {{"about", kAbout}, {"types", now["types"]}};
    std::ofstream(kFile, std::ios::trunc) << file.dump(2) << "\n";
  }
  std::ifstream in(kFile);
  ASSERT_TRUE(in) << kFile << " is missing: run this test with LDG_WRITE_GAME_TYPES=1";
  std::stringstream text;
  text << in.rdbuf();
  const Json written = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(written.is_discarded()) << kFile << " is not JSON";
  for (const auto& [name, type] : now["types"].items()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(written["types"].contains(name)) << "not described: run this test with LDG_WRITE_GAME_TYPES=1";
    EXPECT_EQ(written["types"][name], type) << "described otherwise: run this test with LDG_WRITE_GAME_TYPES=1";
  }
  for (const auto& [name, type] : written["types"].items())
    EXPECT_TRUE(now["types"].contains(name)) << name << " is described but the game has no such type";
}

}  // namespace
}  // namespace game
