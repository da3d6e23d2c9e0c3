// The turn-order bar: how the strip scales time, the info box that shows the battle log's lines,
// portraits drawn into the atlas and along the strip, and the info box opening clear of the
// hanging portraits.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_battle_log.h"
#include "battle_ui/sprite_action_queue.h"
#include "battler_sprite_fixture.h"
#include "data/battle_graphics.h"

namespace {

using battler_sprite_fixture::BattlerSpriteTest;

const platform::Color kPartyColour(40, 160, 220, 255);
const platform::Color kTroopColour(230, 180, 40, 255);
const platform::Color kActingColour(90, 200, 90, 255);

class ActionQueueTest : public BattlerSpriteTest {
 protected:
  static constexpr float kNow = 10.0f;

  void SetUp() override {
    BattlerSpriteTest::SetUp();
    for (const auto& [sheet, colour] : std::map<std::string, platform::Color>{
             {"blue", kPartyColour}, {"gold", kTroopColour}, {"green", kActingColour}}) {
      AddPicture("graphics/battlers", sheet, 3 * kCellWidth, 4 * kCellHeight, colour);
      Globals::battle_graphics[sheet] = std::make_shared<RPG::BattleGraphics>();
    }
    Globals::game_battle_log = std::make_shared<Game_BattleLog>();
    Globals::fonts = {RPG::Cache::Font("body")};
    saved_context_ = Globals::draw_context;
    bar_target_ = std::make_unique<platform::RenderTarget2D>(device(), Sprite_ActionQueue::kWidth, 128);
  }

  void TearDown() override {
    Sprite_ActionQueue::ReleaseAtlas();
    device().SetRenderTarget(target_.get());
    bar_target_.reset();
    Globals::fonts.clear();
    Globals::game_battle_log.reset();
    Globals::draw_context = saved_context_;
    BattlerSpriteTest::TearDown();
  }

  // A battler whose turn comes at `t`, with its battle index its place in the list.
  Game_Battler& Battler(battler_fixture::TestUnit& unit, const std::string& sheet, float t) {
    Sprite_BattleCharacter& sprite = Add(unit, 100, 100, sheet);
    sprite.update();
    Game_Battler& battler = *sprite.get_battler();
    battler.battle_index = int32_t(list_.size());
    battler.next_turn_time = t;
    list_.push_back(&battler);
    preview_.add(t, std::make_shared<Game_BattleEvent>(t, battler.battle_index, BattleEvent_Type::BattlerTurn));
    return battler;
  }

  // A bar over the list, its strip already at the clock, after `updates` updates.
  std::unique_ptr<Sprite_ActionQueue> Bar(int updates) {
    auto bar = std::make_unique<Sprite_ActionQueue>();
    bar->set(preview_, list_);
    bar->view_start = kNow;
    for (int i = 0; i < updates; ++i) bar->Update(kNow);
    return bar;
  }

  void DrawBar(Sprite_ActionQueue& bar) {
    device().SetRenderTarget(bar_target_.get());
    device().Clear(platform::Color::Transparent());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    bar.Draw();
    Globals::sprite_batch->End();
  }

  platform::Color BarPixel(int x, int y) const { return Texel(*bar_target_, x, y); }

