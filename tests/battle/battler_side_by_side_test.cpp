// Two battles' worth of battler rules (damage, damage over time, state tokens, passive skills, death
// and revival) on two independent units in one process, step by step in turn, give each battle
// exactly what it gives alone: nothing of one unit's rules leaks into the other's.
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battler_fixture.h"
#include "state/game_unit.h"

namespace {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

// A unit of battlers on side 4: each battler finds it through its own friends_unit.
class OwnUnit : public Game_Unit {
 public:
  explicit OwnUnit(int32_t size) {
    for (int32_t i = 0; i < size; ++i) {
      battlers.push_back(TestBattler::Living());
      battlers.back()->side = 4;
      battlers.back()->set_friends_unit(this);
      battlers.back()->set_index(i);
    }
  }
  Side get_side() const override { return kTroopSide; }
  std::vector<Game_Battler*> members() const override {
    std::vector<Game_Battler*> list;
    for (const auto& battler : battlers) list.push_back(battler.get());
    return list;
  }
  Game_Battler* member(int32_t index) const override { return battlers.at(static_cast<size_t>(index)).get(); }
  int32_t get_max_level() const override { return 50; }

  std::vector<std::unique_ptr<TestBattler>> battlers;
};

// What a battle's shape differs in: stats, the states it uses and how hard it hits.
struct BattlePlan {
  int32_t level;
  int32_t constitution;
  int32_t poison;   // a state with hp damage over time
  int32_t drain;    // a state with mp damage over time
  int32_t stacks;
  int32_t tick;
  int32_t hit;
};

// One battle: its unit, the deaths and revivals it saw, and the transcript of every step.
struct OwnBattle {
  explicit OwnBattle(const BattlePlan& p) : plan(p), unit(3) {
    for (auto& battler : unit.battlers) {
      battler->level = plan.level;
      battler->base[Game_Battler::kCons] = plan.constitution;
      battler->skills_id = {1};
    }
  }

  TestBattler& at(size_t i) { return *unit.battlers[i]; }

  // Every battler's hp, mp, states with their token powers and times, and what the step showed.
  void Note(const std::string& step) {
    std::ostringstream out;
    out << step << ':';
    for (const auto& battler : unit.battlers) {
      out << " [" << battler->hp << '/' << battler->mp << " dmg " << battler->hp_damage << ' '
          << battler->mp_damage << " dead " << battler->get_dead() << " states";
      for (int32_t id : battler->state_ids) {
        out << ' ' << id << '(';
        const auto it = battler->state_tokens.find(id);
        if (it != battler->state_tokens.end())
          for (const auto& token : it->second) out << token->power << '@' << token->duration << ',';
        out << ')';
      }
      out << " added";
      for (int32_t id : battler->added_state_ids) out << ' ' << id;
      out << " removed";
      for (int32_t id : battler->removed_state_ids) out << ' ' << id;
      out << ']';
    }
    transcript.push_back(out.str());
  }

  // The steps of the battle, in order.
  std::vector<std::function<void()>> Steps() {
    return {
        [this] {
          unit.update_passive_skills_states();
          Note("passives");
        },
        [this] {
          for (auto& battler : unit.battlers) battler->clear_action_results();
          at(0).apply_state_add(plan.poison, plan.stacks, &at(1));
          at(1).apply_state_add(plan.drain, plan.stacks + 1, &at(0));
          at(2).apply_state_add(plan.poison, 1, nullptr);
          at(2).apply_state_add(plan.poison, plan.stacks, nullptr);
          Note("states");
        },
        [this] {
          for (auto& battler : unit.battlers) {
            for (int32_t id : {plan.poison, plan.drain}) {
              const auto it = battler->state_tokens.find(id);
              if (it == battler->state_tokens.end()) continue;
              for (const auto& token : it->second) {
                token->tick_amount = plan.tick;
                battler->slip_damage_effect(id, token->id);
              }
            }
          }
          Note("ticks");
        },
        [this] {
          const auto& tokens = at(2).state_tokens.at(plan.poison);
          at(2).apply_token_elapsed(plan.poison, tokens.front()->id);
          at(1).apply_state_removal(plan.drain, 1, nullptr);
          Note("tokens");
        },
        [this] {
          for (auto& battler : unit.battlers) battler->clear_action_results();
          at(0).set_hp(at(0).hp - plan.hit);
          at(1).set_hp(at(1).hp - plan.hit / 2);
          Note("hits");
        },
        [this] {
          unit.update_passive_skills_states();
          Note("passives again");
        },
        [this] {
          for (auto& battler : unit.battlers) battler->clear_action_results();
          at(0).set_hp(7);
          Note("revival");
        },
    };
  }

