// The results scene in the running game, called over a plain scene as the battle calls it: the gold
// and the items count up at their pace (four times faster when skipped), the side-quest bars fill
// and scroll, members spend their level-up points with confirm and redo, the completed quests give
// their rewards and a new map scene takes over. Each passage is saved as a picture in the test
// folder and probed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../ui/scene_file_fixture.h"
#include "app/globals.h"
#include "battle_ui/battle_results.h"
#include "battle_ui/scene_new_victory.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/party_unlocks.h"
#include "ui/window_command.h"

using KR::BattleResults;
using KR::Scene_NewVictory;
using VictoryPassage = Scene_NewVictory::Passage_Type;
using platform::Color;
using platform::Keys;

namespace results_scene_test {

class ResultsSceneTest : public CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    BattleResults::shared().Clear();
    Scene_NewVictory::forget_help_texts();
    party().max_counts[Game_Party::kGoldItemId] = 99999;
  }
  void TearDown() override {
    BattleResults::shared().Clear();
    Scene_NewVictory::forget_help_texts();
    CoreSceneTest::TearDown();
  }

  static Game_Party& party() { return *Globals::game_party; }
  static Game_Actor& hero() { return *party().get_actor_members().at(0); }

  // The battle's gold, already given to the party, for the scene to count.
  static void WinGold(int32_t gold) {
    party().gain_gold(gold);
    BattleResults::shared().gold_gained = gold;
  }

  // The scene called over the plain scene, its windows slid in.
  Scene_NewVictory* Results(bool compact = false) {
    Scene_NewVictory* scene = Open<Scene_NewVictory>(compact);
    while (scene->transitioning()) EXPECT_TRUE(runner->Step());
    return scene;
  }

  // Steps until `done` holds (at most `limit` steps); the steps taken.
  template <class Done>
  int Until(Done done, int limit = 2000) {
    int steps = 0;
    while (!done() && steps < limit) {
      EXPECT_TRUE(runner->Step());
      ++steps;
    }
    EXPECT_TRUE(done()) << "still waiting after " << limit << " steps";
    return steps;
  }

  // One key stroke: held two updates, then released; the scene sees it in the update after.
  void Stroke(Keys key) {
    runner->Key(key, true);
    ASSERT_TRUE(runner->Step(2));
    runner->Key(key, false);
    ASSERT_TRUE(runner->Step(2));
  }

  // A cursor move; then long enough for the next one not to count as a repeat.
  void Move(Keys key) {
    Stroke(key);
    ASSERT_TRUE(runner->Step(14));
  }

  void Save(const std::string& name) const {
    EXPECT_TRUE(runner->SaveFrame(::testing::TempDir() + "results_" + name + ".png"));
  }

  // Whether the virtual-screen box holds a pixel near `colour`.
  bool Shows(int x, int y, int w, int h, Color colour, int tolerance = 40) const {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Close(Virtual(i, j), colour, tolerance)) return true;
    return false;
  }
  static bool Close(Color a, Color b, int tolerance) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
  }
  // Whether the box holds bright text pixels (the text is white on the dark windows).
  bool ShowsText(int x, int y, int w, int h) const { return Shows(x, y, w, h, Color(255, 255, 255, 255), 30); }

  // A side quest of one level that gives gold, added to the game's list with its completion now
  // and before the last update.
  Game_Sidequest& AddQuest(const std::string& name, float before, float now, int32_t reward_gold = 25) {
    auto quest = std::make_shared<Game_Sidequest>(
        name, "Quest " + name, std::vector<Sidequest_Objective>{},
        std::vector<Sidequest_Reward>{{Sidequest_Reward::RewardType::Gold, 0, Sidequest_Reward::kGoldIcon,
                                       reward_gold}});
    quest->index = static_cast<int32_t>(Globals::game_sidequests.size());
    Globals::game_sidequests.push_back(quest);
    party().sidequest_completion.resize(Globals::game_sidequests.size(), 0.0f);
    party().sidequest_completion_before.resize(Globals::game_sidequests.size(), 0.0f);
    party().sidequest_completion.back() = now;
    party().sidequest_completion_before.back() = before;
    return *quest;
  }
  static void ForgetSampleQuests() {
    Globals::game_sidequests.clear();
    party().sidequest_completion.clear();
    party().sidequest_completion_before.clear();
  }
};