  std::vector<Game_Battler*> list_;
  Sprite_ActionQueue::PreviewList preview_;
  std::unique_ptr<platform::RenderTarget2D> bar_target_;
  DrawContext saved_context_ = DrawContext::Menu;
};

TEST_F(ActionQueueTest, TheComingTurnsFillTheStripWithTheActingBattlerAtItsHead) {
  // Acting now: a party member; four units on, a foe; six on, another party member; eight on, the last.
  Battler(party, "green", kNow);
  Battler(troop, "gold", kNow + 4);
  Battler(party, "blue", kNow + 6);
  Battler(troop, "gold", kNow + 8);
  auto bar = Bar(200);
  EXPECT_FLOAT_EQ(bar->span, 8.0f);
  EXPECT_FLOAT_EQ(bar->scale, 51.25f);

  DrawBar(*bar);
  // The acting battler's turn lies at the clock: its own sprite, 32 pixels high, stands at the
  // head with its feet at y 51 around x 516.
  EXPECT_EQ(BarPixel(516, 21), kActingColour);
  EXPECT_EQ(BarPixel(516, 50), kActingColour);
  EXPECT_NE(BarPixel(516, 17), kActingColour);
  EXPECT_NE(BarPixel(516, 53), kActingColour);
  // The foe four units on, 205 pixels left of the head, stands above the axis: its portrait's
  // anchor at (249, 38), the face 4 pixels inside the 30 x 35 cell.
  EXPECT_EQ(BarPixel(249, 15), kTroopColour);
  EXPECT_EQ(BarPixel(249, 45), BarPixel(300, 45)) << "nothing of it below the axis";
  // The party member six units on (307 pixels) hangs below the axis point (147, 38).
  EXPECT_EQ(BarPixel(147, 60), kPartyColour);
  EXPECT_NE(BarPixel(147, 15), kPartyColour);
  // The strip lies under everything, across the whole width.
  EXPECT_GT(BarPixel(60, 34).A, 0);
  EXPECT_GT(BarPixel(520, 34).A, 0);

  // A first entry whose battler is not acting now heads nothing.
  list_[0]->next_turn_time = kNow + 1;
  DrawBar(*bar);
  EXPECT_NE(BarPixel(516, 35), kActingColour);
  EXPECT_NE(BarPixel(512, 60), kActingColour) << "nor a portrait in its place";
  EXPECT_EQ(BarPixel(249, 15), kTroopColour);
}

TEST_F(ActionQueueTest, TheNinthBattlerTakesTheAtlasSecondRowAndCellsAreDrawnAfreshAfterARemoval) {
  EXPECT_EQ(Sprite_ActionQueue::findPosInRt(7), platform::Rectangle(210, 128, 30, 35));
  EXPECT_EQ(Sprite_ActionQueue::findPosInRt(8), platform::Rectangle(0, 163, 30, 35));
  for (int i = 0; i < 8; ++i) Battler(troop, "gold", kNow + 1 + float(i) / 4);
  Battler(troop, "blue", kNow + 3);
  auto bar = Bar(1);
  ASSERT_NE(Sprite_ActionQueue::atlas(), nullptr);
  EXPECT_EQ(bar->last_added, 8);
  // The face lies 4 pixels into the cell, under the plain frame's top.
  const auto& atlas = *Sprite_ActionQueue::atlas();
  EXPECT_EQ(Texel(atlas, 15, 163 + 14), kPartyColour);
  EXPECT_EQ(Texel(atlas, 210 + 15, 128 + 14), kTroopColour);

  // The eighth leaves: the ninth moves into its cell, which is drawn afresh.
  list_.erase(list_.begin() + 7);
  list_.back()->battle_index = 7;
  bar->on_battler_removed();
  bar->Update(kNow);
  EXPECT_EQ(Texel(atlas, 210 + 15, 128 + 14), kPartyColour);
}

TEST_F(ActionQueueTest, LogLinesFollowOneAnotherAndTheEmptyBoxCloses) {
  Battler(party, "blue", kNow);
  auto bar = Bar(0);
  Globals::game_battle_log->AddLine("first");
  Globals::game_battle_log->AddLine("second");
  struct Seen {
    std::string line;
    float scale;
    float open;
  };
  std::vector<Seen> seen;
  for (int i = 0; i < 400; ++i) {
    bar->Update(kNow);
    seen.push_back({bar->get_info_line().value_or(""), bar->info_text_scale, bar->info_open});
  }
  // Updates each line spends at full size, and shrinking after it.
  std::map<std::string, int> full, shrinking;
  size_t first_end = 0, second_start = seen.size(), second_end = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].scale == 1) ++full[seen[i].line];
    if (full[seen[i].line] > 0 && seen[i].scale > 0 && seen[i].scale < 1) ++shrinking[seen[i].line];
    if (seen[i].line == "first") first_end = i;
    if (seen[i].line == "second" && second_start == seen.size()) second_start = i;
    if (seen[i].line == "second") second_end = i;
  }
  // Each line is held 0.8 seconds at full size; the waiting second line cuts the first at once,
  // and takes its place in the next update.
  EXPECT_NEAR(full["first"], 48, 1);
  EXPECT_NEAR(full["second"], 48, 2);
  EXPECT_EQ(shrinking["first"], 0);
  EXPECT_GT(shrinking["second"], 0);
  EXPECT_EQ(second_start, first_end + 1);
  EXPECT_EQ(seen[second_start].open, 1.0f) << "the box stays open between lines";
  // The line grows with the opening box and the last one shrinks with the closing box, in 0.3
  // seconds each, with nobody choosing a command: the box is never drawn without its text, and no
  // dark box is left over the stage.
  size_t opened = 0;
  while (opened < seen.size() && seen[opened].open < 1) ++opened;
  size_t closing = second_end;
  while (closing > 0 && seen[closing - 1].open < 1) --closing;
  EXPECT_NEAR(int(opened), 18, 2);
  EXPECT_NEAR(int(second_end - closing), 18, 2);
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].open <= 0) continue;
    EXPECT_FALSE(seen[i].line.empty()) << "an empty box at update " << i;
    if (seen[i].open < 1) {
      EXPECT_GE(seen[i].scale, seen[i].open - 0.001f) << "the line lags the box at update " << i;
    }
  }
  ASSERT_LT(second_end + 1, seen.size()) << "the box stays open";
  EXPECT_EQ(seen[second_end + 1].open, 0.0f);
  EXPECT_TRUE(seen.back().line.empty());
  EXPECT_EQ(seen.back().open, 0.0f);
  EXPECT_EQ(Globals::game_battle_log->get_lines(), 0);

  // A new line opens it again, in 0.3 seconds; the closing clears a command selection.
  bar->command_selection = true;
  Globals::game_battle_log->AddLine("third");
  int updates = 0;
  while (bar->info_open < 1 && updates < 100) {
    bar->Update(kNow);
    ++updates;
  }
  EXPECT_NEAR(updates, 19, 1);
  EXPECT_EQ(bar->get_info_line(), "third");
  for (int i = 0; i < 400 && bar->info_open > 0; ++i) bar->Update(kNow);
  EXPECT_EQ(bar->info_open, 0.0f);
  EXPECT_FALSE(bar->command_selection);
}

