// What the battle scene stages around the engine's actions, on the sample game: the actors'
// statistics, the aim of skills, blows that land twice, feedback lines, escape and analysis
// skills, floating state texts, reactions shown, revivals and fallen summons, the mercenary and
// costume perks.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/vocab.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/game_summon.h"
#include "battle_stage_fixture.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/enemy.h"
#include "data/usable_item.h"
#include "online/achievement_provider_base.h"
#include "render/gameplay_message.h"
#include "render/sprite_base.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "state/game_screen.h"
#include "state/game_system.h"
#include "state/game_switches.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "render/sprite_wrapped.h"
#include "render/spriteset_map.h"
#include "data/cache.h"
#include "data/my_tone.h"
#include "ui/scene_map.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "util/clock.h"

using battle_stage_test::BattleStageTest;

namespace {

// Keeps every achievement raise the battle reports.
class RaisesHeard : public AchievementProviderBase {
 public:
  // The list is borrowed, not owned: it must be non-null and outlive every raise, since
  // publish_steps writes straight through the pointer.
  explicit RaisesHeard(std::vector<std::pair<int32_t, int32_t>>* heard_) : heard(heard_) {}
  // Keeps the id and the steps in the order they are raised and drops the third argument, so a
  // test can compare the whole list at once.
  void publish_steps(int32_t id, int32_t steps, int32_t) override { heard->push_back({id, steps}); }
  std::vector<std::pair<int32_t, int32_t>>* heard;
};

// The shared ground of the tests here: a battle opened without its opening, whose steps the tests
// then call one by one instead of playing frames. The helpers read the game through Globals, so
// they hold only while a game is set up, and Foes only once a battle is open.
class StagingSceneTest : public BattleStageTest {
 protected:
  // The scenes go first, while the registry and the achievement provider still stand, and the base
  // fixture goes last, after everything built upon it.
  void TearDown() override {
    DropScenes();
    SceneRegistry::clear();
    AchievementProviderBase::set_instance(nullptr);
    BattleStageTest::TearDown();
  }

  // Troop `troop_id` fought in the battle scene, its opening transition over.
  Scene_Battle& Open(int32_t troop_id) {
    Scene_Battle& battle = OpenBattle(troop_id);
    // Ended by hand rather than by playing the opening's updates, so the battle's clock and
    // timeline are still where the opening left them untouched.
    battle.transitioning = false;
    return battle;
  }

  // Takes the first party member without a check, so the party must not be empty.
  static Game_Actor& Hero() { return *Globals::game_party->get_actor_members().front(); }
  static std::vector<Game_Battler*> Foes() { return Globals::game_troop->members(); }
  // An empty log reads as an empty string, which lets a caller compare "nothing was logged" and
  // "this line was logged" in the same way.
  static std::string LastLogLine(const Scene_Battle& battle) {
    const auto& lines = battle.battle_log->lines;
    return lines.empty() ? std::string() : lines.back();
  }
  // The messages that float over a battler's sprite.
  static int MessagesOver(const Scene_Battle& battle, const Game_Battler& battler) {
    // Messages are matched by the sprite they hang on, not by their text, so one event that pops
    // several messages over a battler counts once for each.
    const auto& messages = battle.get_spriteset().get_messages();
    return int(std::count_if(messages.begin(), messages.end(),
                             [&](const auto& message) { return message->sprite == battler.sprite; }));
  }
};

// Each case sets the hero as the active battler, chooses its action and runs execute_action
// directly, then compares all the counters with their values from just before.
TEST_F(StagingSceneTest, AnActorsAttacksGuardsAndSkillsAreCountedWhenItActs) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  ASSERT_NE(hero.stats, nullptr);
  struct Case {
    const char* what;
    void (*choose)(Game_BattleAction&);
    Actor_Stats::Counter counted;
  };
  const Case cases[] = {
      {"attack", [](Game_BattleAction& a) { a.set_attack(); }, Actor_Stats::kAttacksPerformed},
      {"guard", [](Game_BattleAction& a) { a.set_guard(2); }, Actor_Stats::kGuardsPerformed},
      {"skill", [](Game_BattleAction& a) { a.set_skill(1); }, Actor_Stats::kSkillsUsed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Actor_Stats::Counter actions[] = {Actor_Stats::kAttacksPerformed, Actor_Stats::kGuardsPerformed,
                                            Actor_Stats::kSkillsUsed};
    std::vector<int32_t> before;
    // Read anew for each case, because the counters run on from one case to the next.
    for (Actor_Stats::Counter k : actions) before.push_back(hero.stats->get(k));
    battle.active_battler = &hero;
    c.choose(*hero.action);
    hero.action->target_index = 0;
    battle.execute_action();
    // The counters that should stay still are checked as well: after a guard, guards are up by 1
    // while attacks and skills are up by 0. An action counted under two headings fails here.
    for (size_t i = 0; i < std::size(actions); ++i)
      EXPECT_EQ(hero.stats->get(actions[i]), before[i] + (actions[i] == c.counted ? 1 : 0)) << actions[i];
  }
  // A foe keeps no statistics and counts nothing.
  Game_Battler& foe = *Foes().front();
  battle.active_battler = &foe;
  foe.action->set_attack();
  // Read after the hero's own cases and just before the foe strikes, so a foe's attack booked to
  // the hero would show as a difference of 1.
  const int32_t attacks = hero.stats->get_attacks_performed();
  battle.execute_action();
  EXPECT_EQ(hero.stats->get_attacks_performed(), attacks);
}

// Scope 3 marks the sprite as striking twice and scope 5 as choosing at random, while scope 1 sets
// neither. Whether a clip plays depends on text_e alone: empty leaves the sprite still, "hop"
// animates it.
TEST_F(StagingSceneTest, TakingAimMarksTheUsersSpriteAndPlaysTheSkillsTargetingClip) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  // A reference into the shared skill data, because the action finds its skill by id and a changed
  // copy would not be seen. The saved copy is what puts the record back.
  RPG::Skill& skill = *Globals::data_skills.at(0);
  const RPG::Skill saved = skill;
  struct Case {
    int32_t scope;
    std::string aim;
    bool twice, random, aiming;
  };
  for (const Case& c : {Case{3, "", true, false, false}, Case{5, "hop", false, true, true},
                        Case{1, "hop", false, false, true}}) {
    SCOPED_TRACE(c.scope);
    skill.scope = c.scope;
    skill.text_e = c.aim;
    // With no cost, the hero's MP has no say in whether the skill can be aimed.
    skill.mp_cost = 0;
    battle.active_battler = &hero;
    hero.action->set_skill(skill.id);
    hero.action->target_index = 0;
    battle.execute_action_targeting(*hero.action);
    EXPECT_EQ(hero.sprite->targets_twice, c.twice);
    EXPECT_EQ(hero.sprite->random_targets, c.random);
    EXPECT_EQ(hero.sprite->get_animating(), c.aiming);
    while (battle.get_animation()) battle.get_spriteset().update(nullptr, nullptr);
  }
  skill = saved;
  // An attack clears both marks.
  hero.action->set_attack();
  battle.execute_action_targeting(*hero.action);
  EXPECT_FALSE(hero.sprite->targets_twice);
  EXPECT_FALSE(hero.sprite->random_targets);
}

