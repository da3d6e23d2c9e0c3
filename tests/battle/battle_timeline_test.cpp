// The timeline: unique keys, clearing a span, rebuilding token entries, and carrying out entries.
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "battle/battle_timeline.h"
#include "battle/game_battle_event.h"
#include "battle/token.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

TEST_F(EngineTest, EqualTurnsAreFiledAtTheNextFreeKeys) {
  TestBattler& a = Add(0);
  TestBattler& b = Add(0);
  TestBattler& c = Add(1);
  Scene_BattleBase& engine = Engine();
  engine.battlers = {&a, &b, &c};
  int32_t index = 0;
  for (TestBattler* battler : {&a, &b, &c}) {
    battler->battle_index = index++;
    battler->next_turn_time = 1.0f;
    engine.AddBattlerTurn(*battler);
  }
  const float second = 1.0f + 0.0001f;
  const float third = second + 0.0002f;
  EXPECT_EQ(a.next_turn_time, 1.0f);
  EXPECT_EQ(b.next_turn_time, second);
  EXPECT_EQ(c.next_turn_time, third);
  EXPECT_NEAR(third, 1.0003f, 1e-6f);
  const auto filed = Timeline();
  ASSERT_EQ(filed.size(), 3u);
  EXPECT_EQ(filed[2].key, third);
  EXPECT_EQ(filed[2].battler, 2);
  EXPECT_TRUE(engine.isTurnReserved(second));
  EXPECT_FALSE(engine.isTurnReserved(1.0002f));

  // A taken key leaves the timeline as it was.
  engine.turn_order_changed = false;
  EXPECT_FALSE(engine.battle_event_list_add(1.0f, std::make_shared<Game_BattleEvent>(1.0f, 1, Type::BattlerTurn)));
  EXPECT_EQ(Timeline().size(), 3u);
  EXPECT_FALSE(engine.turn_order_changed);
  engine.battle_event_list_remove(second);
  EXPECT_TRUE(engine.turn_order_changed);
  EXPECT_EQ(Timeline().size(), 2u);
}

TEST_F(EngineTest, ForceFreeTurnMovesTheSpanToItsSecondHalf) {
  Scene_BattleBase& engine = Engine();
  engine.now = 10.0f;
  for (float at : {10.1f, 10.3f, 10.5f}) {
    engine.battle_event_list_add(at, std::make_shared<Game_BattleEvent>(at, static_cast<int32_t>(at * 10) % 10,
                                                                        Type::SlipDamage));
  }
  engine.force_free_turn(10.2f);
  const float limit = 10.0f + 2.0f * (10.2f - 10.0f);
  const auto filed = Timeline();
  ASSERT_EQ(filed.size(), 3u);
  EXPECT_EQ(filed[0].key, limit - (limit - 10.1f) / 2.0f);
  EXPECT_EQ(filed[1].key, limit - (limit - 10.3f) / 2.0f);
  EXPECT_NEAR(filed[0].key, 10.25f, 1e-5f);
  EXPECT_NEAR(filed[1].key, 10.35f, 1e-5f);
  EXPECT_EQ(filed[2].key, 10.5f);
  EXPECT_EQ(filed[0].battler, 1);  // the old order is kept
  EXPECT_EQ(filed[1].battler, 3);
  for (const auto& [key, entry] : engine.timeline) EXPECT_EQ(entry->get_turno(), key);
}

class TokenRefreshTest : public EngineTest {
 protected:
  static constexpr int32_t kPoison = 2;

  void SetUp() override {
    EngineTest::SetUp();
    State(kPoison).duration = 60;
  }

  // A poison token of 6 time units that ticks every unit.
  std::shared_ptr<Token> Poison(TestBattler& battler) {
    auto token = std::make_shared<Token>(kPoison, 1, nullptr);
    token->duration = 6.0f;
    token->interval = 1.0f;
    token->tick_amount = 3;
    battler.state_ids.push_back(kPoison);
    battler.state_tokens[kPoison].push_back(token);
    return token;
  }

  int Count(Type type) {
    int count = 0;
    for (const auto& filed : Timeline()) count += filed.type == type ? 1 : 0;
    return count;
  }
};

TEST_F(TokenRefreshTest, ATokenKeepsItsShareOfTimeAgainstItsNewDuration) {
  TestBattler& battler = Add(0);
  Scene_BattleBase& engine = Engine();
  engine.battlers = {&battler};
  Poison(battler);
  engine.BattleEventList_StateRefresh(battler);
  EXPECT_EQ(Count(Type::SlipDamage), 5);  // at 1 to 5, before the end at 6
  ASSERT_EQ(Count(Type::StateRemoval), 1);
  EXPECT_EQ(Timeline().back().key, 6.0f);

  // Halfway, a constitution of 100 halves the duration: half of 3 is left.
  engine.now = 3.0f;
  battler.base[Game_Battler::kCons] = 100;
  battler.states_changed = true;
  engine.BattleEventList_Update();
  EXPECT_FALSE(battler.states_changed);
  EXPECT_EQ(Count(Type::SlipDamage), 5);
  ASSERT_EQ(Count(Type::StateRemoval), 1);
  for (const auto& [key, entry] : engine.timeline) {
    if (entry->type != Type::StateRemoval) continue;
    EXPECT_FLOAT_EQ(key, 4.5f);
    EXPECT_FLOAT_EQ(entry->value, 3.0f);
  }

  // A state lost by other means loses its removal entry at the next refresh.
  battler.state_ids.clear();
  battler.state_tokens.clear();
  engine.BattleEventList_StateRefresh(battler);
  EXPECT_EQ(Count(Type::StateRemoval), 0);
}

