// The troop built from heroes: the party's own actors (auto-battle) and another player's public
// party record (online battles), with the guarded failure when no record can be had.
#include <gtest/gtest.h>

#include "arena/game_super_enemy.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "data/class.h"
#include "data/perk.h"
#include "map/game_enemy_character.h"
#include "map/game_message.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "troop_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace {

// Builds enemy troops out of heroes, either from a record stored under an opponent key or from the
// party's own actors. An online test makes a record, passes it through a write and a read, stores
// it in the downloaded table, sets the key and then calls setup, which looks the record up. The
// outcome is read from the enemies and from static flags that tell whether the challenge was used
// or failed. Key, record and flags must be in place before setup runs.
class GameTroopOnlineTest : public TroopFixture {
 protected:
  // A record as another player's game sends it: written, then read back (and so validated).
  static std::shared_ptr<PublicData> Received(const PublicData& sent) {
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    sent.binary_write(writer);
    // Writing leaves the position at the end of the stream, so it must go back to the start before
    // the reader can find the data.
    stream.SetPosition(0);
    Common::BinaryReader reader(stream);
    auto record = std::make_shared<PublicData>();
    record->binary_read(reader);
    return record;
  }

  // Four heroes of classes 1 to 4 (their costumes), at levels 5 to 8.
  static PublicData Opponent() {
    PublicData record;
    // Ids count from 1 while i counts from 0. For i = 2 this gives actor 3 at level 7 with costume
    // 3 and weapon 21.
    for (int32_t i = 0; i < 4; ++i) {
      PublicData::PublicActorData actor;
      actor.actor_id = i + 1;
      actor.class_name = "sent name";
      actor.level = 5 + i;
      actor.costume_id = i + 1;
      actor.weapon_id = 10 * i + 1;
      actor.stat_bonus = std::vector<int32_t>(8, 0);
      actor.stat_bonus[Game_Battler::kHea] = 4;
      RPG::Enemy_Action action;
      action.kind = 1;
      action.skill_id = 2;
      actor.auto_actions = {action};
      record.actors.push_back(actor);
    }
    // Perk ids 5 and 7 are chosen so that a game with five perks knows one of them and lacks the
    // other.
    record.equipped_perks = {5, 0, 7, 0, 0, 0, 0, 0};
    record.party_order = {3, 1, 4, 2};
    return record;
  }
};

TEST_F(GameTroopOnlineTest, AnOnlineOpponentIsBuiltFromTheRecordInItsPartyOrder) {
  OpponentRecords::downloaded()["rival"] = Received(Opponent());
  troop().opponent_key = "rival";
  Game_Troop::online_ranked = true;
  // Both flags start out true so that the checks after setup prove it cleared them.
  Net_PublicData::public_data_error = true;
  Net_PublicData::pending_challenge = true;
  troop().setup(Game_Troop::kOnlineTroop);
  ASSERT_EQ(troop().enemies.size(), 4u);
  EXPECT_FALSE(Net_PublicData::public_data_error);
  EXPECT_FALSE(Net_PublicData::pending_challenge) << "the challenge was used";
  const int32_t from_actor[] = {3, 1, 4, 2};
  // Place k holds the actor named by the sent order, while index and position follow k. At k = 0
  // stands actor 3: enemy id base + 2, level 7, name "class3 Lv.7", y 176 and hea 2 * 7 + 4 = 18.
  // The name comes from this game's class, not from the "sent name" in the record.
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    auto* enemy = dynamic_cast<Game_SuperEnemy*>(troop().enemies[static_cast<size_t>(k)].get());
    ASSERT_NE(enemy, nullptr);
    const int32_t actor = from_actor[k];
    EXPECT_EQ(enemy->get_enemy_id(), Game_Troop::kActorEnemyBase + actor - 1);
    EXPECT_EQ(enemy->get_index(), k);
    EXPECT_EQ(enemy->get_level(), 4 + actor);
    EXPECT_EQ(enemy->get_name(), "class" + std::to_string(actor) + " Lv." + std::to_string(4 + actor));
    EXPECT_EQ(enemy->x, k < 4 ? 140 : 180);
    EXPECT_EQ(enemy->y, 176 + 32 * k);
    EXPECT_EQ(enemy->get_hea(), 2 * (4 + actor) + 4) << "twice the level plus the bonus";
    EXPECT_EQ(enemy->hp, enemy->cached_maxhp);
    EXPECT_EQ(enemy->battle_character->character_index, actor + 3);
    EXPECT_EQ(enemy->battle_character->character_name, Game_Troop::kHeroBattlerName) << "the sheet it is drawn from";
    EXPECT_EQ(enemy->get_enemy().actions.size(), 1u);
  }
  // Five perks make id 5 the highest valid one, so equipping keeps 5 in its slot and turns the 7
  // into 0.
  for (int32_t id = 1; id <= 5; ++id) Globals::data_perks.push_back(std::make_unique<RPG::Perk>());
  troop().equipPerks();
  EXPECT_EQ(troop().get_perks().equipped_perks[0], 5);
  EXPECT_EQ(troop().get_perks().equipped_perks[2], 0) << "perk 7 is not in this game";
}

