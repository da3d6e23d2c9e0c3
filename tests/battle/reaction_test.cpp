// Reactions: the moments a passive skill is offered, the trigger checks, the chance test, and the
// three ways a reaction is carried out (at once, as a forced skill, intercepting the action).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battle_action.h"
#include "data/usable_item.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

// Builds passive skills with hand-made triggers and puts them to the battle scene while one
// battler attacks another. Some tests ask the trigger checks directly; others run
// execute_action_triggered_effects and look for the outcome in lost hp, in the action's targets or
// in the events filed on the timeline. Attacking must come before either, as it sets the active
// battler and the current action. Knows then decides which battler has a reaction to offer.
class ReactionTest : public EngineTest {
 protected:
  // A passive skill with a trigger, reaching the source at once (scope 13) for 10 damage.
  static RPG::Skill& Reaction(int32_t id, std::vector<int32_t> trigger, int32_t special = 0) {
    RPG::Skill& skill = Skill(id, 13);
    skill.skill_kind = 1;
    skill.trigger = std::move(trigger);
    // This value selects how the reaction is carried out: 0 at once, or one of the kinds for
    // forcing a skill or intercepting. It is separate from the trigger's first entry, which
    // selects the moment.
    skill.int_z = special;
    skill.base_damage = 10;
    skill.variance = 0;
    return skill;
  }

  // Gives a battler a skill as its only one.
  static void Knows(TestBattler& battler, int32_t skill_id) { battler.skills_id = {skill_id}; }

  // The engine set up, `user` attacking `target` at time 10.
  Scene_BattleHeadless& Attacking(TestBattler& user, TestBattler& target) {
    Scene_BattleHeadless& battle = Engine();
    battle.setup();
    // Cleared after setup, so that Filed() lists only what the test itself brings about.
    battle.timeline.clear();
    battle.now = 10.0f;
    battle.active_battler = &user;
    user.action->set_attack();
    user.action->targets = {&target};
    battle.current_action = user.action.get();
    return battle;
  }

  std::vector<Type> Filed() {
    std::vector<Type> types;
    for (const auto& f : Timeline()) types.push_back(f.type);
    return types;
  }
};

TEST_F(ReactionTest, TheSpecialTriggerChoosesTheMoment) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Attacking(hero, foe);
  const struct {
    int32_t special, context;
    bool offered;
  } cases[] = {
      {0, Scene_BattleBase::kBeforeHits, true},   {0, Scene_BattleBase::kBattleStart, false},
      {-1, Scene_BattleBase::kDied, true},        {2, Scene_BattleBase::kBattleStart, true},
      {2, Scene_BattleBase::kBeforeHits, false},  {1, Scene_BattleBase::kBeforeHits, false},
      {1, Scene_BattleBase::kBattleStart, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.special) + " at " + std::to_string(c.context));
    // The case's value goes into the trigger's first entry. The other three are -1, which accepts
    // anything, so the moment alone decides the answer.
    const RPG::Skill& reaction = Reaction(5, {c.special, -1, -1, -1});
    EXPECT_EQ(battle.check_conditions(&hero, nullptr, {&foe}, foe, reaction, c.context), c.offered);
  }
  // The moment would fit, since a first entry of 0 is offered before hits; the length alone rules
  // it out.
  const RPG::Skill& short_trigger = Reaction(6, {0, 1});
  EXPECT_FALSE(battle.check_conditions(&hero, nullptr, {&foe}, foe, short_trigger, Scene_BattleBase::kBeforeHits))
      << "a trigger of fewer than four entries never reacts";
}

TEST_F(ReactionTest, SubjectVerbAndObjectOfAReactionToBeingStruck) {
  TestBattler& hero = Add(0);
  TestBattler& ally = Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Attacking(hero, foe);
  // After the moment, the entries name who acts, what happens and to whom. The check takes the
  // acting battler first and the possible reactor fourth.
  const RPG::Skill& struck = Reaction(5, {0, 0, 0, 1});  // a foe acts, hp damage, to the reactor
  foe.hp_damage = 4;
  EXPECT_TRUE(battle.check_conditions(&hero, nullptr, {&foe}, foe, struck, Scene_BattleBase::kAfterHit));
  EXPECT_FALSE(battle.check_conditions(&hero, nullptr, {&foe}, foe, struck, Scene_BattleBase::kBeforeHits))
      << "hp damage is seen after the hit only";
  EXPECT_FALSE(battle.check_conditions(&ally, nullptr, {&hero}, hero, struck, Scene_BattleBase::kAfterHit))
      << "an ally's action is not a foe's";
  EXPECT_FALSE(battle.check_conditions(&hero, nullptr, {&foe}, ally, struck, Scene_BattleBase::kAfterHit))
      << "the reactor was not struck";
  // The same call that passed with 4 damage now fails: a hit that took no hp does not count as hp
  // damage.
  foe.hp_damage = 0;
  EXPECT_FALSE(battle.check_conditions(&hero, nullptr, {&foe}, foe, struck, Scene_BattleBase::kAfterHit));
}

