// Button clicks: when one happens and what the bound operations receive.
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Journal;
using testing::UiFixture;

// What bound operations reach.
class Switchboard : public Component {
 public:
  // While this is null, note() writes nothing.
  Journal* journal = nullptr;
  // One operation for each kind of argument a binding can carry: none, bool, int, float, string
  // and object. Bindings must use these names, not those of the methods.
  static void describe(TypeBuilder<Switchboard>& t) {
    t.operation("Ping", &Switchboard::ping)
        .operation("SetFlag", &Switchboard::set_flag)
        .operation("SetCount", &Switchboard::set_count)
        .operation("SetLevel", &Switchboard::set_level)
        .operation("SetName", &Switchboard::set_name)
        .operation("Hide", &Switchboard::hide);
  }
  void hide(ObjectRef o) {
    // The reference may be empty or its object gone; the call is still noted then.
    if (Object* x = o.get()) x->set_active(false);
    note("hide");
  }
  void ping() { note("ping"); }
  void set_flag(bool b) { note(std::string("flag ") + (b ? "true" : "false")); }
  void set_count(int n) { note("count " + std::to_string(n)); }
  void set_level(float f) { note("level " + std::to_string(f)); }
  void set_name(std::string s) { note("name " + s); }
  void note(const std::string& s) {
    if (journal) journal->add(s);
  }
};

class LetterButton : public UiFixture {
 protected:
  Journal journal;
  Object* board = nullptr;
  Button* button = nullptr;

  LetterButton() {
    TypeRegistry::instance().add<Switchboard>("Switchboard");
    // Lies well away from the button, so a tap at the origin reaches only the button.
    board = rect("Board", {600, 300}, {10, 10});
    board->add_component<Switchboard>()->journal = &journal;
    Object* b = rect("Play", {0, 0}, {300, 120});
    // Gives the button an area that takes presses; a later test turns off its raycast_target to
    // let them through.
    b->add_component<Image>();
    button = b->add_component<Button>();
  }
  // Fills in a binding from its parts. Leaving out the last one gives an operation without an
  // argument.
  ClickBinding bind(std::string path, std::string type, std::string op, OpArg arg = {}) {
    ClickBinding c;
    c.target_path = std::move(path);
    c.component = std::move(type);
    c.operation = std::move(op);
    c.argument = std::move(arg);
    return c;
  }
};

using ButtonBindings = LetterButton;

TEST_F(LetterButton, PressAndReleaseOverTheButtonCallsTheBoundOperationWithItsArgument) {
  struct Case {
    OpArg arg;
    const char* op;
    std::string heard;
  };
  const Case cases[] = {
      {std::monostate{}, "Ping", "ping"},
      {true, "SetFlag", "flag true"},
      {7, "SetCount", "count 7"},
      {2.5f, "SetLevel", "level 2.500000"},
      {std::string("alif"), "SetName", "name alif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    journal.lines.clear();
    // Replaces the whole list, so only this case's operation can be heard. Floats are written with
    // six decimals, hence "level 2.500000".
    button->on_click = {bind("Canvas/Board", "Switchboard", c.op, c.arg)};
    press({0, 0});
    EXPECT_TRUE(journal.lines.empty());  // nothing at the press
    EXPECT_TRUE(button->held());
    release();
    EXPECT_EQ(journal.lines, std::vector<std::string>{c.heard});
    EXPECT_FALSE(button->held());
  }
}

TEST_F(LetterButton, NoClickWhenReleasedElsewhereOrNotInteractableOrHidden) {
  button->on_click = {bind("Canvas/Board", "Switchboard", "Ping")};
  // Pressed, then slid off before letting go.
  press({0, 0});
  move_to({500, -400});
  release();
  // Pressed elsewhere and released over it.
  press({500, -400});
  move_to({0, 0});
  release();
  // Switched off in two ways, by interactable and by disabling the component, and switched back on
  // each time so that one cause is tested at a time.
  button->interactable = false;
  tap({0, 0});
  button->interactable = true;
  button->set_enabled(false);
  tap({0, 0});
  button->set_enabled(true);
  press({0, 0});
  // Hiding drops the press, so the release after it is shown again is no click.
  button->object().set_active(false);  // hidden while held
  button->object().set_active(true);
  release();
  EXPECT_TRUE(journal.lines.empty());
  // Proves that the binding does work, so the silence before it came from the conditions being
  // tested.
  tap({0, 0});
  EXPECT_EQ(journal.count("ping"), 1);
}

TEST_F(LetterButton, ANonInteractableButtonStillCoversWhatIsBeneathUnlessItsImageLetsPressesThrough) {
  Object* under = rect("Under", {0, 0}, {300, 120});
  // Moves it to the front of the sibling list, which puts it beneath the other button.
  under->set_sibling_index(0);
  auto* under_button = under->add_component<Button>();
  under->add_component<Image>();
  int under_clicks = 0, top_clicks = 0;
  under_button->add_click_handler([&] { ++under_clicks; });
  button->add_click_handler([&] { ++top_clicks; });
  tap({0, 0});
  EXPECT_EQ(under_clicks, 0);  // the top button takes it
  EXPECT_EQ(top_clicks, 1);
  button->interactable = false;
  tap({0, 0});  // a greyed-out button is still a sheet over the one below
  EXPECT_EQ(under_clicks, 0);
  EXPECT_EQ(top_clicks, 1);
  // Now the press passes through the top button's image and reaches the one below.
  button->object().get_component<Image>()->raycast_target = false;
  tap({0, 0});
  EXPECT_EQ(under_clicks, 1);
}

TEST_F(ButtonBindings, AMissingTargetComponentOrOperationIsSkippedAndTheRestRun) {
  // Only the first and last entries can run. The others lack an object, a component type, an
  // operation, a fitting argument or everything, and each is passed over without stopping the
  // rest.
  button->on_click = {
      bind("Canvas/Board", "Switchboard", "SetCount", 1),
      bind("Canvas/Nowhere", "Switchboard", "SetCount", 2),
      bind("Canvas/Board", "NoSuchType", "SetCount", 3),
      bind("Canvas/Board", "Switchboard", "NoSuchOperation", 4),
      bind("Canvas/Board", "Switchboard", "SetCount", std::string("not a number")),
      ClickBinding{},
      bind("Canvas/Board", "", "SetCount", 5),  // no type named: whichever component has it
  };
  int code_calls = 0;
  // The returned id is what removes the handler later. Handlers added in code run after the
  // bindings, so "code" comes last in the journal.
  int id = button->add_click_handler([&] {
    journal.add("code");
    ++code_calls;
  });
  tap({0, 0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"count 1", "count 5", "code"}));
  button->remove_click_handler(id);
  w.destroy(board);
  tap({0, 0});  // every binding's target is gone now
  EXPECT_EQ(code_calls, 1);
  // Still the three lines of the first tap: the second one added nothing.
  EXPECT_EQ(journal.lines.size(), 3u);
}

