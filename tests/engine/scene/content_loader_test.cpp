/*
 * Feeds JSON scene text to ContentLoader and checks the objects it builds in a World against the
 * list of problems it returns. The fixture's Probe and Marker components serve as targets: Probe
 * has fields of many kinds and also records what it saw when its creation callback ran. The tests
 * cover faulty content, broken or misshapen documents, references between objects, placement of
 * rectangles and transforms, and writing fields back out as JSON. Each load is given a World that
 * the test made for it, so counts of roots and lookups by path are not disturbed by other cases.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/content_loader.h"
#include "engine/scene/field_dump.h"
#include "tests/engine/scene/scene_test_support.h"

namespace engine {
namespace {

using scene_testing::describe;
using scene_testing::Marker;
using scene_testing::Probe;
using scene_testing::SceneFixture;

class ContentLoading : public SceneFixture {};

// One file with a problem of every kind beside content that is right.
const char* kFlawedScene = R"({"objects": [
  {"name": "Canvas", "rect": {"size": [1920, 1080]},
   "children": [
     {"name": "Good", "components": [
       {"type": "SceneTestProbe", "fields": {"count": 3, "label": "ok", "target": "Canvas/Board"}}]},
     {"name": "Board", "active": "yes",
      "rect": {"pivot": "middle", "size": [300, 200], "spin": 1},
      "components": [
        {"type": "SceneTestProbe", "fields": {"count": "three", "speed": 2.5, "target": "Canvas/Nowhere",
                                              "blob": "no/such/blob", "cuont": 1, "partner": "Canvas/Plain"}},
        {"type": "Wobble", "fields": {"x": 1}},
        {"type": "SceneTestMarker", "enabled": "no", "fields": {"note": "kept"}}]},
     {"name": "Plain", "colour": "red", "components": ["SceneTestMarker", {"type": "SceneTestMarker"}]}
   ]}
]})";

TEST_F(ContentLoading, FlawedFileLoadsWhatIsRightAndNamesFileObjectAndFieldOfEachProblem) {
  World w;
  std::string file = folder.write("flawed.json", kFlawedScene);
  ContentLoader loader(w);
  ContentLoad result = loader.load_file(file);

  // Only a part of the message is compared, so the wording around it can change without breaking
  // the test.
  struct Expected {
    const char* object_path;
    const char* field;
    const char* message_part;
  };
  // The field text tells how deep the problem lies: "active" is the object's own, "rect.pivot" is
  // inside its rectangle and "SceneTestProbe.count" is in a component of that type. A component
  // whose type cannot be read is named by its index, as in components[0]. The partner case differs
  // from the target case: Canvas/Plain exists but holds only a marker, so the path resolves and
  // the component lookup fails.
  const Expected expected[] = {
      {"Canvas/Board", "active", "true or false"},
      {"Canvas/Board", "rect.pivot", "expected"},
      {"Canvas/Board", "rect.spin", "unknown rectangle property"},
      {"Canvas/Board", "SceneTestProbe.count", "whole number"},
      {"Canvas/Board", "SceneTestProbe.target", "no object at \"Canvas/Nowhere\""},
      {"Canvas/Board", "SceneTestProbe.blob", "no asset \"no/such/blob\""},
      {"Canvas/Board", "SceneTestProbe.cuont", "has no field"},
      {"Canvas/Board", "SceneTestProbe.partner", "no component of the wanted type"},
      {"Canvas/Board", "Wobble", "unknown component type"},
      {"Canvas/Board", "SceneTestMarker.enabled", "true or false"},
      {"Canvas/Plain", "colour", "unknown object property"},
      {"Canvas/Plain", "components[0]", "type"},
  };
  for (const Expected& e : expected) {
    bool found = false;
    for (const ContentError& got : result.errors)
      found |= got.file == file && got.object_path == e.object_path && got.field == e.field &&
               got.message.find(e.message_part) != std::string::npos;
    EXPECT_TRUE(found) << e.object_path << " [" << e.field << "] not reported; got:\n" << describe(result.errors);
  }
  // With every expected problem found above, an equal count means that nothing right was reported
  // as wrong.
  EXPECT_EQ(result.errors.size(), std::size(expected)) << describe(result.errors);
  // Each problem is also logged as one warning, so the log has as many warnings as the result has
  // errors.
  EXPECT_EQ(log().count(LogLevel::warning), std::size(expected));
  EXPECT_TRUE(logged_warning("flawed.json: Canvas/Board [SceneTestProbe.cuont]"));

  // Everything that was right is there.
  ASSERT_EQ(result.roots.size(), 1u);
  Object* board = w.find_by_path("Canvas/Board");
  Object* good = w.find_by_path("Canvas/Good");
  ASSERT_TRUE(board && good && w.find_by_path("Canvas/Plain"));
  auto* good_probe = good->get_component<Probe>();
  ASSERT_NE(good_probe, nullptr);
  // The good probe lies before Board in the file, so its target is an object that did not exist
  // yet when the probe was read.
  EXPECT_EQ(good_probe->count, 3);
  EXPECT_EQ(good_probe->label, "ok");
  EXPECT_EQ(good_probe->target.get(), board);
  auto* board_probe = board->get_component<Probe>();
  ASSERT_NE(board_probe, nullptr);
  // speed stands between a bad count and a bad target in the same component; one rejected field
  // does not stop the others from being filled.
  EXPECT_FLOAT_EQ(board_probe->speed, 2.5f);
  // A rejected value leaves the field at its default and is not converted, so "three" gives 0
  // here. The same holds below for the active flag, the pivot and the marker's enabled flag.
  EXPECT_EQ(board_probe->count, 0);
  EXPECT_EQ(board_probe->target.get(), nullptr);
  EXPECT_TRUE(board_probe->blob.empty());
  EXPECT_TRUE(board->active_self());
  EXPECT_EQ(board->size_delta(), Vec2(300, 200));
  EXPECT_EQ(board->pivot(), Vec2(0.5f, 0.5f));
  auto* marker = board->get_component<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->note, "kept");
  EXPECT_TRUE(marker->enabled());
  // The bare string in the list is refused and the entry after it is still built, which leaves one
  // component.
  EXPECT_EQ(w.find_by_path("Canvas/Plain")->components().size(), 1u);
}

TEST_F(ContentLoading, BrokenJsonIsReportedWithLineAndColumnAndBuildsNothing) {
  struct Case {
    const char* text;
    int line, column;
  };
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", 2, 16},  // a comma before the closing brace
      {"{\"objects\": [\n  {\"name\": \"A\"}\n", 3, 1},      // cut off
      {"\n\n   objects", 3, 4},                              // not JSON at all
  };
  for (const Case& c : cases) {
    // A new world for each case makes the check for no roots speak for that case alone.
    World w;
    std::string file = folder.write("broken.json", c.text);
    ContentLoad result = ContentLoader(w).load_file(file);
    ASSERT_EQ(result.errors.size(), 1u) << c.text;
    const ContentError& e = result.errors[0];
    EXPECT_EQ(e.file, file);
    EXPECT_EQ(e.line, c.line) << c.text << "\n" << e.message;
    EXPECT_EQ(e.column, c.column) << c.text << "\n" << e.message;
    EXPECT_NE(e.message.find("broken JSON"), std::string::npos);
    EXPECT_TRUE(result.roots.empty());
    EXPECT_TRUE(w.roots().empty());
  }
}

TEST_F(ContentLoading, WrongDocumentShapesAndMissingFilesAreReported) {
  struct Case {
    const char* text;
    const char* field;
  };
  // An array at the top has no property to blame, so its field is empty. A missing "objects" and
  // one of the wrong type are both reported under that name.
  const Case cases[] = {
      {"[]", ""},
      {"{\"object\": []}", "objects"},
      {"{\"objects\": {\"name\": \"A\"}}", "objects"},
  };
  for (const Case& c : cases) {
    World w;
    // load_text has no file of its own; the second argument is the name that its errors carry.
    ContentLoad result = ContentLoader(w).load_text(c.text, "shape.json");
    ASSERT_EQ(result.errors.size(), 1u) << c.text;
    EXPECT_EQ(result.errors[0].file, "shape.json");
    EXPECT_EQ(result.errors[0].field, c.field);
    EXPECT_TRUE(w.roots().empty());
  }
  World w;
  ContentLoad missing = ContentLoader(w).load_file(folder.path() + "/nothing-here.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].message.find("cannot read"), std::string::npos);
}

// First points forward to Second/Child and that child points back to First, so no order of
// creation could satisfy both without a separate step that resolves references. Hidden and Off
// hold the two cases in which callbacks are held back.
const char* kForwardReferences = R"({"objects": [
  {"name": "First", "components": [{"type": "SceneTestProbe", "fields": {
     "count": 5, "target": "Second/Child", "partner": "Second/Child", "targets": ["Second", "First", "Second/Child"]}}]},
  {"name": "Hidden", "active": false, "components": [{"type": "SceneTestProbe", "fields": {"count": 9, "target": "First"}}]},
  {"name": "Off", "components": [{"type": "SceneTestProbe", "enabled": false, "fields": {"count": 4}}]},
  {"name": "Second", "children": [
     {"name": "Child", "components": [{"type": "SceneTestProbe", "fields": {"count": 7, "target": "First"}}]}]}
]})";

TEST_F(ContentLoading, ReferencesToObjectsLaterInTheFileResolveAndCreationCallbacksSeeFilledFields) {
  World w;
  ContentLoad result = ContentLoader(w).load_text(kForwardReferences, "forward.json");
  ASSERT_TRUE(result.errors.empty()) << describe(result.errors);
  Object* first = w.find_by_path("First");
  Object* child = w.find_by_path("Second/Child");
  ASSERT_TRUE(first && child);
  auto* p = first->get_component<Probe>();
  auto* cp = child->get_component<Probe>();
  EXPECT_EQ(p->target.get(), child);
  // target holds the object at the path, while partner, given the same path, holds the Probe found
  // on that object.
  EXPECT_EQ(p->partner.get(), cp);
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), w.find_by_path("Second"));
  EXPECT_EQ(p->targets[1].get(), first);
  EXPECT_EQ(p->targets[2].get(), child);

  // Creation callbacks ran after every field of the file was filled, also
  // for the object created before the one it points at.
  EXPECT_TRUE(p->awoke);
  // These copies were taken inside the callback. A value of 0 or a null target here would mean
  // that the callback ran before the fields were filled, even if the fields are right by now.
  EXPECT_EQ(p->count_at_awake, 5);
  EXPECT_EQ(p->target_at_awake, child);
  EXPECT_EQ(cp->count_at_awake, 7);
  EXPECT_EQ(cp->target_at_awake, first);

  // A disabled component wakes but is not enabled; a hidden object wakes when shown.
  auto* off = w.find_by_path("Off")->get_component<Probe>();
  EXPECT_TRUE(off->awoke);
  EXPECT_FALSE(off->enabled_called);
  Object* hidden = w.find_by_path("Hidden");
  auto* hp = hidden->get_component<Probe>();
  // The fields of a hidden object are filled during the load like the others, but its callback
  // waits until set_active(true), where it then sees 9 and First.
  EXPECT_FALSE(hp->awoke);
  hidden->set_active(true);
  EXPECT_TRUE(hp->awoke);
  EXPECT_EQ(hp->count_at_awake, 9);
  EXPECT_EQ(hp->target_at_awake, first);
}

TEST_F(ContentLoading, PathsAreFromTheFilesOwnRootsNotTheWorlds) {
  World w;
  // A world object with the same path as one in the file must not be picked.
  Object* decoy = w.create_object("Second");
  w.create_object("Child", decoy);
  Object* holder = w.create_object("Holder");
  ContentLoad result = ContentLoader(w).load_text(kForwardReferences, "forward.json", holder);
  ASSERT_TRUE(result.errors.empty()) << describe(result.errors);
  // The file's four top-level objects are its roots even though they now hang under holder.
  ASSERT_EQ(result.roots.size(), 4u);
  for (Object* r : result.roots) EXPECT_EQ(r->parent(), holder);
  Object* child = holder->find("Second/Child");
  ASSERT_NE(child, nullptr);
  // The target must be the child below holder; the decoy's child would also be non-null, so a
  // plain null check would not tell them apart.
  EXPECT_EQ(holder->find("First")->get_component<Probe>()->target.get(), child);
}

TEST_F(ContentLoading, RectangleAndTransformAreApplied) {
  World w;
  // The pivot is written as an object with x and y and the other vectors as arrays, so both forms
  // go through the same load.
  ContentLoad result = ContentLoader(w).load_text(R"({"objects": [
    {"name": "Canvas", "rect": {"size": [1920, 1080]}, "children": [
      {"name": "Panel", "tag": "Board", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 0], "pivot": {"x": 0, "y": 1},
                          "anchored_position": [10, -20], "size": [-40, 300], "z": 5},
       "rotation": [0, 0, 90], "scale": [2, 2, 1]},
      {"name": "Spot", "position": [3, 4, 5]}]}]})",
                                                  "rect.json");
  ASSERT_TRUE(result.errors.empty()) << describe(result.errors);
  Object* panel = w.find_by_path("Canvas/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tag(), "Board");
  EXPECT_EQ(panel->anchor_min(), Vec2(0, 0));
  EXPECT_EQ(panel->anchor_max(), Vec2(1, 0));
  EXPECT_EQ(panel->pivot(), Vec2(0, 1));
  EXPECT_EQ(panel->anchored_position(), Vec2(10, -20));
  EXPECT_FLOAT_EQ(panel->anchored_position_3d().z, 5);
  // Across, the anchors span the whole parent: 1920 * (1 - 0) - 40 = 1880. Upwards both anchors
  // are 0, so the parent adds nothing and the height is the plain 300.
  EXPECT_EQ(panel->rect_size(), Vec2(1880, 300));  // stretched across the canvas, 40 narrower
  EXPECT_NEAR(panel->local_euler().z, 90, 1e-3);
  EXPECT_EQ(panel->local_scale(), Vec3(2, 2, 1));
  Object* spot = w.find_by_path("Canvas/Spot");
  // An object without a "rect" key gets no rectangle and is placed by its position alone.
  EXPECT_FALSE(spot->has_rect());
  EXPECT_EQ(spot->local_position(), Vec3(3, 4, 5));
}

TEST_F(ContentLoading, SavedFieldsWriteReferencesAsPathsAndAssetIds) {
  World w;
  // The entry has to be in the store before the load, because a blob id that is not listed there
  // counts as an error.
  scene_testing::add_blob_entry("blobs/a");
  ContentLoad result = ContentLoader(w).load_text(R"({"objects": [
    {"name": "Root", "components": [{"type": "SceneTestProbe", "fields": {
       "count": 2, "speed": 0.5, "label": "x", "flag": true, "target": "Root/Child", "blob": "blobs/a",
       "targets": ["Root", "Root/Child"], "tint": "#ff000080"}}],
     "children": [{"name": "Child", "components": [{"type": "SceneTestProbe"}]}]}]})",
                                                  "dump.json");
  ASSERT_TRUE(result.errors.empty()) << describe(result.errors);
  auto* p = w.find_by_path("Root")->get_component<Probe>();
  nlohmann::json dump = save_component_fields(*p);
  // The unset partner is written as null and not left out. The tint is read from hex and written
  // as four numbers: the last pair, 80, is 128, so alpha is 128 / 255, about 0.502. It is computed
  // as a float here because the comparison is exact.
  nlohmann::json expected = {{"count", 2},
                             {"speed", 0.5},
                             {"label", "x"},
                             {"flag", true},
                             {"target", "Root/Child"},
                             {"partner", nullptr},
                             {"blob", "blobs/a"},
                             {"targets", {"Root", "Root/Child"}},
                             {"tint", {1.0, 0.0, 0.0, 128 / 255.0f}}};
  EXPECT_EQ(dump, expected) << dump.dump(1);

  // A destroyed target is written as nothing, not as a stale path.
  w.destroy(w.find_by_path("Root/Child"));
  // The path is worked out from the live reference when saving, so the text "Root/Child" from the
  // file does not survive its object.
  EXPECT_TRUE(save_component_fields(*p)["target"].is_null());
}

}  // namespace
}  // namespace engine