TEST_F(GameTroopOnlineTest, EachHeroStandsOnceWhateverTheSentOrder) {
  struct Case {
    std::vector<int32_t> sent;
    std::vector<int32_t> actors;
  };
  // Valid ids are kept at their first appearance, and the missing heroes follow in ascending
  // order. So 2, 2, 3, 3 gives 2, 3 and then 1, 4. With 0, 0, 5, 5 no id is valid, which leaves 1,
  // 2, 3, 4.
  const Case cases[] = {{{2, 2, 3, 3}, {2, 3, 1, 4}}, {{0, 0, 5, 5}, {1, 2, 3, 4}}, {{4, 3, 2, 1}, {4, 3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent[0]);
    PublicData sent = Opponent();
    sent.party_order = c.sent;
    OpponentRecords::downloaded()["rival"] = Received(sent);
    troop().opponent_key = "rival";
    troop().setup(Game_Troop::kOnlineTroop);
    ASSERT_EQ(troop().enemies.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(troop().enemies[k]->get_enemy_id(), Game_Troop::kActorEnemyBase + c.actors[k] - 1) << k;
      EXPECT_EQ(troop().enemies[k]->get_index(), static_cast<int32_t>(k));
    }
  }
}

TEST_F(GameTroopOnlineTest, ARecordOutsideTheGamesLimitsIsBroughtWithinThem) {
  PublicData sent = Opponent();
  sent.actors[0].level = 500;
  // Eight bonuses of 1000 add up to 8000, far over the limit of 2 * max_level - 2 that the sum is
  // checked against below.
  sent.actors[0].stat_bonus = std::vector<int32_t>(8, 1000);
  // The weapon is not replaced by another one: the enemy ends up with -1.
  sent.actors[1].weapon_id = 999;  // another class's weapon
  sent.party_order = {1, 1, 1, 1};
  sent.actors[2].costume_id = 99;  // a class this game lacks: the sent name is shown, bounded
  sent.actors[2].weapon_id = 0;
  // The 200 letters are cut to 32 before the level is added, so the suffix " Lv.7" stays whole.
  sent.actors[2].class_name = std::string(200, 'x');
  RPG::Enemy_Action foreign;
  foreign.kind = 1;
  foreign.skill_id = 4000;
  // This action is added after the known one, so a count of 1 at the end means that only the
  // foreign one was dropped.
  sent.actors[3].auto_actions.push_back(foreign);
  OpponentRecords::downloaded()["cheat"] = Received(sent);
  troop().opponent_key = "cheat";
  Game_Troop::online_challenge = true;
  troop().setup(Game_Troop::kOnlineTroop);
  ASSERT_EQ(troop().enemies.size(), 4u);
  EXPECT_EQ(troop().enemies[0]->get_level(), Game_Actor::max_level);
  EXPECT_EQ(troop().enemies[0]->get_enemy_id(), Game_Troop::kActorEnemyBase) << "the order fell back to 1, 2, 3, 4";
  int32_t bonus = 0;
  for (int32_t value : dynamic_cast<Game_SuperEnemy&>(*troop().enemies[0]).stat_bonus) bonus += value;
  EXPECT_LE(bonus, 2 * Game_Actor::max_level - 2);
  EXPECT_EQ(troop().enemies[1]->get_enemy().weapon_id, -1);
  EXPECT_EQ(troop().enemies[2]->get_name(), std::string(32, 'x') + " Lv.7");
  EXPECT_EQ(troop().enemies[3]->get_enemy().actions.size(), 1u) << "a skill this game lacks is left out";
  EXPECT_NO_THROW(troop().enemies[3]->get_skills());
}

TEST_F(GameTroopOnlineTest, WithoutARecordTheTroopStaysEmptyAndThePlayerIsTold) {
  for (const char* key : {"nobody", "config:2", "config:x"}) {
    SCOPED_TRACE(key);
    // The message is dropped on each pass so that the one found afterwards must come from this
    // setup.
    Globals::game_message.reset();
    troop().opponent_key = key;
    Game_Troop::online_ranked = true;
    Net_PublicData::pending_challenge = true;
    troop().setup(Game_Troop::kOnlineTroop);
    EXPECT_TRUE(troop().enemies.empty());
    EXPECT_TRUE(Net_PublicData::public_data_error);
    EXPECT_TRUE(Net_PublicData::pending_challenge) << "the challenge was not used";
    ASSERT_TRUE(Globals::game_message);
    EXPECT_TRUE(Globals::game_message->visible);
  }
  // A record that does not read (here: cut short) is refused too.
  auto broken = std::make_shared<PublicData>();
  // A record is found under this key, but its read error makes setup treat it as if there were
  // none.
  broken->read_error = "end of stream";
  OpponentRecords::downloaded()["broken"] = broken;
  troop().opponent_key = "broken";
  troop().setup(Game_Troop::kOnlineTroop);
  EXPECT_TRUE(troop().enemies.empty());
}

TEST_F(GameTroopOnlineTest, AutoBattleFightsThePartysOwnActors) {
  // Actor ids start at 1, so actor 2 becomes the enemy at index 1, which is examined at the end.
  Game_Actor& hero = *Globals::game_actors->get_Item(2);
  hero.stat_bonus[Game_Battler::kMig] = 6;
  Game_Class& hero_class = *hero.get_game_class();
  hero_class.armor1_id = 2;
  RPG::Enemy_Action known;
  known.kind = 1;
  known.skill_id = 1;
  // Skill 6 is one this hero does not know. The rule for it must be dropped even though it stands
  // in the class's list.
  RPG::Enemy_Action unknown = known;
  unknown.skill_id = 6;
  hero_class.auto_actions = {known, unknown};
  troop().setup(Game_Troop::kAutoBattleTroop);
  ASSERT_EQ(troop().enemies.size(), 4u);
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Game_Enemy& enemy = *troop().enemies[static_cast<size_t>(k)];
    EXPECT_EQ(enemy.get_enemy_id(), Game_Troop::kActorEnemyBase + k);
    EXPECT_EQ(enemy.x, 140);
    EXPECT_EQ(enemy.y, 176 + 32 * k);
    EXPECT_EQ(enemy.get_enemy().battler_name, Game_Troop::kHeroBattlerName);
    EXPECT_EQ(enemy.get_level(), Globals::game_actors->get_Item(k + 1)->get_level());
    EXPECT_EQ(enemy.hp, enemy.cached_maxhp);
    // The cached maximum must already include bonuses and equipment when hp is filled from it, or
    // the enemy would not start at full health.
    EXPECT_EQ(enemy.cached_maxhp, enemy.get_maxhp());
  }
  auto& second = dynamic_cast<Game_SuperEnemy&>(*troop().enemies[1]);
  EXPECT_EQ(second.stat_bonus[Game_Battler::kMig], 6);
  EXPECT_EQ(second.armor_ids[0], 2);
  EXPECT_EQ(second.get_hea(), 2 * second.get_level() + 20) << "armour 2 adds 20 hea";
  // The rules it knows, then a skill action per filled slot.
  const std::vector<RPG::Enemy_Action>& actions = second.get_enemy().actions;
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0].skill_id, 1);
  // The actions added for the slots come after the rules, so the whole rest of the list is
  // searched for skill 6.
  for (size_t i = 1; i < actions.size(); ++i) EXPECT_NE(actions[i].skill_id, 6);
}

}  // namespace
