// Actor commands 311 to 323 on the sample party (actors 1, 2 and 3), and the sample town's chest
// and innkeeper running through them end to end.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "data/event.h"
#include "data/usable_item.h"
#include "interpreter_data_fixture.h"
#include "map/game_vehicle.h"
#include "state/game_class.h"
#include "state/game_self_switches.h"
#include "state/self_switch_key.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

constexpr int32_t kInnkeeper = 5;

class InterpreterActorsTest : public InterpreterWorldTest {
 protected:
  // The values go to actors 1, 2 and 3 in order. They are written straight to the field, so no
  // command has a part in the starting state.
  void SetHp(std::initializer_list<int32_t> values) {
    int32_t id = 1;
    for (int32_t hp : values) actor(id++).hp = hp;
  }
  // Runs the commands of the first page of a sample town event as that event, leaving out its
  // messages and fades (which wait for the player and the screen).
  // Runs the event's first page without its messages and fades; a choice it asks is taken as
  // `choice`.
  void RunTownEvent(int32_t id, int32_t choice = 0) {
    CommandList commands;
    for (const RPG::EventCommand& command : map().map_record->events.at(id).pages.at(0).list) {
      // A list with one of these codes could stop partway, but the single update below has to
      // reach its end.
      const bool waits = command.code == 101 || command.code == 401 || command.code == 102 || command.code == 221 ||
                         command.code == 222;
      if (!waits) commands.push_back(command);
    }
    interpreter.setup(std::make_shared<const CommandList>(std::move(commands)), id);
    // The 102 that would store the answer has been filtered out, so it is put in by hand for
    // indent 0, where the event's choice branches look it up.
    interpreter.branch_results[0] = choice;
    interpreter.update();
  }
};