// The green of a full first-level bar segment and the grey of an empty one, as the sample draws
// them, and where segment k of the quest row at window y `row` lies on the virtual screen.
const Color kFullGreen(70, 200, 90, 255);
const Color kHollow(58, 62, 80, 255);
int SegmentX(int k) { return 272 + (272 - 140) / 2 + 28 * k + 1; }
int SegmentY(int row) { return 208 + row + 25; }

TEST_F(ResultsSceneTest, GoldCountsUpAtThePaceOfTheGain) {
  struct Case {
    int32_t gold;
    int updates;
  };
  for (const Case c : {Case{30, 60}, Case{200, 200}, Case{1200, 300}}) {
    SCOPED_TRACE(c.gold);
    BattleResults::shared().Clear();
    WinGold(c.gold);
    Scene_NewVictory* scene = Results();
    const float total = static_cast<float>(party().gold);
    EXPECT_EQ(scene->shown_gold, total - float(c.gold));
    int counted = 0;
    bool saved = false;
    while (scene->shown_gold < total && counted < 2000) {
      const float before = scene->shown_gold;
      ASSERT_TRUE(runner->Step());
      if (scene->shown_gold > before) ++counted;
      if (!saved && scene->shown_gold >= total - float(c.gold) / 2) {
        Save("gold_" + std::to_string(c.gold));
        // The two gold lines in the gold window; no item lines yet.
        EXPECT_TRUE(ShowsText(290, 24, 230, 20));
        EXPECT_TRUE(ShowsText(290, 48, 230, 20));
        EXPECT_FALSE(ShowsText(284, 84, 230, 20));
        saved = true;
      }
    }
    EXPECT_EQ(counted, c.updates);
    EXPECT_EQ(scene->shown_gold, total);
    Globals::clear_stack();
    Globals::scene_stack_push(std::make_unique<PlainScene>());
  }
}

TEST_F(ResultsSceneTest, DroppedItemsAppearOneByOneAndSkippingQuickensEverything) {
  const RPG::BaseItem* potion = Globals::data_items.at(0).get();
  RPG::BaseItem* other = Globals::data_items.at(1).get();
  // A resource of kind 2 gets a generated name; a plain item keeps its own.
  other->int_a = 2;
  BattleResults& results = BattleResults::shared();
  results.dropped_items = {potion, other, potion, potion};
  WinGold(30);
  Scene_NewVictory* scene = Results();
  ASSERT_EQ(scene->item_counts.size(), 2u);
  EXPECT_EQ(scene->item_counts[0], std::make_pair(potion, 3));
  EXPECT_EQ(scene->item_counts[1], std::make_pair(static_cast<const RPG::BaseItem*>(other), 1));
  EXPECT_FALSE(scene->drop_names[0].has_value());
  ASSERT_TRUE(scene->drop_names[1].has_value());
  EXPECT_FALSE(scene->drop_names[1]->empty());

  // The first item shows as soon as the gold is counted, the second 60 updates later.
  Until([&] { return scene->items_shown == 1; });
  EXPECT_EQ(scene->shown_gold, float(party().gold));
  ASSERT_TRUE(runner->Step());
  Save("items_first");
  EXPECT_TRUE(ShowsText(309, 84, 200, 20)) << "the first item line";
  EXPECT_FALSE(ShowsText(309, 108, 200, 20));
  EXPECT_EQ(Until([&] { return scene->items_shown == 2; }), 59);
  ASSERT_TRUE(runner->Step());
  Save("items_both");
  EXPECT_TRUE(ShowsText(309, 108, 200, 20)) << "the second item line";

  // The same drops skipped: one ACCEPT makes every count four times faster, a second one nothing.
  Globals::clear_stack();
  Globals::scene_stack_push(std::make_unique<PlainScene>());
  results.dropped_items = {potion, other, potion, potion};
  results.gold_gained = 30;
  results.set_experience({60});
  scene = Results();
  const float gold_speed = scene->gold_speed;
  const float exp_speed = scene->exp_speed;
  EXPECT_EQ(gold_speed, 0.5f);
  EXPECT_EQ(exp_speed, 0.5f) << "60 experience counts in 120 updates";
  Stroke(Keys::Enter);
  EXPECT_TRUE(scene->go_to_end);
  Stroke(Keys::Enter);
  EXPECT_EQ(scene->gold_speed, 4 * gold_speed);
  EXPECT_EQ(scene->exp_speed, 4 * exp_speed);
  EXPECT_EQ(scene->step, 4);
  EXPECT_EQ(scene->pause_factor, 0);
  Until([&] { return scene->items_shown == 1; });
  EXPECT_EQ(Until([&] { return scene->items_shown == 2; }), 15);
}