// SetupAndRunEffectsProc leaves callbacks on the user's sprite for the clip to fire. The test
// fires them itself, so it decides how many blows the action has without playing an animation.
TEST_F(StagingSceneTest, TheEvasionStartsFreshForTheUserAndATargetStruckAgainShowsTheBlowOnceMore) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  Game_Battler& slime = *Foes().front();
  // The blows already landed in this action are remembered here; emptied, the slime counts as not
  // yet struck.
  battle.action_hits.clear();
  battle.SetupAndRunEffectsProc(hero, nullptr, {&slime});
  ASSERT_TRUE(hero.sprite->start_evade_callback);
  // Leftovers of an earlier hit, planted so the reset can be seen: the evasion must turn 99 into 0
  // and the multiplier 4 into 1, the neutral factor.
  hero.hp_damage = 99;
  hero.critical_multiplier = 4;
  hero.sprite->start_evade_callback(&hero);
  EXPECT_EQ(hero.hp_damage, 0);
  EXPECT_EQ(hero.critical_multiplier, 1);
  EXPECT_FALSE(slime.sprite->get_animating()) << "the first blow of the action shows nothing extra";
  // The second blow of the same action (a second strike, or a skill hitting one foe twice).
  hero.sprite->start_evade_callback(&hero);
  EXPECT_TRUE(slime.sprite->get_animating());
  // A new action starts the count again.
  while (battle.get_animation()) battle.get_spriteset().update(nullptr, nullptr);
  battle.active_battler = &hero;
  hero.action->set_attack();
  // Aiming is where a new action begins, so it is this call that must empty the record of blows.
  // Without it the first blow of the next action would be taken for a repeat.
  battle.execute_action_targeting(*hero.action);
  EXPECT_TRUE(battle.action_hits.empty());
}