  BattlePlan plan;
  OwnUnit unit;
  std::vector<std::string> events;
  std::vector<std::string> transcript;
};

class SideBySideTest : public BattlerTest {
 protected:
  void SetUp() override {
    BattlerTest::SetUp();
    InBattle();
    State(2).hp_slip = 2;
    State(3).mp_slip = 1;
    State(4).hp_slip = 1;
    State(5).mp_slip = 2;
    // A passive skill that gives state 30 to every member of the user's unit, for good.
    auto skill = std::make_unique<RPG::Skill>();
    skill->id = 1;
    skill->skill_kind = 1;
    skill->scope = 8;
    skill->state_set = {30};
    skill->int_list_b = {1, 0};
    Globals::data_skills.push_back(std::move(skill));
    State(30).battler_duration = true;
    State(30).duration = 60;
    listener_.test = this;
    game_battle_rules().listener = &listener_;
  }

  void TearDown() override {
    battles_.clear();
    BattlerTest::TearDown();
  }

  // Runs the battles given, a step of each in turn, and hands back their transcripts with their
  // death and revival events.
  std::vector<std::vector<std::string>> Run(const std::vector<BattlePlan>& plans) {
    battles_.clear();
    for (const BattlePlan& plan : plans) battles_.push_back(std::make_unique<OwnBattle>(plan));
    std::vector<std::vector<std::function<void()>>> steps;
    for (auto& battle : battles_) steps.push_back(battle->Steps());
    for (size_t step = 0; step < steps.front().size(); ++step)
      for (auto& battle_steps : steps) battle_steps[step]();
    std::vector<std::vector<std::string>> results;
    for (auto& battle : battles_) {
      results.push_back(battle->transcript);
      results.back().insert(results.back().end(), battle->events.begin(), battle->events.end());
    }
    return results;
  }

 private:
  // Hears deaths and revivals for the test.
  struct EventListener : BattleListener {
    void battler_died(Game_Battler& b) override { test->Event(b, "died"); }
    void battler_revived(Game_Battler& b) override { test->Event(b, "revived"); }
    SideBySideTest* test = nullptr;
  };

  // A death or revival goes to the battle whose unit the battler belongs to.
  void Event(Game_Battler& battler, const char* what) {
    for (auto& battle : battles_) {
      if (battler.friends_unit == &battle->unit) {
        battle->events.push_back(std::string(what) + " " + std::to_string(battler.get_index()) + " at " +
                                 std::to_string(battle->transcript.size()));
        return;
      }
    }
    ADD_FAILURE() << "a battler of no battle " << what;
  }

  std::vector<std::unique_ptr<OwnBattle>> battles_;
  EventListener listener_;
};

TEST_F(SideBySideTest, TwoBattlesInTurnMatchEachAlone) {
  const BattlePlan first = {10, 20, 2, 3, 2, 4, 60};
  const BattlePlan second = {40, 60, 4, 5, 3, 9, 35};
  const auto first_alone = Run({first});
  const auto second_alone = Run({second});
  const auto together = Run({first, second});
  ASSERT_EQ(together.size(), 2u);
  EXPECT_EQ(together[0], first_alone[0]);
  EXPECT_EQ(together[1], second_alone[0]);
  // The two plans differ where it shows: the battles are not one transcript twice.
  EXPECT_NE(first_alone[0], second_alone[0]);
  // And the rules did act: a death and a revival in the first battle.
  const auto& events = first_alone[0];
  EXPECT_NE(std::find(events.begin(), events.end(), "died 0 at 4"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "revived 0 at 6"), events.end());
}

}  // namespace