TEST_F(ResultsSceneTest, QuestBarsFillScrollAndShowTheirRewards) {
  ForgetSampleQuests();
  AddQuest("first", 0, 1);
  AddQuest("second", 0, 1);
  Game_Sidequest& third = AddQuest("third", 0.2f, 0.6f);
  AddQuest("fourth", 0, 1);
  AddQuest("unchanged", 0.5f, 0.5f);
  Game_Sidequest& done_before = AddQuest("done", 1, 1);
  done_before.completed = true;
  Scene_NewVictory* scene = Results();
  ASSERT_EQ(scene->quests.size(), 4u) << "quests that did not advance are not shown";
  EXPECT_EQ(scene->quest_target, (std::vector<int32_t>{50, 50, 30, 50}));
  EXPECT_EQ(scene->quests[2], &third);

  // The first bar fills one unit an update: at 37, three full segments, one partly, one empty.
  Until([&] { return scene->quest_progress[0] == 37; });
  Save("quest_filling");
  const int y0 = SegmentY(48);
  EXPECT_TRUE(Shows(SegmentX(0) + 8, y0 + 8, 6, 6, kFullGreen));
  EXPECT_TRUE(Shows(SegmentX(2) + 8, y0 + 8, 6, 6, kFullGreen));
  EXPECT_TRUE(Shows(SegmentX(3) + 3, y0 + 8, 4, 6, kFullGreen, 60)) << "seven tenths filled from the left";
  EXPECT_TRUE(Shows(SegmentX(3) + 17, y0 + 8, 2, 6, kHollow, 20));
  EXPECT_TRUE(Shows(SegmentX(4) + 8, y0 + 8, 6, 6, kHollow, 20));
  EXPECT_FALSE(Shows(SegmentX(4) + 8, y0 + 8, 6, 6, kFullGreen));

  // Full: the reward takes the bar's place.
  Until([&] { return scene->quest_index == 1; });
  ASSERT_TRUE(runner->Step());
  Save("quest_reward");
  EXPECT_FALSE(Shows(SegmentX(0) + 8, y0 + 8, 6, 6, kFullGreen)) << "no bar under a complete quest";
  EXPECT_TRUE(ShowsText(284, 208 + 48 + 24, 248, 24)) << "the reward line";

  // Before the third bar fills the rows scroll up by one row; the drawing ends the scroll there.
  Until([&] { return scene->scrolling; });
  EXPECT_EQ(scene->quest_index, 2);
  EXPECT_EQ(scene->quest_progress[2], 0);
  Until([&] { return !scene->scrolling; });
  EXPECT_GE(scene->scroll_offset, -64);
  EXPECT_LE(scene->scroll_offset, -60);
  Until([&] { return scene->quest_progress[2] == 30; });
  ASSERT_TRUE(runner->Step());
  Save("quest_scrolled");
  EXPECT_TRUE(Shows(SegmentX(2) + 8, SegmentY(108) + 8, 6, 6, kFullGreen)) << "the third bar in the second row";
  EXPECT_TRUE(Shows(SegmentX(3) + 8, SegmentY(108) + 8, 6, 6, kHollow, 20));
  Until([&] { return scene->quest_index == 3 && scene->quest_progress[3] == 50; });
  Until([&] { return scene->actual_passage == VictoryPassage::ToLevelUp; });
  EXPECT_EQ(scene->quest_index, 3);
}

// "Next" reads what the level still needs once the count is done: the status page's "To next".
TEST_F(ResultsSceneTest, NextCountsDownToTheLevelAsTheStatusPageDoes) {
  ForgetSampleQuests();
  Game_Actor& actor = hero();
  const int32_t level = actor.get_level();
  const int32_t gain = (actor.exp_at(level + 1) - actor.exp) / 5;
  ASSERT_GT(gain, 0);
  actor.change_exp(actor.exp + gain, true);
  std::vector<int32_t> gains(party().get_actor_members().size(), 0);
  gains[0] = gain;
  BattleResults::shared().set_experience(gains);
  Scene_NewVictory* scene = Results();
  Stroke(Keys::Enter);
  Until([&] { return scene->shown_exp[0] >= static_cast<float>(actor.exp); });
  EXPECT_EQ(actor.get_level(), level);
  EXPECT_EQ(std::to_string(scene->shown_to_next(0)), actor.get_next_rest_exp_s());
  EXPECT_EQ(scene->shown_to_next(0), actor.exp_at(level + 1) - actor.exp);
}