TEST_F(StagingSceneTest, ADrainingSkillPopsTheUsersOwnGainAfterItsFirstBlow) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  const std::vector<Game_Battler*> slimes = Foes();
  // A copy this time: the skill is handed over by pointer, so the shared record need not be
  // touched.
  RPG::Skill skill = *Globals::data_skills.at(0);
  skill.base_damage = 5;
  skill.damage_to_mp = false;
  // Runs one skill up to its first landed blow and returns how many messages that blow added. Both
  // runs start from the same HP, so the only difference between them is the draining.
  const auto blow = [&](bool drains) {
    skill.absorb_damage = drains;
    // At 1 HP the hero has room to gain, and anything above 1 afterwards is what it drained.
    hero.set_hp(1);
    for (Game_Battler* slime : slimes) slime->set_hp(slime->get_maxhp());
    battle.SetupAndRunEffectsProc(hero, &skill, slimes);
    // The evasion comes before the damage, as in a played clip; it also clears the hero's own
    // numbers, so what is read later belongs to this blow.
    hero.sprite->start_evade_callback(&hero);
    const size_t before = battle.get_spriteset().get_messages().size();
    // Only the first landing is fired, because the user's gain is expected with it and not at the
    // end of the action. The at() throws if no landing was registered.
    hero.sprite->deal_damage_callbacks.at(0)(&hero);
    return battle.get_spriteset().get_messages().size() - before;
  };
  const size_t plain = blow(false);
  EXPECT_EQ(hero.get_hp(), 1);
  const size_t drained = blow(true);
  ASSERT_GT(hero.get_hp(), 1);
  // A gain is held as negative damage: a hero that rises from 1 to 6 HP has an hp_damage of 1 - 6
  // = -5.
  EXPECT_EQ(hero.hp_damage, 1 - hero.get_hp());
  EXPECT_GT(drained, plain) << "the hero's own gain pops over it too";
}

TEST_F(StagingSceneTest, TheFeedbackLineFollowsTheElementRateOfTheHit) {
  struct Case {
    int32_t rating, index;
  };
  const Case cases[] = {{-1, -1}, {0, 0},   {49, 0},   {50, 1},   {99, 1},  {100, -1},
                        {101, 2}, {149, 2}, {150, 3}, {199, 3}, {200, 4}, {1000, 4}};
  for (const Case& c : cases) EXPECT_EQ(Scene_Battle::feedback_index(c.rating), c.index) << c.rating;

  Vocab::Load(true);
  Scene_Battle& battle = Open(1);
  // The indices run from 0 to 4, so five lines must be loaded before the loop looks them up.
  ASSERT_EQ(Vocab::battle_feedback.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    // Cleared for each case, or a silent rate would still show the line before it: 100 comes right
    // after 99, whose line would remain the last one.
    battle.battle_log->Clear();
    battle.gestisci_feedback(c.rating);
    EXPECT_EQ(LastLogLine(battle), c.index < 0 ? "" : Vocab::battle_feedback[size_t(c.index)]);
  }
  Vocab::Initialize();
}

TEST_F(StagingSceneTest, AnEscapeSkillFilesTheEscapeJustAfterTheEffectAtTheNextFreeKey) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  RPG::Skill escape;
  escape.int_z = RPG::Skill::kEscapeKind;
  escape.clip_name = "cast";
  // Gathers the keys of the escape entries alone, in the timeline's own order, since the effect
  // may file other events beside them.
  const auto escapes = [&] {
    std::vector<float> keys;
    for (const auto& [key, entry] : battle.timeline)
      if (entry->type == BattleEvent_Type::Escape) keys.push_back(key);
    return keys;
  };
  battle.now = 5.0f;
  battle.SetupAndRunEffectsProc(hero, &escape, {});
  // Written as the same float sum the key is expected to come from. The keys are compared exactly,
  // and the literal 5.001f need not round to the same value.
  const float at = 5.0f + 0.001f;  // just after the effect
  ASSERT_EQ(escapes(), std::vector<float>{at});
  for (const auto& [key, entry] : battle.timeline) {
    if (key == at) {
      EXPECT_EQ(entry->battler, hero.battle_index);
    }
  }
  // The key is taken now: the next escape moves on to the next free key.
  battle.SetupAndRunEffectsProc(hero, &escape, {});
  // The second key is 5.001 + 0.0001, about 5.0011. Floats near 5 lie less than a millionth apart,
  // so the step is large enough to give a distinct key.
  EXPECT_EQ(escapes(), (std::vector<float>{at, at + 0.0001f}));
}

// Kills are tallied by name, and the skill adds to the tally without anyone being felled. The
// three checks cover a foe that is targeted, a foe that is not, and a hero among the targets.
TEST_F(StagingSceneTest, AnAnalysisSkillCountsFourteenKillsOfEachUnknownFoeItTargets) {
  Scene_Battle& battle = Open(4);
  Game_Actor& hero = Hero();
  Party_Unlocks& unlocks = *Globals::game_party->party_unlocks;
  RPG::Skill analysis;
  analysis.int_z = RPG::Skill::kAnalysisKind;
  analysis.clip_name = "cast";
  const std::vector<Game_Battler*> foes = Foes();
  ASSERT_EQ(foes.size(), 2u);
  // A tally that is already begun shows that the analysis adds to it: the result is 3 plus the
  // constant, not the constant alone.
  unlocks.add_kills("wisp", 3);
  battle.SetupAndRunEffectsProc(hero, &analysis, {foes[0], &hero});
  EXPECT_EQ(unlocks.get_kills("wisp"), 3 + Scene_Battle::kAnalysisKills);
  EXPECT_EQ(unlocks.get_kills("shaman"), 0) << "not targeted";
  EXPECT_EQ(unlocks.get_kills(hero.get_name()), 0) << "a hero is known already";
}

