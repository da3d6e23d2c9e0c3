// Online battles of the sample party with the sample perks, emulated headless as the arena plays
// them: the perks of every effect type that acts in a battle fire, and a battle leaves nothing of
// what the perks changed behind, so the next one starts from the party's own values.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "battle/headless_battles.h"
#include "harness/sample_database.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace perk_sample_test {

constexpr int32_t kPerkFoes = 4;
constexpr int64_t kOnlineStepCap = 100000;

class PerkSampleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sample_ = std::make_unique<harness::SampleDatabase>(); }
  static void TearDownTestSuite() { sample_.reset(); }

  void SetUp() override {
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
    Scene_Loading::create_game_objects();
    Globals::game_party->setup_starting_members();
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

  static inline std::unique_ptr<harness::SampleDatabase> sample_;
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

}  // namespace perk_sample_test
