/*
 * Exercises Resources, the way for game code to create objects from a template by its id while the
 * game runs. load_template looks the id up in the shared AssetStore and gives a parsed Template
 * that is kept for later calls; instantiate builds a new set of objects from it in the world,
 * under a parent if one is given. The tests check that copies are independent, that the file is
 * parsed once, and that failures of various kinds end in null with no objects left over.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "tests/engine/scene/scene_test_support.h"

namespace engine {
namespace {

using scene_testing::Marker;
using scene_testing::OnlyOne;
using scene_testing::Probe;
using scene_testing::SceneFixture;

class ResourcesTemplates : public SceneFixture {
 protected:
  // Both the file and its entry are made here, and the file's path is returned. Later calls with
  // the id go through the store.
  std::string add_template(const std::string& id, const std::string& text) {
    std::string file = folder.write("templates/" + id + ".json", text);
    AssetStore::instance().add_entry({id, "template", file});
    return file;
  }
};

// The root refers to its own child twice, once as an object and once as a component, so a copy
// that pointed into another copy would show up.
const char* kPanel = R"({"objects": [
  {"name": "Panel", "rect": {"size": [400, 300], "anchored_position": [50, 60]},
   "components": [{"type": "SceneTestProbe", "fields": {"count": 1, "target": "Panel/Piece1", "partner": "Panel/Piece1"}}],
   "children": [{"name": "Piece1", "components": [{"type": "SceneTestProbe", "fields": {"label": "piece"}}]}]}]})";

TEST_F(ResourcesTemplates, TemplateInstantiatesTwiceIntoIndependentCopies) {
  add_template("AnimalPrefabs/AlphabetPiecepanal7", kPanel);
  World w;
  Object* canvas = w.create_object("Canvas");
  canvas->add_rect();
  const Template* t = Resources::load_template("AnimalPrefabs/AlphabetPiecepanal7");
  ASSERT_NE(t, nullptr);
  Object* a = Resources::instantiate(*t);
  Object* b = Resources::instantiate(*t, canvas);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), canvas);
  // Being put under a parent does not move the panel: the anchored position stays as authored,
  // relative to that parent.
  EXPECT_EQ(b->anchored_position(), Vec2(50, 60));

  auto* pa = a->get_component<Probe>();
  auto* pb = b->get_component<Probe>();
  ASSERT_TRUE(pa && pb);
  // Creation callbacks have run by the time instantiate returns.
  EXPECT_TRUE(pa->awoke && pb->awoke);
  // Each copy's references point into that copy.
  EXPECT_EQ(pa->target.get(), a->find("Piece1"));
  EXPECT_EQ(pb->target.get(), b->find("Piece1"));
  EXPECT_EQ(pb->partner.get(), b->find("Piece1")->get_component<Probe>());

  // Changing or destroying one leaves the other as it was.
  pa->count = 42;
  a->find("Piece1")->get_component<Probe>()->label = "changed";
  // The values were changed through a only, so shared component data would show here as 42 instead
  // of 1.
  EXPECT_EQ(pb->count, 1);
  EXPECT_EQ(b->find("Piece1")->get_component<Probe>()->label, "piece");
  w.destroy(a);
  EXPECT_EQ(pa->target.get(), nullptr);
  EXPECT_EQ(pb->target.get(), b->find("Piece1"));

  // A third instance after the game changed the copies starts from the authored values.
  Object* c = Resources::instantiate(*t);
  EXPECT_EQ(c->get_component<Probe>()->count, 1);
}

TEST_F(ResourcesTemplates, TemplateIsParsedOnceAndReused) {
  std::string file = add_template("Boards/One", kPanel);
  World w;
  const Template* first = Resources::load_template("Boards/One");
  ASSERT_NE(first, nullptr);
  // Rewriting the file changes nothing: the parsed document is kept.
  folder.write("templates/Boards/One.json", "{\"objects\": []}");
  EXPECT_EQ(Resources::load_template("Boards/One"), first);
  // Had the file been read again, its empty object list would have given null here.
  Object* o = Resources::instantiate("Boards/One");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "Panel");
}

TEST_F(ResourcesTemplates, PathWithNoTemplateGivesNothing) {
  add_template("Boards/Broken", "{\"objects\": [ {\"name\": ");
  add_template("Boards/Empty", "{\"objects\": []}");
  AssetStore::instance().add_entry({"Sprites/NotATemplate", "blob", "x.bin"});
  World w;
  // The ways to fail include an id that is not listed, a document that is cut off and an entry of
  // another kind. Each is tried through both calls, and neither may crash on it.
  for (const char* path : {"AnimalPrefabs/AlphabetPiecepanal99", "", "Boards/Broken", "Sprites/NotATemplate"}) {
    EXPECT_EQ(Resources::load_template(path), nullptr) << path;
    EXPECT_EQ(Resources::instantiate(path), nullptr) << path;
  }
  // A document with no objects is still a valid template, so loading succeeds and it is the
  // instance that comes back null. Callers must check both results.
  const Template* empty = Resources::load_template("Boards/Empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Resources::instantiate(*empty), nullptr);
  EXPECT_TRUE(w.roots().empty());
  EXPECT_TRUE(logged_warning("Boards/Broken.json"));
}

TEST_F(ResourcesTemplates, InstanceThatRemovesItselfWhenCreatedGivesNothing) {
  add_template("Boards/Single", R"({"objects": [{"name": "Manager", "components": [{"type": "SceneTestOnlyOne"}]}]})");
  World w;
  Object* first = Resources::instantiate("Boards/Single");
  ASSERT_NE(first, nullptr);
  // The component's creation callback has already run inside instantiate and removed the new
  // object, so the caller gets null and not a pointer to an object on its way out.
  EXPECT_EQ(Resources::instantiate("Boards/Single"), nullptr);
  EXPECT_FALSE(first->destroyed());
  // The first instance is still the registered one; the second did not take its place before it
  // went.
  EXPECT_EQ(OnlyOne::live.get(), first->get_component<OnlyOne>());
}

TEST_F(ResourcesTemplates, InstantiatingUnderARemovedParentGivesNothing) {
  add_template("Boards/One", kPanel);
  World w;
  Object* parent = w.create_object("Canvas");
  w.destroy(parent);
  EXPECT_EQ(Resources::instantiate("Boards/One", parent), nullptr);
  // The panel must not end up at the top level because its parent is gone.
  EXPECT_TRUE(w.roots().empty());
}

}  // namespace
}  // namespace engine