// The count rises with each felled foe that qualifies. At the third it raises the achievement by
// one step and starts again from 0, which is why the first run ends with one raise and no count.
TEST_F(StagingSceneTest, AClassTwoHeroFellingThreeChallengingFoesWithOneSkillEarnsAStep) {
  std::vector<std::pair<int32_t, int32_t>> heard;
  AchievementProviderBase::set_instance(std::make_unique<RaisesHeard>(&heard));
  Scene_Battle& battle = Open(2);
  Game_Actor& hero = Hero();
  hero.class_id = Scene_Battle::kChallengeClass;
  std::vector<Game_Battler*> bats = Foes();
  ASSERT_EQ(bats.size(), 3u);
  for (Game_Battler* bat : bats) bat->challenge_level = Scene_Battle::kChallengeLevel;
  RPG::Skill& skill = *Globals::data_skills.at(0);
  // One whole skill against all three bats, from a clean count each time. The bats are healed
  // first, because the run before left them at 0 HP.
  const auto fell_all = [&] {
    battle.action_hits.clear();
    battle.challenge_kills = 0;
    for (Game_Battler* bat : bats) bat->set_hp(bat->get_maxhp());
    battle.SetupAndRunEffectsProc(hero, &skill, bats);
    // Felled by hand before the landings fire, so each landing finds its target down whatever the
    // skill's damage would have been.
    for (Game_Battler* bat : bats) bat->set_hp(0);
    // Loops over a copy of the callbacks: a landing may change the sprite's own list while it
    // runs, which would invalidate the loop's iterators.
    for (auto& landed : std::vector(hero.sprite->deal_damage_callbacks)) landed(&hero);
  };
  fell_all();
  EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{Scene_Battle::kChallengeAchievement, 1}}));
  EXPECT_EQ(battle.challenge_kills, 0) << "the third felled foe reported and restarted the count";
  // Another class, or foes of another challenge level, count nothing.
  hero.class_id = 1;
  fell_all();
  EXPECT_EQ(battle.challenge_kills, 0);
  hero.class_id = Scene_Battle::kChallengeClass;
  // One bat no longer qualifies, so the count stops at 2, short of the third kill, and the raises
  // heard stay at the one from the first run.
  bats[2]->challenge_level = 3;
  fell_all();
  EXPECT_EQ(battle.challenge_kills, 2);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(StagingSceneTest, TheActiveBattlersStateFloatsOverItAndHoldsTheBattle) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  battle.active_battler = &hero;
  battle.wait_count = 0;
  battle.display_current_state();
  EXPECT_EQ(MessagesOver(battle, hero), 0);
  EXPECT_EQ(battle.wait_count, 0) << "no state, no pause";
  hero.add_state(2, 1, nullptr);
  // The state must have a text of its own for this battler, or there would be nothing to float and
  // the checks below would say nothing about the display.
  ASSERT_FALSE(hero.get_most_important_state_text().empty());
  battle.display_current_state();
  EXPECT_EQ(MessagesOver(battle, hero), 1);
  EXPECT_EQ(battle.wait_count, Scene_Battle::kStateTextWait);
}

// The test measures the messages for one target and uses that as the unit, so it does not depend
// on how many messages a single number is made of.
TEST_F(StagingSceneTest, AReactionShowsItsNumbersOnTheTargetsItWasNotAlreadyShownOn) {
  Scene_Battle& battle = Open(2);
  Game_Actor& hero = Hero();
  const std::vector<Game_Battler*> bats = Foes();
  RPG::Skill skill = *Globals::data_skills.at(0);
  skill.text_4.clear();  // no shout of its own
  // Returns the messages added by one reaction. Mind the order: here the excluded battler and the
  // further ones come before the targets, while display_triggered_default takes the targets first.
  const auto popups = [&](Game_Battler* excluded, const std::vector<Game_Battler*>& further,
                          const std::vector<Game_Battler*>& targets) {
    // Every bat carries a number to show, so a bat without a message was left out by the reaction
    // and not for want of damage.
    for (Game_Battler* bat : bats) bat->hp_damage = 7;
    const size_t before = battle.get_spriteset().get_messages().size();
    battle.display_triggered_default(hero, skill, targets, excluded, further);
    return battle.get_spriteset().get_messages().size() - before;
  };
  const size_t one = popups(nullptr, {}, {bats[2]});
  // With a unit of 0 the two comparisons that follow would hold even if nothing were ever shown.
  ASSERT_GT(one, 0u);
  // Three targets less the excluded bat and the one already shown leaves bats[2] alone, hence one
  // unit.
  EXPECT_EQ(popups(bats[0], {bats[1]}, bats), one);
  EXPECT_EQ(popups(nullptr, {}, bats), 3 * one);
  // A triggered skill plays its clip without blows: the user's blows are dropped first.
  hero.sprite->deal_damage_callbacks.push_back([](Game_Battler*) { FAIL() << "no blow of a shown reaction lands"; });
  // The planted callback fails the test if it is ever run, so the list must be emptied without
  // firing it.
  battle.display_triggered_skill(hero, skill, {bats[2]});
  EXPECT_TRUE(hero.sprite->deal_damage_callbacks.empty());
  EXPECT_TRUE(hero.sprite->get_animating());
}