// The level-up page's base value is the characteristic without what the equipment adds, which
// stands apart beside it with its icon; the total after it counts the equipment in. It used to read
// "24 base 24" for a might of 4 raised by a sword's 20. The row is read three times: with the
// sword, without it, and without it but with the same total reached by level-up bonuses.
TEST_F(ResultsSceneTest, TheLevelUpPageBaseValueLeavesTheEquipmentOut) {
  ForgetSampleQuests();
  Game_Actor& actor = hero();
  const int32_t gain = actor.exp_at(actor.get_level() + 2) - actor.exp;
  actor.change_exp(actor.exp + gain, true);
  std::vector<int32_t> gains(party().get_actor_members().size(), 0);
  gains[0] = gain;
  BattleResults::shared().set_experience(gains);
  constexpr int32_t kBronzeSword = 1, kMight = 0;
  // A bonus that is no multiple of ten, so that the base value with it counted in ends in another
  // digit than without.
  Globals::data_weapons.at(kBronzeSword - 1)->int_c = 15;
  Game_Class& game_class = *actor.get_game_class();
  game_class.weapon_id = kBronzeSword;
  const int32_t sword = game_class.param_change_equip(kMight);
  ASSERT_EQ(sword, 15) << "the sword raises might";

  Scene_NewVictory* scene = Results();
  Stroke(Keys::Enter);
  Until([&] { return scene->actual_passage == VictoryPassage::Choosing; });
  Until([&] { return scene->resume_delay < 1; });
  // Off the might row, so that it is drawn in its plain colours.
  Move(Keys::Down);
  ASSERT_TRUE(runner->Step());
  Save("level_up_sword");
  const Window_Base& w = *scene->main_window;
  // The might row on the virtual screen from the name's start: the base value ends 156 pixels on,
  // the total 186.
  constexpr int kBaseEnd = 157, kTotalEnd = 190;
  const int left = w.home_rect.X + w.text_offset.X + 36 + 12, top = w.home_rect.Y + w.text_offset.Y + 12 + 36 + 72;
  // The green channel, which the white and the green print of a figure share.
  const auto band = [&] {
    std::vector<uint8_t> pixels;
    for (int y = top; y < top + 24; ++y)
      for (int x = left; x < left + kTotalEnd; ++x) pixels.push_back(Virtual(x, y).G);
    return pixels;
  };
  const std::vector<uint8_t> with_sword = band();
  game_class.weapon_id = 0;
  ASSERT_TRUE(runner->Step(2));
  Save("level_up_no_sword");
  const std::vector<uint8_t> without = band();
  actor.stat_bonus[kMight] += sword;
  ASSERT_TRUE(runner->Step(2));
  Save("level_up_same_total");
  const std::vector<uint8_t> same_total = band();
  // The base value's columns: the print right of the name, without the sword.
  int base_left = kBaseEnd;
  for (int x = kBaseEnd - 1; x >= 0; --x) {
    bool print = false;
    for (int y = 0; y < 24; ++y) print |= without[size_t(y * kTotalEnd + x)] > 200;
    if (print) base_left = x;
    else if (base_left < kBaseEnd && base_left - x > 16) break;  // the gap before the base value, wider than a space
  }
  ASSERT_LT(base_left, kBaseEnd - 20) << "no base value drawn";
  // Pixels that differ between two readings, in columns [from, to).
  const auto differing = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int from, int to) {
    int n = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = from; x < to; ++x) n += std::abs(a[size_t(y * kTotalEnd + x)] - b[size_t(y * kTotalEnd + x)]) > 8;
    return n;
  };
  EXPECT_EQ(differing(with_sword, without, base_left - 1, kBaseEnd), 0)
      << "the base value counts the sword in, or something is drawn over it";
  EXPECT_GT(differing(with_sword, without, 0, base_left - 1), 40) << "the sword's bonus and icon are not drawn beside it";
  EXPECT_GT(differing(with_sword, without, kBaseEnd, kTotalEnd), 20) << "the total leaves the sword out";
  EXPECT_EQ(differing(with_sword, same_total, kBaseEnd, kTotalEnd), 0) << "the same total reads otherwise";
}

