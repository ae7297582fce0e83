// Component types described as data, and the stand-ins a tool registers from
// such a description to check content without the program's code.
#include "engine/scene/type_description.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/content_loader.h"
#include "tests/engine/scene/scene_test_support.h"

namespace engine {
namespace {

using scene_testing::describe;
using scene_testing::SceneFixture;
using Json = nlohmann::json;

class TypeDescription : public SceneFixture {
 protected:
  // The errors of one object carrying one component of `type` with `fields`,
  // beside objects a reference may point at.
  std::vector<std::string> problems_of(const std::string& type, const Json& fields) {
    // Only blobs/one is entered in the store, so a case can name an asset that is known or, with
    // blobs/two, one that is not.
    scene_testing::add_blob_entry("blobs/one");
    // The Json braces matter: a braced list made up only of pairs that start with a string becomes
    // an object, any other becomes an array. The extra pair of braces round each component
    // therefore makes "components" a list of one. Subject comes last, after the objects its
    // references may name.
    const Json scene = {{"objects",
                         {{{"name", "Root"},
                           {"children",
                            {{{"name", "Probed"}, {"components", {{{"type", "SceneTestProbe"}}}}},
                             {{"name", "Marked"}, {"components", {{{"type", "SceneTestMarker"}}}}},
                             {{"name", "Subject"}, {"components", {{{"type", type}, {"fields", fields}}}}}}}}}}};
    // A new world for each call, so objects loaded for one type cannot answer references in the
    // run for another.
    World world;
    ContentLoader loader(world);
    std::vector<std::string> out;
    for (const ContentError& e : loader.load_text(scene.dump(), "probe.json").errors) {
      std::string field = e.field;
      // The type's own name is cut out here and in the message, or lists gathered under two names
      // could never be equal. "StandInChild.size" becomes "size", and the finished line reads
      // "Root/Subject size: expected a number". Both tests match at position 0 only, so a type
      // name further inside the text stays.
      if (field.rfind(type + ".", 0) == 0) field = field.substr(type.size() + 1);
      std::string message = e.message;
      if (message.rfind(type + " ", 0) == 0) message = "the type" + message.substr(type.size());
      out.push_back(e.object_path + " " + field + ": " + message);
    }
    return out;
  }
};

TEST_F(TypeDescription, WritesEachFieldsKindAndTheTypeAReferencePointsAt) {
  // One registered type is turned into its description, and every field of Probe must come out as
  // a kind in words. A component reference also carries the name of its type.
  const Json d = describe_types({TypeRegistry::instance().find("SceneTestProbe")})["types"]["SceneTestProbe"];
  EXPECT_EQ(d["fields"], (Json{{"count", "int"},
                               {"speed", "float"},
                               {"label", "string"},
                               {"flag", "bool"},
                               {"target", "object"},
                               {"partner", "component SceneTestProbe"},
                               {"blob", "asset"},
                               {"targets", "list of object"},
                               {"tint", "color"}}));
  // A type without operations still gets the key, with an empty list, while "base" is left out
  // altogether.
  EXPECT_EQ(d["operations"], Json::array());
  EXPECT_FALSE(d.contains("base"));
}

// The stand-in must find what the real type finds, value for value.
TEST_F(TypeDescription, AStandInFindsTheSameProblemsAsTheTypeItDescribes) {
  Json description = describe_types({TypeRegistry::instance().find("SceneTestProbe")});
  description["types"]["DescribedProbe"] = description["types"]["SceneTestProbe"];
  description["types"].erase("SceneTestProbe");
  ASSERT_EQ(register_described_types(description), std::vector<std::string>{});

  // In order: plain values, references that resolve, empty references, values of the wrong kind,
  // references that do not resolve, and a mixture with an unknown field name.
  const Json cases[] = {
      {{"count", 3}, {"speed", 2}, {"label", "x"}, {"flag", true}, {"tint", "#ff0000"}},
      {{"target", "Root/Marked"},
       {"partner", "Root/Probed"},
       {"blob", "blobs/one"},
       {"targets", {"Root", "Root/Probed"}}},
      {{"target", nullptr}, {"partner", nullptr}, {"blob", ""}, {"targets", Json::array()}},
      {{"count", "three"}, {"speed", "fast"}, {"label", 4}, {"flag", "yes"}, {"tint", "red"}},
      {{"target", "Root/Nowhere"},
       {"partner", "Root/Marked"},
       {"blob", "blobs/two"},
       {"targets", {"Root", "Root/Gone", "Root/Away"}}},
      {{"count", 2.5}, {"partner", 7}, {"targets", "Root"}, {"cuont", 1}},
  };
  for (const Json& fields : cases) {
    SCOPED_TRACE(fields.dump());
    // Whole vectors are compared, so the order of the errors has to agree as well as their text.
    EXPECT_EQ(problems_of("DescribedProbe", fields), problems_of("SceneTestProbe", fields));
  }
  // A spoilt value is noticed at all (the cases above are not all clean).
  EXPECT_EQ(problems_of("DescribedProbe", cases[4]).size(), 4u);
}

TEST_F(TypeDescription, AStandInHasItsBasesFieldsAndOperationsAndARegisteredTypeKeepsItsCode) {
  // SceneTestMarker is already registered by the fixture. Describing it again is accepted without
  // a problem, but the described field is not taken over.
  const Json description = Json::parse(R"({"types": {
      "StandInBase": {"fields": {"size": "float"}, "operations": ["Grow"]},
      "StandInChild": {"base": "StandInBase", "fields": {"label": "string"}, "operations": ["Shrink"]},
      "SceneTestMarker": {"fields": {"nothing": "int"}}}})");
  ASSERT_EQ(register_described_types(description), std::vector<std::string>{});
  const TypeInfo* child = TypeRegistry::instance().find("StandInChild");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->base, nullptr);
  EXPECT_EQ(child->base->name, "StandInBase");
  EXPECT_EQ(problems_of("StandInChild", {{"size", 2}, {"label", "l"}}), std::vector<std::string>{});
  EXPECT_EQ(problems_of("StandInChild", {{"size", "big"}}),
            std::vector<std::string>{"Root/Subject size: expected a number"});
  EXPECT_TRUE(child->operation("Shrink"));
  EXPECT_TRUE(child->base->operation("Grow"));
  // The real marker keeps its one field.
  EXPECT_TRUE(TypeRegistry::instance().find("SceneTestMarker")->field("note"));
  EXPECT_FALSE(TypeRegistry::instance().find("SceneTestMarker")->field("nothing"));
}