TEST_F(StagingSceneTest, ARevivedBattlerWalksBackAndAFallenSummonRedrawsTheTurnBar) {
  Scene_Battle& battle = Open(1);
  Game_Actor& hero = Hero();
  battle.on_battler_resurrection(hero);
  EXPECT_TRUE(hero.sprite->get_animating());
  // The revived battler's next turn lies after the last one taken, so it joins the order ahead and
  // not at a moment already past.
  EXPECT_GT(hero.next_turn_time, battle.last_turn_time);
  // Any value other than -1 would do: it makes the reset visible, and -1 is what makes the bar
  // draw itself anew.
  battle.get_spriteset().get_action_queue().last_added = 3;
  battle.cleanDeadSummon();
  EXPECT_EQ(battle.get_spriteset().get_action_queue().last_added, -1);
}

// The id is 105 + 5 * kind + tier: tier 3 of kind 2 gives 105 + 10 + 3 = 118, and tier 4 of kind 1
// gives 105 + 5 + 4 = 114. The hire holds only while now is below expiry, so 700 against 700 is
// already over, and 0 means no mercenary.
TEST_F(StagingSceneTest, TheMercenaryIsTheEnemyOfItsTierAndKindWhileTheHireLasts) {
  struct Case {
    int32_t now, expiry, tier, kind, next_tier, next_kind, id;
  };
  const Case cases[] = {
      {100, 700, 0, 0, 0, 0, 105},  // the first of the first kind
      {100, 700, 1, 0, 0, 0, 106},  {100, 700, 3, 2, 0, 0, 118},
      {100, 700, 3, 2, 4, 1, 114},  // a second hire of another kind goes first
      {100, 700, 3, 2, 4, 0, 118},  // ... but not without its kind
      {700, 700, 0, 0, 0, 0, 0},    // the hire has run out
      {100, 0, 0, 0, 0, 0, 0},      // nobody hired
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scene_Battle::mercenary_enemy_id(c.now, c.expiry, c.tier, c.kind, c.next_tier, c.next_kind), c.id)
        << c.now << " " << c.expiry << " " << c.tier << " " << c.kind;
}

TEST_F(StagingSceneTest, AHiredMercenaryFightsForThePartyUntilItLeavesTheBattle) {
  Common::Time::Update();
  Game_Variables& variables = *Globals::game_variables;
  variables.set_Item(Scene_Battle::kMercenaryTierVariable, 1);
  // Ten minutes ahead of the game's running time, so the hire cannot lapse during the test. The
  // variables must be set before the battle opens, since that is when the mercenary joins.
  variables.set_Item(Scene_Battle::kMercenaryExpiryVariable, Globals::getTotalTimeSeconds() + 600);
  variables.set_Item(Scene_Battle::kMercenaryHiredVariable, 1);
  Scene_Battle& battle = Open(1);
  Game_Party& party = *Globals::game_party;
  ASSERT_EQ(party.summons.size(), 1u);
  auto* mercenary = dynamic_cast<Game_Summon*>(party.summons.front().get());
  ASSERT_NE(mercenary, nullptr);
  // Tier 1 with no kind set gives 105 + 0 + 1.
  EXPECT_EQ(mercenary->enemy->id, 106);
  // No summoner is what tells a hired mercenary from a summon called up by a battler, and the
  // removals below depend on that difference.
  EXPECT_EQ(mercenary->get_summoner(), nullptr);
  EXPECT_NE(mercenary->sprite, nullptr);
  EXPECT_NE(std::find(battle.battlers.begin(), battle.battlers.end(), mercenary), battle.battlers.end());
  // A summon someone called up leaves the hire alone; the mercenary's leaving ends it.
  const RPG::Enemy& slime = *Globals::data_enemies.at(0);
  Game_Summon called(slime, &Hero(), &party);
  battle.remove_battlerSummon(called);
  EXPECT_EQ(variables.get_Item(Scene_Battle::kMercenaryHiredVariable), 1);
  battle.remove_battlerSummon(*mercenary);
  EXPECT_EQ(variables.get_Item(Scene_Battle::kMercenaryHiredVariable), 0);
  EXPECT_EQ(variables.get_Item(Scene_Battle::kMercenaryExpiryVariable), 0);
  // With the hire over, no mercenary joins the next battle.
  EXPECT_FALSE(battle.create_mercenary());
  // Still the count from before: leaving the battle does not take a summon off the party's list,
  // and the refused hire adds none.
  EXPECT_EQ(party.summons.size(), 1u);
  Common::Time::Reset();
}

}  // namespace

