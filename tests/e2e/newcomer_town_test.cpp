// Things a newcomer meets in the town, played through input on the sample game: the speaking stone
// opens a chat room that, with nothing said in it (or no server to ask), says so and how to write
// instead of showing an empty screen; a spare vest in the bag is listed under its category, where
// the category was a row that opened nothing; the scholar in the inn tells an unprepared party what
// to bring and says the clock he starts is running. Screenshots are kept in <build>/newcomer_town/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vocab.h"
#include "data/equip.h"
#include "menus/node_base_item.h"
#include "online/scene_chat.h"
#include "online/window_chat_input.h"
#include "play_fixture.h"
#include "state/game_party.h"

namespace newcomer_town_test {

using platform::Color;
using platform::Keys;
using platform::Rectangle;

constexpr int32_t kFacingUp = 8;
// The speaking stone stands at (22, 9); the player speaks to it from below.
constexpr int32_t kStoneX = 22, kStoneY = 9;
// Armour 1 of the sample.
constexpr int32_t kLeatherVest = 1;

class NewcomerTown : public PlayTest {
 protected:
  NewcomerTown() : PlayTest("newcomer_town") {}

  static const RPG::Armor& Vest() { return *Globals::data_armors.at(size_t(kLeatherVest - 1)); }
};

TEST_F(NewcomerTown, AnEmptyChatRoomSaysSoAndHowToWrite) {
  StartOnTheMap();
  PlaceInTown(kStoneX, kStoneY + 1, kFacingUp);
  Press(Keys::Enter);
  const auto room = [] { return dynamic_cast<Scene_Chat*>(Globals::get_scene()); };
  ASSERT_TRUE(StepUntil([&] { return room() != nullptr; }, 60)) << "the stone opens the chat";
  ASSERT_TRUE(StepUntil([&] { return !room()->transitioning(); }, 120));
  runner->Step(20);
  Shot("1_empty_room");
  ASSERT_TRUE(room()->messages.empty()) << "no server here: nothing said";
  ASSERT_GE(Vocab::chat_texts.size(), 3u);
  // The middle of the screen, where the two lines stand.
  const Rectangle middle(0, 416 / 2 - 3 * Scene_Chat::kRowHeight, 544, 5 * Scene_Chat::kRowHeight);
  EXPECT_TRUE(Shows(Vocab::chat_texts[Scene_Chat::kEmptyText], middle)) << "\"No messages yet.\"";
  // Until the entry line is open, how to open it.
  if (!room()->input_window->visible) {
    EXPECT_TRUE(Shows(Vocab::chat_texts[Scene_Chat::kHowToWriteText], middle)) << "\"Press Enter to write.\"";
  }
  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120)) << "back leaves the room";
}

TEST_F(NewcomerTown, ASpareVestInTheBagIsListedUnderItsCategory) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.armors[kLeatherVest] = 1;  // a second one bought, the first worn
  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Settle();
  const ThreeNode& page = Menu()->root->get_child(0);
  const ThreeNode* category = nullptr;
  for (int32_t i = 0; i < page.child_count() && !category; ++i) {
    const ThreeNode& row = page.get_child(i);
    for (int32_t j = 0; j < row.child_count(); ++j) {
      const auto* item = dynamic_cast<const Node_BaseItem*>(&row.get_child(j));
      if (item && item->item == &Vest()) category = &row;
    }
  }
  ASSERT_NE(category, nullptr) << "the vest has a row under a category";
  // Into the page, down to its category and into that: the cursor stands on the vest, whose name
  // is drawn.
  Nav(Keys::Right);
  for (int i = 0; i < 6 && &Current() != category; ++i) Nav(Keys::Down);
  ASSERT_EQ(&Current(), category);
  Nav(Keys::Right);
  runner->Step(20);
  Shot("2_spare_vest");
  const auto* shown = dynamic_cast<const Node_BaseItem*>(&Current());
  ASSERT_NE(shown, nullptr) << "the category opens onto its pieces";
  EXPECT_EQ(shown->item, &Vest());
  const Rectangle row = RowRect(category, 0);
  ASSERT_GT(row.Height, 0);
  EXPECT_TRUE(Shows(Globals::data_armors[size_t(kLeatherVest - 1)]->name, row)) << "the vest's name";
  CloseMenu();
}

TEST_F(NewcomerTown, TheScholarSaysWhatToBringAndThatTheClockIsRunning) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.gold = 0;
  // The scholar stands at (4, 4) in the inn; the player speaks to him from below.
  Player().reserve_transfer(kInn, 4, 5, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kInn && !Player().get_transfer(); }, 120));
  Settle();
  Talk(false);  // the inn's welcome on the first visit
  // Each box read once it is wholly laid out.
  const std::vector<std::string> boxes = ReadBoxes(6, 240, [this] { Shot("4_scholar"); });
  ASSERT_EQ(boxes.size(), 2u) << "his question and his verdict";
  // (The laid-out text leaves out the space where a line wraps.)
  EXPECT_NE(boxes[0].find("minutes"), std::string::npos) << boxes[0];
  for (const char* thing : {"gold", "potion", "sword", "vest"})
    EXPECT_NE(boxes[1].find(thing), std::string::npos) << "the verdict names the " << thing << ": " << boxes[1];
}

}  // namespace newcomer_town_test