TEST_F(InterpreterActorsTest, HpChangesSpareTheFallenAndMayEndTheGame) {
  struct Case {
    const char* what;
    bool knock_out;
    std::array<int32_t, 3> expected;
  };
  for (const Case& c :
       {Case{"living targets keep 1", false, {1, 0, 1}}, Case{"a knock-out is allowed", true, {0, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    // A game over request from an earlier case would spoil the check below, and a pending request
    // also holds up the interpreter's loop.
    Globals::game_temp->set_next_scene("");
    SetHp({40, 0, 7});
    // Actor 0 means the whole party, and the 1 after it makes the change a loss. Without a
    // knock-out, 40 and 7 stop at 1 while the fallen actor stays at 0; with it all three reach 0,
    // which asks for the game over scene.
    Run({Typed(311, {0, 1, 0, 500, c.knock_out})});
    EXPECT_EQ((std::array<int32_t, 3>{actor(1).hp, actor(2).hp, actor(3).hp}), c.expected);
    EXPECT_EQ(Globals::game_temp->get_next_scene() == Game_Temp::kGameOverSceneRequest, c.knock_out);
  }
  // The fallen are not healed, but their mp changes.
  int32_t caster = 1;
  while (caster < 3 && actor(caster).get_maxmp() < 3) ++caster;
  // The search stops at the first actor with room for 3 mp. Without one, the cap would hide the
  // gain checked below, so the test ends here.
  ASSERT_GE(actor(caster).get_maxmp(), 3);
  Globals::game_temp->set_next_scene("");
  SetHp({40, 40, 40});
  actor(caster).hp = 0;
  actor(caster).mp = 0;
  // Both changes aim at the same fallen actor: the 5 hp are refused and the 3 mp arrive.
  Run({Typed(311, {caster, 0, 0, 5, false}), Cmd(312, 0, {caster, 0, 0, 3})});
  EXPECT_EQ(actor(caster).hp, 0);
  EXPECT_EQ(actor(caster).mp, 3);
}

TEST_F(InterpreterActorsTest, CharacteristicKinds) {
  struct Case {
    int32_t kind;
    std::function<int32_t()> read;
  };
  // Kinds 0 and 1 raise the cached maximums and 2 to 5 the characteristics. From 10 on the kind
  // minus 10 is the index of a bonus, so 12 changes stat_bonus[2] and 17 the one at 7.
  const Case cases[] = {
      {0, [this] { return actor(1).cached_maxhp; }},   {1, [this] { return actor(1).cached_maxmp; }},
      {2, [this] { return actor(1).get_mig(); }},      {3, [this] { return actor(1).get_cons(); }},
      {4, [this] { return actor(1).get_cha(); }},      {5, [this] { return actor(1).get_agi(); }},
      {10, [this] { return actor(1).stat_bonus[0]; }}, {12, [this] { return actor(1).stat_bonus[2]; }},
      {17, [this] { return actor(1).stat_bonus[7]; }},
  };
  for (const Case& c : cases) {
    // Read anew for each kind, so that raises made earlier in the loop do not count.
    const int32_t before = c.read();
    Run({Cmd(317, 0, {1, c.kind, 0, 0, 4})});
    EXPECT_EQ(c.read(), before + 4) << "kind " << c.kind;
  }
  const int32_t mig = actor(1).get_mig();
  const auto bonus = actor(1).stat_bonus;
  // Kind 7 lies in the gap between the two ranges, -1 below them, and there is no actor 40. All
  // three change nothing and are not reported, unlike kind 18 below.
  Run({Cmd(317, 0, {1, 7, 0, 0, 4}), Cmd(317, 0, {1, -1, 0, 0, 4}), Cmd(317, 0, {40, 2, 0, 0, 4})});
  EXPECT_EQ(actor(1).get_mig(), mig);
  EXPECT_EQ(actor(1).stat_bonus, bonus);
  EXPECT_EQ(TakeReports(), 0);
  Run({Cmd(317, 0, {1, 18, 0, 0, 4})});
  EXPECT_EQ(TakeReports(), 1) << "kinds above 17 are content errors";
}

TEST_F(InterpreterActorsTest, StatesRecoveryExperienceAndLevel) {
  SetHp({1, 1, 1});
  // State 3 goes to everyone, but the recovery names actor 2 alone, which is why actor 3 must
  // still have 1 hp afterwards.
  Run({Cmd(313, 0, {0, 0, 3}), Cmd(314, 0, {2})});
  EXPECT_TRUE(actor(1).state(3));
  EXPECT_EQ(actor(2).hp, actor(2).get_maxhp());
  EXPECT_EQ(actor(3).hp, 1);
  Run({Cmd(313, 0, {1, 1, 3})});
  EXPECT_FALSE(actor(1).state(3));

  Run({Typed(315, {3, 0, 0, 43500, false})});
  EXPECT_EQ(actor(3).get_level(), 30);
  // The 1 after the actor makes it a loss: 30 - 10 = 20.
  Run({Typed(316, {3, 1, 0, 10, false})});
  EXPECT_EQ(actor(3).get_level(), 20);
}

TEST_F(InterpreterActorsTest, EquipmentNameClassAndGraphics) {
  const int32_t weapon = 2;
  // Exactly one piece is in stock. Actor 1 takes it, and the second command must find none and
  // leave actor 2's weapon alone.
  party().weapons[weapon] = 1;
  Run({Cmd(319, 0, {1, 0, weapon})});
  EXPECT_EQ(actor(1).get_game_class()->weapon_id, weapon);
  EXPECT_EQ(party().weapons.at(weapon), 0) << "taken from the inventory";
  Run({Cmd(319, 0, {2, 0, weapon})});
  EXPECT_NE(actor(2).get_game_class()->weapon_id, weapon) << "none left to give";

  Run({Cmd(320, 0, {1, std::string("Ayla")}), Cmd(321, 0, {1, 2})});
  EXPECT_EQ(actor(1).get_name(), "Ayla");
  EXPECT_EQ(actor(1).get_class_id(), 2);
  // An id one past the last class is reported, and the actor keeps the class given before.
  Run({Cmd(321, 0, {1, static_cast<int32_t>(Globals::data_classes.size()) + 1})});
  EXPECT_EQ(TakeReports(), 1);
  EXPECT_EQ(actor(1).get_class_id(), 2);

  Run({Cmd(322, 0, {1, std::string("hero_alt"), 3, std::string("face_alt"), 2})});
  EXPECT_EQ(actor(1).character_name, "hero_alt");
  EXPECT_EQ(actor(1).face_index, 2);
  EXPECT_EQ(Globals::game_player->character_name, "hero_alt") << "the leader's graphic shows on the player";
  // Emptied so that the next check can only pass if the command copies the leader's graphic to the
  // player again.
  Globals::game_player->character_name.clear();
  Run({Cmd(322, 0, {40, std::string("x"), 0, std::string("y"), 0})});
  EXPECT_EQ(Globals::game_player->character_name, "hero_alt") << "refreshed even without an actor";

  Run({Cmd(323, 0, {5, std::string("balloon"), 4}), Cmd(323, 0, {0, std::string("raft"), 1})});
  EXPECT_EQ(map().get_airship().character_name, "balloon");
  EXPECT_EQ(map().get_airship().character_index, 4);
  EXPECT_EQ(map().get_boat().character_name, "raft");
}

TEST_F(InterpreterActorsTest, ChestAndInnkeeper) {
  // Starting from nothing makes the amounts exact: the chest brings the 50 from which the
  // innkeeper is paid.
  party().gold = 0;
  RunTownEvent(kChest);
  EXPECT_EQ(party().items[kPotion], 1);
  EXPECT_EQ(party().gold, 50);
  // The switch is keyed by map, event and letter, so opening this chest marks no other event.
  EXPECT_TRUE(Globals::game_self_switches->getData(SelfSwitchKey(map().get_map_id(), kChest, u'A')));

  // The innkeeper asks: turned down, he takes nothing; a stay is paid and heals the party.
  SetHp({1, 1, 1});
  RunTownEvent(kInnkeeper, 1);
  EXPECT_EQ(party().gold, 50);
  EXPECT_EQ(actor(1).hp, 1);
  // Choice 0 accepts: 50 - 10 = 40, and all three actors are back at their maximum.
  RunTownEvent(kInnkeeper, 0);
  EXPECT_EQ(party().gold, 40);
  for (int32_t id : {1, 2, 3}) EXPECT_EQ(actor(id).hp, actor(id).get_maxhp()) << id;
  // Without the price the party stays as it is.
  party().gold = 5;
  // The paid stay had healed everyone. Back at 1 hp, the party shows whether it was healed without
  // paying, as 5 gold is less than the price of 10.
  SetHp({1, 1, 1});
  RunTownEvent(kInnkeeper, 0);
  EXPECT_EQ(party().gold, 5);
  EXPECT_EQ(actor(1).hp, 1);
  EXPECT_EQ(TakeReports(), 0);
}

TEST_F(InterpreterActorsTest, APageCanWaitForAnItem) {
  RPG::Event_Page page;
  page.condition.item_valid = true;
  page.condition.item_id = kPotion;
  // An item missing from the inventory counts as not owned; no entry with a 0 is needed.
  party().items.erase(kPotion);
  EXPECT_FALSE(Event(kChest).conditions_met(page));
  party().items[kPotion] = 1;
  EXPECT_TRUE(Event(kChest).conditions_met(page));
  // An id one past the last item is a content error, so the check throws instead of treating the
  // item as not owned.
  page.condition.item_id = static_cast<int32_t>(Globals::data_items.size()) + 1;
  EXPECT_THROW(Event(kChest).conditions_met(page), std::out_of_range);
}

}  // namespace
}  // namespace interpreter_test