namespace {

// Each case fills the perk slots, runs PerksProcessing with the online flags up, then ends the
// battle's perks and expects the heroes' own costumes again. Because each case ends where it
// began, the cases can share one battle.
TEST_F(StagingSceneTest, CostumePerksDressTheHeroesForAnOnlineBattleOnly) {
  constexpr int32_t kMaskedBand = 15, kFestivalGarb = 27;
  Scene_Battle& battle = Open(1);
  Game_Party& party = *Globals::game_party;
  const std::vector<Game_Actor*> heroes = party.get_actor_members();
  ASSERT_EQ(heroes.size(), 3u);
  // Taken before any perk is worn, as the measure both for the offline cases and for the restoring
  // at the end.
  std::vector<int32_t> own;
  for (Game_Actor* hero : heroes) own.push_back(hero->get_game_class()->get_costume_id());
  const auto costumes = [&] {
    std::vector<int32_t> worn;
    for (Game_Actor* hero : heroes) worn.push_back(hero->get_game_class()->get_costume_id());
    return worn;
  };
  struct Case {
    const char* what;
    bool online;
    std::vector<int32_t> perks;
    std::vector<int32_t> worn;
    // The slots were filled while the perk records were not read: no effect entries listed.
    bool filled_unread = false;
  };
  const Case cases[] = {
      {"offline", false, {kMaskedBand}, own},
      {"anonymous", true, {kMaskedBand}, {110, 120, 130}},
      {"festive", true, {kFestivalGarb}, {210, 220, 230}},
      {"both: the festive garb goes on last", true, {kMaskedBand, kFestivalGarb}, {210, 220, 230}},
      {"festive, filled before the records were read", true, {kFestivalGarb}, {210, 220, 230}, true},
      {"offline, filled before the records were read", false, {kFestivalGarb}, own, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game_Perks& perks = party.get_perks();
    for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) perks.disequipPerk(slot);
    // The slots and the effect lists are separate records. Entries left from an earlier case would
    // hide whether PerksProcessing rebuilds a missing one.
    for (auto& list : perks.effects_by_type) list.clear();
    for (size_t i = 0; i < c.perks.size(); ++i) {
      if (c.filled_unread) {
        // Writes the slot alone, past equipPerk, so the perk is worn while its effect is not
        // listed. PerksProcessing has to fill the gap before the costume can change.
        perks.equipped_perks[i] = c.perks[i];
      } else {
        perks.equipPerk(c.perks[i], int32_t(i));
      }
    }
    Game_Troop::online_challenge = battle.online_battle = c.online;
    battle.PerksProcessing(battle.player_unit);
    EXPECT_EQ(costumes(), c.worn);
    EXPECT_LE(perks.entries(25).size(), 1u) << "mending the lists adds no entry twice";
    perks.clearDataAfterBattleEnd();
    // The challenge flag is static and would otherwise carry over into the next case and the next
    // test.
    Game_Troop::online_challenge = battle.online_battle = false;
    EXPECT_EQ(costumes(), own) << "the battle's end gives the heroes their own costumes back";
  }
}

}  // namespace

namespace {

// The battle drawn as the frame loop draws it, into a target of the virtual screen's size.
class StagingDrawTest : public StagingSceneTest {
 protected:
  void SetUp() override {
    StagingSceneTest::SetUp();
    Globals::fonts = {RPG::Cache::Font("body")};
    // Identity matrices keep the drawing unscaled and unmoved, so the rectangles the tests read
    // are plain screen coordinates.
    Globals::context0_matrix = Globals::context1_matrix = platform::Matrix::Identity();
    frame_ = std::make_unique<platform::RenderTarget2D>(device(), kWidth, kHeight);
  }
  void TearDown() override {
    // The target was made on the fixture's device, so it is released before the base fixture is
    // torn down.
    frame_.reset();
    Globals::fonts.clear();
    StagingSceneTest::TearDown();
  }
  // pre_draw runs before the frame's target is bound, and the target is unbound at the end so that
  // Region can read it. The black clear means that whatever light is found was drawn in this
  // frame.
  void DrawFrame(Scene_Battle& battle) {
    battle.pre_draw();
    device().SetRenderTarget(frame_.get());
    device().Clear(platform::Color::Black());
    battle.draw();
    battle.post_draw();
    device().SetRenderTarget(nullptr);
  }
  std::vector<platform::Color> Region(platform::Rectangle region) const { return frame_->GetData(region); }

