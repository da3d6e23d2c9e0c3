// The chat room played through input against the local game server: the speaking stone opens it,
// it polls at its two rates, shows the room's messages from the bottom up, sends what is typed,
// keeps the newest 50, scrolls within its limits and closes back to the map. Screenshots are kept
// in <build>/chat/.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "earlier_frame.h"
#include "data/preferences.h"
#include "online/scene_chat.h"
#include "online/window_chat_input.h"
#include "online/wire_protocol.h"
#include "online_play_fixture.h"
#include "platform/input.h"
#include "ui/scene_map.h"

namespace chat_test {

using platform::Keys;

// The speaking stone stands at (22, 9) in the town; the player speaks to it from below.
constexpr int32_t kStoneX = 22, kStoneY = 9, kFacingUp = 8;

class Chat : public OnlinePlayTest {
 protected:
  Chat() : OnlinePlayTest("chat") {}
  static Scene_Chat* Room() { return dynamic_cast<Scene_Chat*>(Globals::get_scene()); }
  static int Reads() { return Requests(LocalServices::Route(Wire::kPathChat), std::string(Wire::kOpChatReceive)); }
  static int Says() { return Requests(LocalServices::Route(Wire::kPathChat), std::string(Wire::kOpChatSend)); }
  bool Shows(const std::string& text) {
    return StepWhileWaiting(
        [&] { return Room() && !Room()->messages.empty() && Room()->messages.back().text == text; });
  }
  // Opens the entry line with accept, types the text into the keyboard dialog and sends it.
  void Say(const std::string& text) {
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return platform::KeyboardDialog::IsVisible(); }, 60)) << "no keyboard";
    // One text event holds at most 31 bytes: a long line is typed in pieces.
    for (size_t at = 0; at < text.size(); at += 24) {
      runner->Type(text.substr(at, 24));
      runner->Step();
    }
    Press(Keys::Enter);
  }
  // Frames stepped until the next poll goes out.
  int FramesToNextRead(int limit) {
    const int reads = Reads();
    int frames = 0;
    StepUntil([&] { return Reads() > reads || ++frames > limit; }, limit + 1);
    return frames;
  }
};

TEST_F(Chat, TheRoomPollsShowsSendsKeepsFiftyAndScrolls) {
  Scene_ChangerLog::changelog_done = true;  // the news is another test's
  BootOn(Endpoint());
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  ASSERT_TRUE(LogIn("Hero"));
  RPG::Preferences::set_displayname("Hero");
  NoEncounters();
  Player().reserve_transfer(kTown, kStoneX, kStoneY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown && !Player().get_transfer(); }, 120));
  Settle();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return Room() != nullptr; }, 60)) << "the stone opens the chat";
  Scene_Chat& room = *Room();

  // The first poll brings the room's three lines, oldest first; three lines do not scroll.
  ASSERT_TRUE(StepWhileWaiting([&] { return room.messages.size() == 3; }));
  EXPECT_EQ(room.messages.front().text, "Hello from the en room, line 1");
  Press(Keys::Up);
  EXPECT_EQ(room.scroll_offset, 0);

  // After a good reply the next poll comes 60 frames later; after a failed one, 300.
  EXPECT_NEAR(FramesToNextRead(120), 60, 8);
  LocalServices::Post(port(), "/_control/fault",
                      {{"kind", "error500"}, {"route", LocalServices::Route(Wire::kPathChat)}, {"count", "1"}}, {});
  FramesToNextRead(120);  // the poll that fails
  EXPECT_NEAR(FramesToNextRead(400), 300, 8);
  EXPECT_EQ(room.messages.size(), 3u) << "a failed poll changes nothing";

  // A typed line goes to the server and comes back with a poll, in the player's own colour; a
  // blank one is not sent.
  Say("Hi all, @Aria here is Hero");
  ASSERT_TRUE(Shows("Hi all, @Aria here is Hero"));
  EXPECT_EQ(room.messages.back().colour, Scene_Chat::kOwnColour);
  EXPECT_EQ(Scene_Chat::ChatMessage("Aria", "welcome @Hero", 0, 1).colour, Scene_Chat::kMentionColour);
  const int says = Says();
  Say("   ");
  runner->Step(10);
  EXPECT_EQ(Says(), says);

  // A long line wraps over rows drawn bottom up beside the sender's name.
  Say("This line is long enough to need more than one row of the chat window, so it wraps and is drawn from "
      "its last row upward.");
  ASSERT_TRUE(Shows("This line is long enough to need more than one row of the chat window, so it wraps and is "
                    "drawn from its last row upward."))
      << room.messages.back().text;
  runner->Step(2);
  Shot("1_wrapped");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the chat";
  // Text pixels on the two bottom rows (y 386 and 368, from x 60 on).
  for (int row : {386, 368}) {
    int bright = 0;
    for (int x = 60; x < 520; ++x)
      for (int y = row + 6; y < row + 18; ++y) {
        const platform::Color c = runner->PixelAt(x, y);
        if (c.R + c.G + c.B > 500) ++bright;
      }
    EXPECT_GT(bright, 40) << "row " << row;
  }

  // 55 more lines at once: the newest 50 stay, none twice.
  const int before = Says();
  for (int i = 1; i <= 55; ++i) RUVev::WebServices::SendChatMessage("en", "line " + std::to_string(i));
  // The game is not stepped meanwhile, so no poll splits the batch. Up to 30 seconds: the sends are
  // threads of their own, slow to be scheduled on a loaded machine.
  for (int i = 0; i < 3000 && Says() < before + 55; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(Says(), before + 55);
  // The sends ran side by side, so the server holds them in the order they came: the room ends with
  // 50 of them, the older lines pushed out.
  const auto batch_only = [&] {
    return room.messages.size() == 50 && std::all_of(room.messages.begin(), room.messages.end(), [](const auto& m) {
             return m.text.rfind("line ", 0) == 0;
           });
  };
  ASSERT_TRUE(StepWhileWaiting(batch_only)) << room.messages.size() << " shown, the oldest: "
                                            << room.messages.front().text;
  runner->Step(130);  // two more polls
  EXPECT_TRUE(batch_only());
  std::set<std::string> texts;
  for (const auto& m : room.messages) texts.insert(m.text);
  EXPECT_EQ(texts.size(), 50u) << "no message twice";

  // Up scrolls back until five messages are left below the top; down comes back to the newest.
  for (int i = 0; i < 48; ++i) Press(Keys::Up);
  EXPECT_EQ(room.scroll_offset, 45);
  Shot("2_scrolled");
  for (int i = 0; i < 48; ++i) Press(Keys::Down);
  EXPECT_EQ(room.scroll_offset, 0);

  Press(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60)) << "back closes the chat";
}

}  // namespace chat_test