// A gain of several levels at once, counted at the skipped pace, shows each level reached and what
// the last one still needs.
TEST_F(ResultsSceneTest, AGainOfSeveralLevelsCountsEachLevel) {
  ForgetSampleQuests();
  Game_Actor& actor = hero();
  const int32_t level = actor.get_level();
  const int32_t gain = actor.exp_at(level + 4) - actor.exp + 1;
  actor.change_exp(actor.exp + gain, true);
  ASSERT_EQ(actor.get_level(), level + 4);
  std::vector<int32_t> gains(party().get_actor_members().size(), 0);
  gains[0] = gain;
  BattleResults::shared().set_experience(gains);
  Scene_NewVictory* scene = Results();
  Stroke(Keys::Enter);
  Until([&] { return scene->shown_exp[0] >= static_cast<float>(actor.exp); });
  ASSERT_TRUE(runner->Step(2));
  EXPECT_EQ(scene->shown_level[0], level + 4);
  EXPECT_EQ(std::to_string(scene->shown_to_next(0)), actor.get_next_rest_exp_s());
}

TEST_F(ResultsSceneTest, PointsAreChosenConfirmedOrRedoneAndLeavingGivesTheRewardsAndTheMap) {
  ForgetSampleQuests();
  Game_Sidequest& complete = AddQuest("complete", 0, 1, 40);
  AddQuest("halfway", 0, 0.5f);
  Game_Actor& actor = hero();
  const int32_t level = actor.get_level();
  const int32_t gain = actor.exp_at(level + 2) - actor.exp;
  actor.change_exp(actor.exp + gain, true);
  ASSERT_EQ(actor.pending_levelups, 2);
  std::vector<int32_t> gains(party().get_actor_members().size(), 0);
  gains[0] = gain;
  BattleResults::shared().set_experience(gains);
  const std::array<int32_t, 8> bonuses = actor.stat_bonus;
  const int32_t gold = party().gold;

  Scene_NewVictory* scene = Results();
  EXPECT_EQ(scene->shown_level[0], level);
  ASSERT_TRUE(runner->Step(40));
  Save("experience");
  EXPECT_TRUE(ShowsText(124, 12, 128, 24)) << "the first member's block";
  EXPECT_EQ(scene->shown_level[0], level) << "no level reached yet";
  // Skipped, the counting ends with the levels reached; LEFT cannot leave while points are unspent.
  Stroke(Keys::Enter);
  EXPECT_TRUE(scene->go_to_end);
  Until([&] { return scene->actual_passage == VictoryPassage::Choosing; });
  EXPECT_EQ(scene->shown_level[0], level + 2);
  EXPECT_EQ(scene->current_member, 0);
  Stroke(Keys::Left);
  EXPECT_EQ(scene->actual_passage, VictoryPassage::Choosing);
  EXPECT_FALSE(scene->leaving);

  Until([&] { return scene->resume_delay < 1; });
  ASSERT_TRUE(runner->Step());
  Save("choosing");
  // The level-up caption in green over the stat rows.
  EXPECT_TRUE(Shows(12, 12, 240, 24, Scene_NewVictory::kTitleColor, 50));
  EXPECT_TRUE(ShowsText(90, 318, 110, 16)) << "a help line";

  // Two points, ten frames apart, on the first two stats; then confirm or redo.
  Stroke(Keys::Enter);
  EXPECT_EQ(actor.pending_levelups, 1);
  EXPECT_EQ(scene->actual_passage, VictoryPassage::Choosing);
  Until([&] { return scene->resume_delay < 1 && !scene->passaggio_completato; });
  Move(Keys::Down);
  Stroke(Keys::Enter);
  EXPECT_EQ(actor.pending_levelups, 0);
  EXPECT_EQ(actor.stat_bonus[0], bonuses[0] + 2);
  EXPECT_EQ(actor.stat_bonus[1], bonuses[1] + 2);
  Until([&] { return scene->actual_passage == VictoryPassage::Confirming; });
  EXPECT_FALSE(scene->command_window->enabled[0]) << "confirm waits 30 frames";
  Until([&] { return scene->input_delay < 1 && scene->resume_delay < 1; });
  ASSERT_TRUE(runner->Step());
  Save("confirming");
  EXPECT_TRUE(scene->command_window->enabled[1]);
  // The help line lies between the stat rows and the commands, right of the command texts.
  EXPECT_FALSE(ShowsText(90, 318, 110, 16)) << "no help lines while confirming";

  // Redo: both points back, and the same member chooses again.
  Move(Keys::Down);
  ASSERT_EQ(scene->command_window->get_index(), 1);
  Stroke(Keys::Enter);
  EXPECT_EQ(actor.pending_levelups, 2);
  EXPECT_EQ(actor.stat_bonus, bonuses);
  Until([&] { return scene->actual_passage == VictoryPassage::Choosing; });
  Until([&] { return scene->resume_delay < 1; });
  EXPECT_EQ(scene->current_member, 0);
  Move(Keys::Down);
  Move(Keys::Down);
  Stroke(Keys::Enter);
  Until([&] { return scene->resume_delay < 1 && !scene->passaggio_completato; });
  Move(Keys::Down);
  Stroke(Keys::Enter);
  EXPECT_EQ(actor.stat_bonus[2], bonuses[2] + 2);
  EXPECT_EQ(actor.stat_bonus[3], bonuses[3] + 2);
  Until([&] { return scene->actual_passage == VictoryPassage::Confirming && scene->input_delay < 1; });
  Until([&] { return scene->resume_delay < 1; });
  ASSERT_EQ(scene->command_window->get_index(), 0);
  Stroke(Keys::Enter);

  // Leaving: the complete quest's reward, the record emptied, a new map scene alone on the stack.
  Until([&] { return scene->leaving; });
  EXPECT_EQ(party().gold, gold + 40);
  EXPECT_TRUE(complete.completed);
  EXPECT_EQ(party().party_unlocks->get_quest_level(complete), 1);
  Until([&] { return Globals::scene_stack.size() == 1 && Globals::get_scene() != nullptr &&
                     dynamic_cast<PlainScene*>(Globals::get_scene()) != nullptr; });
  EXPECT_EQ(BattleResults::shared().experience_gained()[0], 0);
  EXPECT_EQ(BattleResults::shared().remaining_experience[0], 0.0f);
}