  std::unique_ptr<platform::RenderTarget2D> frame_;
};

TEST_F(StagingDrawTest, TheFlashCoversTheBattleAndTheEventTimerShowsWhileItRuns) {
  Scene_Battle& battle = Open(1);
  // The timer's corner: right of the middle, from 46 down.
  const platform::Rectangle corner(400, 46, 130, 30);
  // Counts nearly white pixels. The stage behind may have some of its own, which is why the tests
  // compare with a count taken without the timer.
  const auto lit = [&] {
    int count = 0;
    for (const platform::Color& c : Region(corner)) count += (c.R > 200 && c.G > 200 && c.B > 200);
    return count;
  };
  DrawFrame(battle);
  const int without_timer = lit();
  Game_System& system = *Globals::game_system;
  // 32,400 + 300 = 32,700 updates, which at sixty a second is nine minutes and five seconds.
  system.timer = 9 * 60 * 60 + 5 * 60;
  system.timer_working = true;
  DrawFrame(battle);
  EXPECT_GT(lit(), without_timer + 20) << "the timer's digits";
  Globals::game_switches->set_Item(Scene_Map::kHideTimerSwitch, true);
  DrawFrame(battle);
  EXPECT_LE(lit(), without_timer) << "switch 18 hides the timer";
  system.timer_working = false;

  // A red flash over everything: the middle of the stage turns red.
  BattleScreenHelper::start_flash({1, 0, 0, 1}, 20);
  // The flash is advanced once before the frame is drawn; of its 20 updates most are then still to
  // come, so the red is near its strongest.
  BattleScreenHelper::update_flash();
  DrawFrame(battle);
  const platform::Color middle = Region({272, 300, 1, 1})[0];
  EXPECT_GT(middle.R, 200);
  EXPECT_LT(middle.G, 60);
  EXPECT_LT(middle.B, 60);
}

TEST_F(StagingDrawTest, ARankedBattleCountsItsLastMinuteDownOverTheBattle) {
  Scene_Battle& battle = Open(1);
  const platform::Rectangle band(150, 71, 244, 30);
  // Counts the orange-red pixels of the countdown's digits; the narrow range of green and blue
  // keeps white text and most of the stage out.
  const auto lit = [&] {
    int count = 0;
    for (const platform::Color& c : Region(band)) count += (c.R > 200 && c.G > 40 && c.G < 120 && c.B < 40);
    return count;
  };
  Scene_Battle::ranked_time_limit = 300;
  // With a limit of 300, the elapsed times leave 100, 50, 50 and -1 seconds. Only the ranked
  // battle with 50 left shows the countdown: 100 is more than a minute, and at -1 the time is up.
  struct Case {
    bool ranked;
    int64_t elapsed;
    bool shown;
  };
  for (const Case& c : {Case{true, 200, false}, Case{true, 250, true}, Case{false, 250, false},
                        Case{true, 301, false}}) {
    SCOPED_TRACE(c.elapsed);
    Game_Troop::online_ranked = c.ranked;
    // The start is moved back instead of waiting; the remaining time is worked out from the clock
    // at each draw.
    battle.battle_start_time = Scene_Battle::unix_now() - c.elapsed;
    DrawFrame(battle);
    Game_Troop::online_ranked = false;
    EXPECT_EQ(lit() > 20, c.shown) << lit();
  }
  // The limit is static, and 0 leaves later battles without one.
  Scene_Battle::ranked_time_limit = 0;
}

TEST_F(StagingDrawTest, AScreenSavedForASceneOverTheBattleShowsTheStageWithoutTheWindows) {
  Scene_Battle& battle = Open(1);
  DrawFrame(battle);
  platform::RenderTarget2D saved(device(), kWidth, kHeight);
  battle.saveScreenTo(&saved);
  // The battle map's ground and the battlers, as the frame shows them where no window lies.
  const platform::Rectangle ground(0, 180, 200, 60);
  // Compared pixel for pixel, so the saved screen must carry the same tint and positions as the
  // frame just drawn.
  EXPECT_EQ(saved.GetData(ground), Region(ground));
  EXPECT_EQ(Globals::graphics_device->GetRenderTarget(), nullptr) << "the screen is drawn to again";
}

TEST_F(StagingDrawTest, TheBattleMapTakesTheMapScreensToneButNotTheFade) {
  Scene_Battle& battle = Open(1);
  battle.pre_draw();
  EXPECT_EQ(Globals::screen_tint, platform::Color::White());
  // The strongest darkening a tone can hold, so the tint must fall below white, whose channels add
  // up to 765.
  Globals::game_map->screen->tone = RPG::MyTone(-255, -255, -255, 0);
  battle.pre_draw();
  const platform::Color dark = Globals::screen_tint;
  EXPECT_LT(int(dark.R) + dark.G + dark.B, 3 * 255);
  // The fade darkens the whole frame over everything drawn; a tint would darken the stage twice.
  Globals::game_map->screen->tone = RPG::MyTone();
  Globals::graphics->fadeout(10);
  // Half of the ten updates, so the fade is well under way when the tint is read and would show if
  // it had leaked in.
  for (int i = 0; i < 5; ++i) Globals::graphics->Update();
  battle.pre_draw();
  EXPECT_EQ(Globals::screen_tint, platform::Color::White());
}

// As on the map, the screen fades to black: the battle map, the battlers and their shadows, the
// turn bar and the windows alike, halfway at half the fade.
TEST_F(StagingDrawTest, AFadeOutDarkensTheWholeBattleScreenToBlack) {
  Scene_Battle& battle = Open(1);
  const platform::Rectangle ground(0, 150, 544, 100), turn_bar(10, 16, 520, 30), status(280, 300, 250, 100);
  // The average of R + G + B per pixel, from 0 for black to 765 for white, which makes regions of
  // different sizes comparable.
  const auto light = [&](platform::Rectangle region) {
    int64_t sum = 0;
    for (const platform::Color& c : Region(region)) sum += c.R + c.G + c.B;
    return sum / int64_t(region.Width * region.Height);
  };
  DrawFrame(battle);
  std::vector<int64_t> lit;
  for (const auto& region : {ground, turn_bar, status}) lit.push_back(light(region));
  Globals::graphics->fadeout(10);
  // Two rounds of five updates reach the middle and then the end of a fade of ten.
  for (int step : {5, 5}) {
    for (int i = 0; i < step; ++i) Globals::graphics->Update();
    DrawFrame(battle);
    // The share of light still let through: 1 before the fade, about a half after the first round,
    // 0 at the end.
    const float left = float(Globals::graphics->fadeAmount()) / 255;
    SCOPED_TRACE(left);
    size_t i = 0;
    for (const auto& region : {ground, turn_bar, status}) {
      SCOPED_TRACE(i);
      // A region that was dark to begin with would pass the next check without being faded at all.
      EXPECT_GT(lit[i], 60);
      // A region averaging 300 must come to about 150 halfway and 0 at the end; the 6 allows for
      // rounding in the layers. A part faded twice would be near 75 halfway, and one left out
      // would stay at 300.
      EXPECT_NEAR(float(light(region)), float(lit[i]) * left, 6.0f);
      ++i;
    }
  }
}

TEST_F(StagingSceneTest, AnimationsFollowTheBattleMapsScrollWhileTheStageIsUp) {
  Scene_Battle& battle = Open(1);
  ASSERT_NE(Sprite_Base::spriteset_scroll, nullptr);
  Spriteset_Map* back = battle.get_spriteset().get_battleback();
  ASSERT_NE(back, nullptr);
  back->ox = 40;
  back->oy = 24;
  // The offsets are changed after the hook was installed, so it must read the spriteset at each
  // call and not keep a value from the start.
  EXPECT_EQ(Sprite_Base::spriteset_scroll(), std::optional<platform::Point>(platform::Point(40, 24)));
  battle.get_spriteset().dispose();
  // The hook reaches into the battle's spriteset, so it must be gone once that is disposed, or
  // later animations would follow a stage that no longer exists.
  EXPECT_EQ(Sprite_Base::spriteset_scroll, nullptr);
}

}  // namespace