TEST_F(TypeDescription, AWrongDescriptionIsReportedAndRegistersNothing) {
  struct Case {
    const char* description;
    // A part of the expected message, looked for with find, so the rest of the wording is free to
    // change.
    const char* problem;
  };
  const Case cases[] = {
      {R"([])", "{\"types\""},
      {R"({"types": []})", "{\"types\""},
      {R"({"types": {"WrongA": 3}})", "type \"WrongA\": expected an object"},
      {R"({"types": {"WrongB": {"fields": ["x"]}}})", "\"fields\" maps"},
      {R"({"types": {"WrongC": {"fields": {"x": 1}}}})", "field \"x\" is a string"},
      {R"({"types": {"WrongD": {"operations": "Go"}}})", "\"operations\" is a list"},
      {R"({"types": {"WrongE": {"base": "Nobody"}}})", "no type \"Nobody\""},
      {R"({"types": {"WrongF": {"feilds": {}}}})", "unknown key \"feilds\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    Json description = Json::parse(c.description);
    // A valid type is put beside the wrong one to show that registration is all or nothing. Json
    // keeps its keys sorted, so RightOne is met before the Wrong names, and code that registered
    // types as it read them would leave it behind. The first two cases have no object to add it
    // to; the is_object test on the left also keeps the string key away from an array, where it
    // would throw.
    if (description.is_object() && description["types"].is_object()) description["types"]["RightOne"] = Json::object();
    const std::vector<std::string> problems = register_described_types(description);
    // Exactly one problem for each description; the assertion also guards the index below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(TypeRegistry::instance().find("RightOne"), nullptr);
  }
}

}  // namespace
}  // namespace engine
