/*
 * Checks scene files that include templates by id: the template's objects are built in place of
 * the entry, and the entry's own properties are laid over the template's root. Templates are
 * registered in the shared AssetStore first, then a board text is loaded that names them.
 * References are resolved per document, so a path in a template starts at that template's root,
 * while the including file uses the name it gave the instance. Problems follow the same split and
 * are reported against the document in which they occur.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/content_loader.h"
#include "tests/engine/scene/scene_test_support.h"

namespace engine {
namespace {

using scene_testing::describe;
using scene_testing::Marker;
using scene_testing::Probe;
using scene_testing::SceneFixture;

class ContentTemplates : public SceneFixture {
 protected:
  // The id doubles as the file name: "Parts/Frame" is written to Parts/Frame.json under the test's
  // folder. The entry must be added before a load that names the id.
  void add_template(const std::string& id, const std::string& text) {
    AssetStore::instance().add_entry({id, "template", folder.write(id + ".json", text)});
  }
};

// The target path begins with "Frame", the root's name in this file. The instances below get other
// names, so the path holds only if it is resolved against the template and not the finished tree.
const char* kFrame = R"({"objects": [
  {"name": "Frame", "rect": {"size": [100, 50], "anchored_position": [1, 2]},
   "components": [{"type": "SceneTestProbe", "fields": {"target": "Frame/Corner", "count": 1}}],
   "children": [{"name": "Corner", "components": [{"type": "SceneTestMarker"}]}]}]})";

TEST_F(ContentTemplates, InstancesInAFileShareTheTemplateAndTakeTheirOverrides) {
  add_template("Parts/Frame", kFrame);
  World w;
  ContentLoad result = ContentLoader(w).load_text(R"({"objects": [
    {"name": "Board", "rect": {"size": [800, 600]},
     "components": [{"type": "SceneTestProbe", "fields": {"target": "Board/Left/Corner", "partner": "Board/Right"}}],
     "children": [
       {"template": "Parts/Frame", "name": "Left", "rect": {"anchored_position": [-200, 0]}},
       {"template": "Parts/Frame", "name": "Right", "active": false, "scale": [2, 2, 1]}]}]})",
                                                  "board.json");
  ASSERT_TRUE(result.errors.empty()) << describe(result.errors);

  Object* left = w.find_by_path("Board/Left");
  Object* right = w.find_by_path("Board/Right");
  ASSERT_TRUE(left && right);
  // Overrides change only what they name.
  EXPECT_EQ(left->anchored_position(), Vec2(-200, 0));
  // The override's rect names just the anchored position, so the size comes from the template; the
  // rectangle is merged and not replaced.
  EXPECT_EQ(left->size_delta(), Vec2(100, 50));
  EXPECT_TRUE(left->active_self());
  EXPECT_EQ(right->anchored_position(), Vec2(1, 2));
  EXPECT_FALSE(right->active_self());
  EXPECT_EQ(right->local_scale(), Vec3(2, 2, 1));

  // The template's own paths ("Frame/Corner") resolve inside each instance,
  // whatever the instance is called.
  EXPECT_EQ(left->get_component<Probe>()->target.get(), left->find("Corner"));
  EXPECT_EQ(right->get_component<Probe>()->target.get(), right->find("Corner"));
  // Without this the two checks above could both pass on one corner shared by the instances.
  EXPECT_NE(left->find("Corner"), right->find("Corner"));

  // The including file reaches into an instance by the instance's name.
  auto* board = w.find_by_path("Board")->get_component<Probe>();
  EXPECT_EQ(board->target.get(), left->find("Corner"));
  // The instance's root carries the template's Probe, which the including file can refer to
  // although it does not list that component itself.
  EXPECT_EQ(board->partner.get(), right->get_component<Probe>());
}

TEST_F(ContentTemplates, TemplateProblemsAreReportedWhereTheyAreAndTheRestBuilds) {
  add_template("Parts/Flawed", R"({"objects": [
    {"name": "Frame", "components": [{"type": "SceneTestProbe", "fields": {"count": "lots"}}]}]})");
  add_template("Parts/Loop", R"({"objects": [
    {"name": "Loop", "children": [{"template": "Parts/Loop", "name": "Again"}]}]})");
  add_template("Parts/Frame", kFrame);
  add_template("Parts/Broken", "{\"objects\": [");
  World w;
  ContentLoad result = ContentLoader(w).load_text(R"({"objects": [
    {"name": "Board", "children": [
      {"template": "Parts/Flawed", "name": "A"},
      {"template": "Parts/Loop", "name": "B"},
      {"template": "Parts/Missing", "name": "C"},
      {"template": "Parts/Frame", "name": "D", "children": []},
      {"template": "Parts/Broken", "name": "E"},
      {"template": 7, "name": "F"}]}]})",
                                                  "board.json");

  struct Expected {
    std::string file, object_path, field, message_part;
  };
  const std::string flawed = folder.path() + "/Parts/Flawed.json";
  const std::string loop = folder.path() + "/Parts/Loop.json";
  // The bad count in A is placed at "Frame" in the template's file, not at "Board/A", since that
  // is where it has to be corrected. The entries from C to F are wrong in the board itself and are
  // placed there under the instance's name.
  const std::vector<Expected> expected = {
      {flawed, "Frame", "SceneTestProbe.count", "whole number"},  // against the template's own file
      {loop, "Loop/Again", "template", "includes itself"},
      {"board.json", "Board/C", "template", "no template \"Parts/Missing\""},
      {"board.json", "Board/D", "children", "overrides only"},
      {"board.json", "Board/E", "template", "no template \"Parts/Broken\""},
      {"board.json", "Board/F", "template", "expected a template path"},
  };
  for (const Expected& e : expected) {
    bool found = false;
    for (const ContentError& got : result.errors)
      found |= got.file == e.file && got.object_path == e.object_path && got.field == e.field &&
               got.message.find(e.message_part) != std::string::npos;
    EXPECT_TRUE(found) << e.object_path << " [" << e.field << "]; got:\n" << describe(result.errors);
  }
  // The loop adds one error, not one for each level, and the parse error of Parts/Broken is not in
  // this list: the board only learns that there is no such template.
  EXPECT_EQ(result.errors.size(), expected.size()) << describe(result.errors);
  // The broken template's own file is named in the log, with its line.
  EXPECT_TRUE(logged_warning("Parts/Broken.json:1:"));

  Object* board = w.find_by_path("Board");
  ASSERT_NE(board, nullptr);
  EXPECT_NE(board->find("A"), nullptr);
  ASSERT_NE(board->find("B"), nullptr);  // the loop is cut where it comes back
  // B is the template's root, built once; its only child would have been the template again and is
  // left out.
  EXPECT_EQ(board->find("B")->child_count(), 0u);
  // The "children" key on D is refused, and its empty list does not clear the children that the
  // template brings.
  EXPECT_NE(board->find("D/Corner"), nullptr);
  EXPECT_EQ(board->find("C"), nullptr);
  // A, B and D remain; entries whose template could not be had leave no empty object behind.
  EXPECT_EQ(board->child_count(), 3u);
}

}  // namespace
}  // namespace engine