namespace {

TEST_F(StagingSceneTest, TheBattleMapsParallaxScrollsAndItsSceneryMovesDuringTheBattle) {
  Scene_Battle& battle = Open(1);
  Game_Battle& field = *Globals::game_battle;
  Spriteset_Map& back = *battle.get_spriteset().get_battleback();
  ASSERT_TRUE(back.get_has_parallax());
  const int32_t parallax = field.calc_parallax_x(1000);
  // Copied by value; a reference would follow the change and always compare equal.
  const platform::Vector2 origin = back.parallax->origin;
  for (int i = 0; i < 40; ++i) battle.Update();
  EXPECT_NE(field.calc_parallax_x(1000), parallax);
  EXPECT_NE(back.parallax->origin, origin) << "the stage's parallax follows the battle map's";
}

}  // namespace

namespace {

TEST_F(StagingSceneTest, AnimationsOverTheMapFollowTheMapScenesScroll) {
  auto scene = std::make_unique<Scene_Map>();
  // Taken before the pointer is moved onto the scene stack, which owns the scene from then on. The
  // reference stays good as long as the scene is on the stack.
  Scene_Map& map = *scene;
  Globals::scene_stack_push(std::move(scene));
  ASSERT_NE(Sprite_Base::spriteset_scroll, nullptr);
  map.spriteset->ox = 96;
  map.spriteset->oy = 64;
  EXPECT_EQ(Sprite_Base::spriteset_scroll(), std::optional<platform::Point>(platform::Point(96, 64)));
  // Called directly, with the scene still on the stack, so it is terminate itself that must clear
  // the hook and not the scene's destruction.
  map.terminate();
  EXPECT_EQ(Sprite_Base::spriteset_scroll, nullptr);
}

}  // namespace