TEST_F(ButtonBindings, AHandlerMayDestroyTheButtonAndTheOthersStillRun) {
  button->on_click = {bind("Canvas/Board", "Switchboard", "Ping")};
  // Destroys the button in the middle of its own click, so the click must not depend on the button
  // staying alive until the last handler has run.
  button->add_click_handler([&] { w.destroy(&button->object()); });
  button->add_click_handler([&] { journal.add("after"); });
  tap({0, 0});
  frames(2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ping", "after"}));
}

// Content resolves paths inside the file it loads.
class FileContext : public FieldContext {
 public:
  // Keeps a plain pointer, so the root has to outlive the context.
  explicit FileContext(Object* root) : root_(root) {}
  // Paths start below the root: with the canvas as root, "Board" finds what a binding built in
  // code calls "Canvas/Board".
  Object* find_object(std::string_view path) override { return root_->find(path); }
  bool asset_known(std::string_view) override { return true; }
  // The reverse of find_object: "Canvas/Board" becomes "Board" again. An object outside the root
  // keeps its full path.
  std::string path_of(const Object* o) override {
    std::string p = o->path();
    std::string prefix = root_->path() + "/";
    return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
  }

 private:
  Object* root_;
};

TEST_F(ButtonBindings, LoadFromContentSkippingAWrongEntryAndSaveBack) {
  const FieldInfo* f = TypeRegistry::instance().find("Button")->field("on_click");
  // Stops the test here, as the pointer is used below.
  ASSERT_NE(f, nullptr);
  Json content = Json::parse(R"([
    {"target": "Board", "component": "Switchboard", "operation": "SetCount", "argument": 3},
    {"target": "Gone", "component": "Switchboard", "operation": "Ping"},
    {"target": "Board", "component": "Switchboard", "operation": "SetLevel", "argument": 0.5},
    {"target": "Board", "component": "Switchboard", "operation": "SetFlag", "argument": false},
    {"target": "Board", "component": "Switchboard", "operation": "Hide", "argument": {"object": "Board"}}
  ])");
  FileContext ctx(canvas);
  std::string error;
  // The missing target makes the load report failure, but all five entries stay in the list. Their
  // positions therefore still match the content when they are saved, and the entry for "Gone"
  // simply calls nothing at the tap.
  EXPECT_FALSE(f->load(*button, content, ctx, error));
  EXPECT_NE(error.find("Gone"), std::string::npos) << error;
  ASSERT_EQ(button->on_click.size(), 5u);
  Json saved = f->save(*button, ctx);
  EXPECT_EQ(saved[0], content[0]);
  EXPECT_EQ(saved[3], content[3]);
  EXPECT_EQ(saved[4], content[4]);  // the object argument is written back as a path
  tap({0, 0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"count 3", "level 0.500000", "flag false", "hide"}));
  EXPECT_FALSE(board->active_self());  // the object argument reached the operation
}

}  // namespace
}  // namespace engine