TEST_F(EngineTest, ABattlerThatCannotActIsRefiledAndTheFlowGoesOn) {
  State(3).restriction = 4;
  TestBattler& sleeper = Add(0);
  TestBattler& enemy = Add(1);
  Scene_BattleBase& engine = Engine();
  sleeper.state_ids.push_back(3);
  sleeper.next_turn_time = 1.0f;
  enemy.next_turn_time = 2.0f;
  engine.battlers = {&sleeper, &enemy};
  enemy.battle_index = 1;
  engine.AddBattlerTurn(sleeper);
  engine.AddBattlerTurn(enemy);
  engine.next_actor();
  // Nothing to do lasts 1.0; the key 2.0 is taken by the enemy.
  EXPECT_EQ(sleeper.next_turn_time, 2.0f + 0.0001f);
  EXPECT_EQ(sleeper.turn_count, 2);
  EXPECT_EQ(engine.active_battler, &enemy);
  EXPECT_EQ(engine.now, 2.0f);
  EXPECT_EQ(engine.last_turn_time, 2.0f);
}

// Filing and taking anywhere, in a seeded mix that leans on the front as a battle does (every
// turn takes the earliest entry), some keys found by first_free, keeps the timeline sorted and
// whole, as a sorted map is.
TEST(BattleTimelineOrder, FilingAndTakingAnywhereKeepsTheOrderOfASortedMap) {
  std::mt19937 random(7);
  for (const int32_t spread : {4, 40, 400}) {
    BattleTimeline timeline;
    std::map<float, int32_t> model;
    int32_t next_id = 0;
    for (int32_t step = 0; step < 3000; ++step) {
      const auto roll = random() % 10;
      if (roll < 5) {
        float key = static_cast<float>(random() % static_cast<uint32_t>(spread)) * 0.5f;
        if (roll == 1) {
          // Found and filed in one go: under the key first_free would give, which the entry takes.
          const float expected = timeline.first_free(key);
          auto entry = std::make_shared<Game_BattleEvent>(key, next_id, Type::SlipDamage);
          const Game_BattleEvent& filed = *entry;
          ASSERT_EQ(timeline.add_first_free(key, std::move(entry)), expected);
          EXPECT_EQ(filed.get_turno(), expected);
          ASSERT_TRUE(model.emplace(expected, next_id).second);
        } else {
          if (roll == 0) {
            // A key from first_free, filed as the scene files it, at times after the earliest entry
            // went: the place found with the key must not outlast a change.
            key = timeline.first_free(key);
            ASSERT_EQ(model.count(key), 0u);
            if (!model.empty() && random() % 2 == 0) {
              ASSERT_NE(timeline.take_front(), nullptr);
              model.erase(model.begin());
            }
          }
          const bool fresh = model.emplace(key, next_id).second;
          EXPECT_EQ(timeline.add(key, std::make_shared<Game_BattleEvent>(key, next_id, Type::SlipDamage)), fresh);
        }
        ++next_id;
      } else if (!model.empty()) {
        // The earliest most of the time, else any position or a key.
        const size_t index = roll < 8 ? 0 : random() % model.size();
        const auto in_model = std::next(model.begin(), static_cast<std::ptrdiff_t>(index));
        const std::shared_ptr<Game_BattleEvent> taken = roll == 9   ? timeline.remove(in_model->first)
                                                        : roll == 5 ? timeline.take_front()
                                                                    : timeline.removeAt(index);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->battler, in_model->second);
        model.erase(in_model);
      }
      ASSERT_EQ(timeline.size(), model.size());
      ASSERT_EQ(timeline.empty(), model.empty());
      auto expected = model.begin();
      for (const auto& [key, entry] : timeline) {
        ASSERT_EQ(key, expected->first);
        ASSERT_EQ(entry->battler, expected->second);
        ++expected;
      }
    }
    EXPECT_EQ(timeline.removeAt(timeline.size()), nullptr);
    EXPECT_EQ(timeline.remove(-1.0f), nullptr);
    EXPECT_THROW(timeline.at(timeline.size()), std::out_of_range);
    timeline.clear();
    EXPECT_TRUE(timeline.empty());
  }
}

}  // namespace