TEST_F(ActionQueueTest, TheOpenInfoBoxLiesUnderTheHangingPortraitsAndHidesNone) {
  Battler(party, "green", kNow);
  // With a span of 8, x = 470 - int(dt x 51.25) - 16: the party member at 275, the foe at 270,
  // both in the middle of the screen over the box.
  Game_Battler& member = Battler(party, "blue", kNow + 3.5f);
  Battler(troop, "gold", kNow + 3.6f);
  Battler(troop, "gold", kNow + 8);
  auto bar = Bar(200);
  DrawBar(*bar);
  EXPECT_EQ(BarPixel(275, 65), kPartyColour) << "the whole portrait while the box is shut";

  Globals::game_battle_log->AddLine("A long line of the battle log");
  for (int i = 0; i < 30; ++i) bar->Update(kNow);
  ASSERT_EQ(bar->info_open, 1.0f);
  for (int i = 0; i < 25; ++i) DrawBar(*bar);
  // The portrait hanging over the middle stays whole.
  EXPECT_EQ(bar->get_lifts().count(member.battle_index), 0u);
  EXPECT_EQ(BarPixel(275, 50), kPartyColour);
  EXPECT_EQ(BarPixel(275, 65), kPartyColour);
  EXPECT_EQ(BarPixel(270, 15), kTroopColour);
}

}  // namespace
