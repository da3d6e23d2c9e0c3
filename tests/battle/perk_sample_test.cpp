// Online battles of the sample party with the sample perks, emulated headless as the arena plays
// them: the perks of every effect type that acts in a battle fire, and a battle leaves nothing of
// what the perks changed behind, so the next one starts from the party's own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "battle/headless_battles.h"
#include "harness/sample_game_test.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace perk_sample_test {

constexpr int32_t kPerkFoes = 4;
constexpr int64_t kOnlineStepCap = 100000;

class PerkSampleTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
  }

  static Game_Party& Party() { return *Globals::game_party; }

  // The sample perk with a name.
  static int32_t PerkId(const std::string& name) {
    for (const auto& perk : Globals::data_perks) {
      if (perk && perk->name == name) return perk->id;
    }
    ADD_FAILURE() << "no sample perk " << name;
    return 0;
  }
  static std::vector<int32_t> PerkIds(const std::vector<std::string>& names) {
    std::vector<int32_t> ids;
    for (const std::string& name : names) ids.push_back(PerkId(name));
    return ids;
  }
  static void EquipParty(const std::vector<int32_t>& ids) {
    Game_Perks& perks = Party().get_perks();
    for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) {
      const auto at = static_cast<size_t>(slot);
      perks.equipPerk(at < ids.size() ? ids[at] : 0, slot);
    }
  }

  // What a battle must not change: the party's slots and perk entries, every member's maxima,
  // hp, mp, stats and costume, the resources and their maxima, and the summons.
  static std::string Snapshot() {
    std::string text;
    const Game_Perks& perks = Party().get_perks();
    for (int32_t id : perks.equipped_perks) text += std::to_string(id) + ",";
    for (const auto& list : perks.effects_by_type) text += std::to_string(list.size()) + ",";
    text += "|";
    for (Game_Actor* actor : Party().get_actor_members()) {
      for (int32_t value : {actor->get_maxhp(), actor->get_maxmp(), actor->hp, actor->mp, actor->get_mig(),
                            actor->get_cha(), actor->get_ski(), actor->get_hea(), actor->get_agi(), actor->get_rfx(),
                            actor->get_cons(), actor->get_luk(), actor->get_game_class()->get_costume_id()}) {
        text += std::to_string(value) + ",";
      }
      text += "|";
    }
    for (int32_t id : {1, 2, 3, 4, Game_Party::kGoldItemId}) {
      text += std::to_string(Party().resource_count(id)) + "/" + std::to_string(Party().resource_max(id)) + ",";
    }
    text += "|" + std::to_string(Party().summons.size());
    return text;
  }

  static HeadlessBattles::Played PlayOnline(const std::vector<int32_t>& troop_perks, int32_t seed,
                                            const std::function<void(Scene_BattleHeadless&)>& inspect = {}) {
    return HeadlessBattles::PlayOnline(Globals::database(), Party(), kPerkFoes, troop_perks, seed, kOnlineStepCap,
                                       inspect);
  }

};

TEST_F(PerkSampleTest, TwoOnlineBattlesInARowStartFromThePartysOwnValues) {
  EquipParty(PerkIds({"Drill", "Veteran", "Desperation", "Wild Card", "Mimic", "Supply Pack", "Festival Garb",
                      "Opening Ward"}));
  const std::vector<int32_t> troop = PerkIds({"Disarm", "Humble", "Embargo", "Elemental Ward", "Treasure Hunt"});
  const std::string before = Snapshot();
  for (int32_t seed : {1, 2}) {
    const HeadlessBattles::Played played = PlayOnline(troop, seed);
    EXPECT_NE(played.result, Scene_BattleHeadless::kUnfinished) << seed;
    EXPECT_EQ(Snapshot(), before) << "after battle " << seed;
  }
}

// Perks whose effect the sample's troop and party meet, and the side that holds them: each fires
// (its icon swells) in one of a few seeded battles against the marsh spirits. The others act on
// screens, in the arena, or on states, skills and costs these battles do not meet (the party
// starts an online battle without mp).
TEST_F(PerkSampleTest, EachPerkTheSampleBattlesMeetFires) {
  struct Case {
    const char* perk;
    int32_t side;
  };
  const std::vector<Case> cases = {
      {"Supply Pack", 0},   {"Thrifty Casting", 0}, {"Lingering Venom", 1}, {"Opening Ward", 0},
      {"Hoarder", 1},       {"Jinx", 1},            {"Marsh Call", 0},      {"Quick Start", 1},
      {"Venom Flame", 1},   {"Last Words", 0},      {"Momentum", 1},
      {"Antivenom", 0},     {"Heavy Blows", 0},     {"Venom Master", 1},    {"Mana Burn", 1},
      {"Drill", 0},         {"Veteran", 0},         {"Treasure Hunt", 1},   {"Ambush", 0},
      {"Embargo", 0},       {"Desperation", 0},     {"Ambuscade", 1},       {"Second Wind", 0},
      {"Shaman's Call", 1},
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> held = {PerkId(c.perk)};
    bool fired = false;
    for (int32_t seed = 1; seed <= 8 && !fired; ++seed) {
      EquipParty(c.side == 0 ? held : std::vector<int32_t>{});
      PlayOnline(c.side == 1 ? held : std::vector<int32_t>{}, seed, [&](Scene_BattleHeadless& battle) {
        const Game_Perks& perks = (c.side == 0 ? battle.player_unit : battle.enemy_unit).get_perks();
        fired = std::find(perks.icon_growing.begin(), perks.icon_growing.end(), true) != perks.icon_growing.end();
      });
    }
    EXPECT_TRUE(fired) << c.perk << " held by side " << c.side;
  }
}

// The perks that act on the other side's perks and members before the battle.
TEST_F(PerkSampleTest, PerksActOnTheOpponentsPerksAndMembers) {
  const int32_t supply = PerkId("Supply Pack"), hoarder = PerkId("Hoarder"), quick = PerkId("Quick Start");
  EquipParty({PerkId("Mimic"), PerkId("Mirror Image"), PerkId("Humble")});
  PlayOnline({supply, hoarder, quick, PerkId("Disarm")}, 1, [&](Scene_BattleHeadless& battle) {
    const Game_Perks& ours = battle.player_unit.get_perks();
    const Game_Perks& theirs = battle.enemy_unit.get_perks();
    // Copied into the tenth extra place, the copy perk itself sits out.
    const int32_t copied = ours.extra_perks[Game_Perks::kCopiedPerkPosition];
    EXPECT_TRUE(copied == supply || copied == hoarder || copied == quick) << copied;
    EXPECT_FALSE(ours.isPerkEquipped(PerkId("Mimic")));
    // Humble took out their lowest-rank perk, Disarm our dearest one that is no switch-off.
    EXPECT_FALSE(theirs.isPerkEquipped(supply));
    EXPECT_FALSE(ours.isPerkEquipped(PerkId("Mirror Image")));
  });
  EXPECT_TRUE(Party().get_perks().isPerkEquipped(PerkId("Mimic"))) << "back in its slot after the battle";

  // A copy of one of their members joins our side.
  EquipParty({PerkId("Mirror Image")});
  PlayOnline({}, 1, [&](Scene_BattleHeadless&) { EXPECT_EQ(Party().summons.size(), 1u); });
  EXPECT_TRUE(Party().summons.empty());
}

}  // namespace perk_sample_test
