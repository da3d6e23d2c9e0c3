// A game saved while an event's message or choice is open, loaded back through the real load:
// the map is set up again, the event runs again from its start and shows its message again, and
// closing it (or choosing) goes on with the commands after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../map/interpreter_fixture.h"
#include "app/globals.h"
#include "data/event.h"
#include "data/event_command.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "scene_file_fixture.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "state/save_scenes.h"
#include "ui/scene_map.h"
#include "ui/scene_map_links.h"
#include "ui/window_message.h"

namespace {

using interpreter_test::Cmd;
using platform::Keys;

constexpr int32_t kTown = 1;
constexpr int32_t kEventId = 90;
// Turned on by the event's last command; its second page, which runs nothing, needs it.
constexpr int32_t kDoneSwitch = 50;
constexpr int32_t kLeftSwitch = 51;
constexpr int32_t kRightSwitch = 52;
// Changed after the save: the load puts it back.
constexpr int32_t kMarkVariable = 60;

RPG::EventCommand SwitchOn(int32_t id, int32_t indent) { return Cmd(121, indent, {id, id, int32_t{0}}); }

// An event at a corner of the town whose first page (of `trigger`) runs `list` and then turns the
// done switch on, which makes its empty second page active.
RPG::Event TownEvent(int32_t trigger, std::vector<RPG::EventCommand> list) {
  RPG::Event event;
  event.id = kEventId;
  event.pages.resize(2);
  event.pages[0].trigger = trigger;
  event.pages[0].list = std::move(list);
  event.pages[0].list.push_back(SwitchOn(kDoneSwitch, 0));
  event.pages[0].list.push_back(Cmd(0, 0));
  event.pages[1].condition.switch1_valid = true;
  event.pages[1].condition.switch1_id = kDoneSwitch;
  event.pages[1].list.push_back(Cmd(0, 0));
  return event;
}

std::vector<RPG::EventCommand> Greeting() {
  return {Cmd(101, 0, {std::string(), int32_t{0}, int32_t{0}, int32_t{2}}),
          Cmd(401, 0, {std::string("Welcome back.")})};
}

std::vector<RPG::EventCommand> Question() {
  return {Cmd(101, 0, {std::string(), int32_t{0}, int32_t{0}, int32_t{2}}),
          Cmd(401, 0, {std::string("Which way?")}),
          Cmd(102, 0, {std::vector<std::string>{"Left", "Right"}, int32_t{0}}),
          Cmd(402, 0, {int32_t{0}}),
          SwitchOn(kLeftSwitch, 1),
          Cmd(402, 0, {int32_t{1}}),
          SwitchOn(kRightSwitch, 1),
          Cmd(404, 0)};
}

class MessageResumeTest : public CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    register_map_scene();
  }

  // The town with the event added to it, in the map scene the game enters.
  void EnterTownWith(const RPG::Event& event) {
    Globals::game_system->add_event(kTown, event);
    Globals::game_map->setup(kTown);
    Globals::clear_stack();
    Globals::scene_stack_push(LoadSaveUtilities::scenes()->make_map_scene());
    Globals::get_scene()->start();
  }

  static Window_Message& Window() { return *dynamic_cast<Scene_Map&>(*Globals::get_scene()).message_window; }
  static Game_Message& Model() { return *Globals::game_message; }
  static bool On(int32_t id) { return Globals::game_switches->get_Item(id); }

  // Steps until the message window waits for the player: a page typed out or choices up.
  void UntilInput() {
    for (int i = 0; i < 400 && !(Window().pause || Window().active); ++i) ASSERT_TRUE(runner->Step());
    ASSERT_TRUE(runner->Step(12));  // the window ignores input for a few updates after typing
  }

  // Loads the current slot's save the way the loading scene does, after marking the live game.
  void LoadBack() {
    Globals::game_variables->set_Item(kMarkVariable, 7);
    const std::string file = LoadSaveUtilities::savename_exists(LoadSaveUtilities::current_slot());
    ASSERT_FALSE(file.empty());
    LoadSaveUtilities::load_complete(file);
    ASSERT_NE(dynamic_cast<Scene_Map*>(Globals::get_scene()), nullptr);
    EXPECT_NE(Globals::game_variables->get_Item(kMarkVariable), 7);
  }
};

TEST_F(MessageResumeTest, AMessageOfTheMapsEventIsShownAgainAfterTheLoadAndClosingItGoesOn) {
  EnterTownWith(TownEvent(3, Greeting()));
  UntilInput();
  ASSERT_TRUE(Globals::game_map->interpreter->message_waiting);
  ASSERT_EQ(Model().text_lines, std::vector<std::string>{"Welcome back."});
  // The autosave and the regular save wait while the map's event runs; the slot is written all the
  // same, past the rule, as a save of an older version that was made in the middle of a message.
  EXPECT_FALSE(LoadSaveUtilities::save_auto());
  EXPECT_FALSE(LoadSaveUtilities::save_temp());
  EXPECT_FALSE(LoadSaveUtilities::save_exists(LoadSaveUtilities::current_slot()));
  LoadSaveUtilities::save_new(LoadSaveUtilities::account_folder(), LoadSaveUtilities::kTemporaryKind,
                              LoadSaveUtilities::current_slot());

  LoadBack();
  EXPECT_FALSE(Model().get_busy());
  UntilInput();
  EXPECT_EQ(Model().text_lines, std::vector<std::string>{"Welcome back."});
  EXPECT_FALSE(Window().active);
  EXPECT_FALSE(On(kDoneSwitch));
  Press(Keys::Enter);
  ASSERT_TRUE(runner->Step(5));
  EXPECT_TRUE(On(kDoneSwitch));
  EXPECT_FALSE(Globals::game_map->interpreter->running());
  EXPECT_FALSE(Model().visible);
}

TEST_F(MessageResumeTest, AChoiceOfAParallelEventIsAskedAgainAfterTheLoadAndTheAnswerPicksItsBranch) {
  EnterTownWith(TownEvent(4, Question()));
  UntilInput();
  ASSERT_TRUE(Window().active);
  ASSERT_EQ(Model().choice_count, 2);
  // The map's own interpreter is idle, so the autosave writes.
  ASSERT_TRUE(LoadSaveUtilities::save_auto());

  LoadBack();
  UntilInput();
  ASSERT_TRUE(Window().active);
  EXPECT_EQ(Model().choice_start, 1);
  EXPECT_EQ(Model().text_lines, (std::vector<std::string>{"Which way?", "Left", "Right"}));
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(runner->Step(5));
  EXPECT_TRUE(On(kRightSwitch));
  EXPECT_FALSE(On(kLeftSwitch));
  EXPECT_TRUE(On(kDoneSwitch));
  EXPECT_FALSE(Model().get_busy());
}

}  // namespace