TEST_F(ResultsSceneTest, TheCompactFormFromTheMapShowsOnlyTheMembers) {
  ForgetSampleQuests();
  auto scene_made = SceneRegistry::make(SceneRequest::Victory);
  auto* scene = dynamic_cast<Scene_NewVictory*>(scene_made.get());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->compact);
  Globals::get_scene()->call_scene(std::move(scene_made));
  while (scene->transitioning()) ASSERT_TRUE(runner->Step());
  EXPECT_EQ(scene->gold_window, nullptr);
  EXPECT_EQ(scene->quest_window, nullptr);
  EXPECT_EQ(scene->main_window->home_rect.X, 136);
  ASSERT_TRUE(runner->Step(5));
  Save("compact");
  EXPECT_TRUE(ShowsText(136 + 124, 12, 128, 24)) << "the first member's block";
  // Nothing to count and no points: the scene leaves for the map by itself.
  Until([&] { return dynamic_cast<PlainScene*>(Globals::get_scene()) != nullptr && Globals::scene_stack.size() == 1; },
        600);
}

TEST_F(ResultsSceneTest, BattleKillsCompleteASideQuestWhoseRewardTheResultsGive) {
  // The sample's bat quest asks for three bats (enemy 2); the ore quest two bats among five things.
  Game_Sidequest* bats = nullptr;
  for (const auto& quest : Globals::game_sidequests)
    if (quest->name == "bat_trouble") bats = quest.get();
  ASSERT_NE(bats, nullptr);
  party().update_sidequest_state();
  const int32_t gold = party().gold;
  BattleResults::record_kills({2, 2});
  EXPECT_LT(party().sidequest_completion.at(static_cast<size_t>(bats->index)), 1.0f);
  BattleResults::record_kills({2});
  EXPECT_EQ(party().sidequest_completion.at(static_cast<size_t>(bats->index)), 1.0f);
  EXPECT_EQ(party().party_unlocks->enemy_counters.at(1), 3);

  Globals::get_scene()->call_scene(SceneRegistry::make(SceneRequest::Victory));
  auto* scene = dynamic_cast<Scene_NewVictory*>(Globals::get_scene());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->compact);
  // The ore quest's bats advanced too; only the bat quest is complete.
  ASSERT_EQ(scene->quests.size(), 2u);
  EXPECT_EQ(scene->quests[0], bats);
  EXPECT_EQ(scene->quest_target[0], 50);
  EXPECT_LT(scene->quest_target[1], 50);
  Until([&] { return dynamic_cast<PlainScene*>(Globals::get_scene()) != nullptr; }, 600);
  EXPECT_EQ(party().gold, gold + 50);
  EXPECT_TRUE(bats->completed);
  EXPECT_EQ(party().party_unlocks->get_quest_level(*bats), 1);
}

}  // namespace results_scene_test
