// A friend's message sign built in code and placed on the live map, played through input: the
// player steps on it, reads the text, and the sign with a choice is erased by its second answer.
// Screenshots are kept in <build>/net_message/.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/account_preferences.h"
#include "map/game_event.h"
#include "online/event_factory.h"
#include "play_fixture.h"
#include "ui/scene_map.h"

namespace net_message_test {

using platform::Keys;
namespace EF = Factories::EventFactory;

class NetMessage : public PlayTest {
 protected:
  NetMessage() : PlayTest("net_message") {}

  void StartOnTheMap() {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Settle();
  }

  // Places a sign under the player the way friends' messages arrive: among the system's network
  // events and on the live map.
  static int32_t PlaceSign(const std::string& text, bool with_choice) {
    std::vector<RPG::Event_Page> pages{EF::PrepareMessagePage(text, with_choice)};
    RPG::Event sign = EF::Create(EF::kNetMessageName, Player().x, Player().y, std::move(pages));
    Globals::game_system->add_event_net(Globals::game_map->get_map_id(), sign);
    Globals::game_map->add_event(sign);
    return sign.id;
  }
  static bool Erased(int32_t id) {
    auto it = Globals::game_map->events.find(id);
    return it == Globals::game_map->events.end() || it->second->erased;
  }
};

TEST_F(NetMessage, TheSignShowsItsTextAndItsSecondAnswerErasesIt) {
  StartOnTheMap();
  const int32_t plain = PlaceSign("Meet me at the mine!", false);
  runner->Step(2);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 30)) << "the action button on the sign shows its message";
  runner->Step(40);
  EXPECT_NE(TypedText().find("Meet me"), std::string::npos) << TypedText();
  Shot("1_message");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 60));
  EXPECT_FALSE(Erased(plain)) << "a plain message stays";

  // The sign with a choice, placed over the first: the first answer leaves it, the second erases it.
  Walk(Keys::Left, 1);
  const int32_t asking = PlaceSign("Shall this sign go?", true);
  const int32_t map_id = Globals::game_map->get_map_id();
  runner->Step(2);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 30));
  runner->Step(40);
  Press(Keys::Enter);
  runner->Step(30);
  Shot("2_choice");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 60));
  EXPECT_FALSE(Erased(asking)) << "the first answer leaves the sign";
  Shot("3_left");

  // The same sign starts again once the player has stepped off it and back.
  Walk(Keys::Right, 1);
  Walk(Keys::Left, 1);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 30));
  runner->Step(40);
  Press(Keys::Enter);
  runner->Step(30);
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([&] { return Erased(asking); }, 60)) << "the second answer erases the sign";
  for (const RPG::Event& event : Globals::game_system->get_events(map_id)) EXPECT_NE(event.id, asking);
  Shot("4_erased");
}

}  // namespace net_message_test