TEST_F(ReactionTest, TagWordsCompareInLowerCaseAndANegatedWordMatchesWhatIsMissing) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Attacking(hero, foe);
  // Stored with a capital, so both the tag and the skill's word must be lowered before they are
  // compared.
  foe.tags = {"Undead"};
  const struct {
    const char* text;
    bool matches;
  } cases[] = {{"", true}, {"undead", true}, {"UNDEAD", true}, {"beast", false},
               {"!beast", true}, {"!undead", false}, {"element:3", true}, {"beast,undead", true}};
  // An empty text asks for nothing and matches. With several words, one match is enough:
  // "beast,undead" passes although "beast" is missing. The element word does not count as a
  // missing tag.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RPG::Skill& reaction = Reaction(5, {0, -1, -1, -1});
    reaction.text_d = c.text;
    EXPECT_EQ(battle.check_trigger_4_tags({&foe}, nullptr, reaction), c.matches);
  }
}

TEST_F(ReactionTest, TheChanceOfAReactionAgainstTheActorComparesSkill) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  // Equal skill on both sides leaves the chance as written, so 100 must fire for every seed and 0
  // for none.
  hero.base[TestBattler::kSki] = 50;
  foe.base[TestBattler::kSki] = 50;
  Knows(foe, 5);
  RPG::Skill& spite = Reaction(5, {0, 0, 1, 1});  // a foe targets the reactor
  spite.int_x = 1;
  const struct {
    int32_t chance;
    bool always, never;
  } cases[] = {{100, true, false}, {50, false, false}, {0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    spite.int_w = c.chance;
    int hits = 0;
    for (int32_t seed = 1; seed <= 50; ++seed) {
      // The previous engine is dropped first, so that each round starts from its own seed and not
      // from where the last one stopped.
      engine_.reset();
      Engine(seed);
      Scene_BattleHeadless& battle = Attacking(hero, foe);
      // A reaction is recognised by hp below the maximum, so damage from an earlier round has to
      // be healed or it would count again.
      hero.recover_all();
      battle.execute_action_triggered_effects({&foe}, Scene_BattleBase::kBeforeHits);
      hits += hero.get_hp() < hero.get_maxhp() ? 1 : 0;
    }
    // At a chance of 50 the bounds are 1 and 49 out of 50 seeds: it must fire at least once and
    // fail at least once, without tying the test to an exact count.
    const int expected_low = c.always ? 50 : c.never ? 0 : 1;
    const int expected_high = c.always ? 50 : c.never ? 0 : 49;  // half the time: a roll of 50 or more
    EXPECT_GE(hits, expected_low);
    EXPECT_LE(hits, expected_high);
  }
}

TEST_F(ReactionTest, OnlyTheFirstInterceptionRunsWhileACounterRunsAsWell) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  TestBattler& guard = Add(1);
  TestBattler& second = Add(1);
  const std::vector<int32_t> targeted_ally = {0, 0, 1, 2};  // a foe targets another of the side
  RPG::Skill& cover = Reaction(5, targeted_ally, RPG::Skill::kInterceptKind);
  cover.scope = 11;  // the reactor takes the blow
  Reaction(6, targeted_ally, RPG::Skill::kInterceptKind).scope = 11;
  Reaction(7, {0, 0, 1, 1}, RPG::Skill::kForcedKind);  // the struck one strikes back
  // Guard and second have equal claims to intercept; guard was added to the side first.
  Knows(guard, 5);
  Knows(second, 6);
  Knows(foe, 7);
  Scene_BattleHeadless& battle = Attacking(hero, foe);
  hero.action->planned_events.clear();
  // The foe is passed as the target, so both guards see an ally targeted while the foe sees itself
  // targeted, and all three reactions qualify in one call.
  battle.execute_action_triggered_effects({&foe}, Scene_BattleBase::kBeforeHits);
  EXPECT_EQ(hero.action->targets, std::vector<Game_Battler*>{&guard}) << "the first guard takes the blow";
  const std::vector<Type> filed = Filed();
  EXPECT_EQ(std::count(filed.begin(), filed.end(), Type::InterruptReturn), 1);
  // The struck foe's counter is still filed, although the action now points at the guard.
  EXPECT_EQ(std::count(filed.begin(), filed.end(), Type::ForcedSkill), 1);
}

TEST_F(ReactionTest, ADeathIsSeenWithTheFallenAsTheSource) {
  TestBattler& hero = Add(0);
  TestBattler& foe = Add(1);
  RPG::Skill& last_word = Reaction(5, {0, 1, 8, -1});  // the reactor itself, dying
  last_word.scope = 2;
  Knows(foe, 5);
  Scene_BattleHeadless& battle = Attacking(hero, foe);
  // No hp is set to 0 here: the moment passed in is what tells the check of a death.
  EXPECT_TRUE(battle.check_conditions(&foe, nullptr, {&foe}, foe, last_word, Scene_BattleBase::kDied));
  // With the attacker as the source the subject is no longer the reactor itself, so a caller that
  // passes the killer would silence this reaction.
  EXPECT_FALSE(battle.check_conditions(&hero, nullptr, {&foe}, foe, last_word, Scene_BattleBase::kDied));
}

}  // namespace
