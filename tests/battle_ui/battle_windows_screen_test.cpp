// The battle windows over the sample battle stage: the party rows, the command list with its costs
// and the cost window as a gauge; then the enemy list turned to an enemy's stats and the party's
// resources shown compactly. The screens are kept as pictures beside the test.
#include <algorithm>
#include <string>
#include <vector>

#include "app/vocab.h"
#include "battle_stage_fixture.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_resources.h"
#include "battle_ui/window_target_enemy.h"
#include "data/usable_item.h"
#include "platform/image_io.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "ui/actor_drawing.h"

using battle_stage_test::BattleStageTest;

namespace {

bool Near(platform::Color a, platform::Color b, int tolerance = 40) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

class BattleWindowsScreenTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    Vocab::Load(true);
    Globals::LoadFont(true);
  }
  void TearDown() override {
    Globals::fonts.clear();
    Vocab::Initialize();
    Window_BattleTarget::last_chosen_command.reset();
    Window::Reset();
    Window_Base::Reset();
    BattleStageTest::TearDown();
  }

  // The stage with the windows over it, as the battle scene draws them; kept as <name>.png.
  void Keep(const std::string& name, const std::vector<Window*>& windows) {
    DrawStage();
    device().SetRenderTarget(target_.get());
    Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
    for (Window* w : windows) w->Draw();
    Globals::sprite_batch->End();
    device().SetRenderTarget(nullptr);
    const std::vector<platform::Color> pixels = target_->GetData();
    std::vector<uint8_t> rgba;
    for (platform::Color c : pixels) rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
    platform::SavePng(::testing::TempDir() + "/" + name + ".png", kWidth, kHeight, rgba.data());
  }
};

TEST_F(BattleWindowsScreenTest, ThePartyRowsTheCommandsAndTheCostGauge) {
  Fight(1);
  Game_Party& party = *Globals::game_party;
  party.items[2] = 30;
  party.max_counts[2] = 60;
  Game_Battler* hero = party.member(0);
  Window_BattleStatus status(&party);
  status.setXY(0, kHeight - Window_BattleStatus::kHeight);
  status.cursor_locked = true;
  status.active = true;
  Window_ActorCommand commands;
  commands.setXY(Window_BattleStatus::kWidth, kHeight - Window_ActorCommand::kHeight);
  commands.setup(hero);
  commands.active = true;
  Window_Resources cost(kWidth - 128, 384 - Window_ActorCommand::kHeight, 128, 32);
  cost.kind = 2;
  for (int i = 0; i < 3; ++i) {
    Globals::game_party->Update();
    status.Update();
    commands.Update();
  }
  Keep("battle_commands", {&status, &commands, &cost});
  ASSERT_GE(commands.item_max, 1);

  // The first member's hp gauge, full, in the hp colour; the cost gauge half full in the second
  // resource's first colour, then empty.
  const platform::Rectangle hp = ActorDrawing::gauge_rect(status, 6 + 4, 6, 128);
  EXPECT_TRUE(Near(Pixel(hp.X + 20, hp.Y + 3), Window_Base::hp_gauge_color1(), 80));
  const platform::Rectangle gauge = ActorDrawing::gauge_rect(cost, 32, 4, 128 - 42);
  EXPECT_TRUE(Near(Pixel(gauge.X + 6, gauge.Y + 3), Window_Base::text_color(Game_Party::resource_colors1[1]), 80));
  EXPECT_TRUE(Near(Pixel(gauge.X + gauge.Width - 4, gauge.Y + 3), Window_Base::gauge_back_color(), 40));
}

TEST_F(BattleWindowsScreenTest, TheEnemyListTurnsToTheStatsOfTheHighlightedEnemy) {
  Fight(1);
  Globals::game_variables->set_Item(Window_BattleTarget::kPageCountVariable, 2);
  Window_TargetEnemy targets(Window_TargetEnemy::kEnemies);
  targets.setXY(0, kHeight - Window_TargetEnemy::kHeight);
  Window_Resources resources(Window_BattleStatus::kWidth, kHeight - 100, 272, 100);
  Game_Party& party = *Globals::game_party;
  for (int32_t k = 1; k <= 6; ++k) party.items[k] = 10 * k;
  party.gold = 1234;
  Game_Battler* first = targets.get_target_enemy();
  ASSERT_NE(first, nullptr);
  const auto* record = dynamic_cast<const Game_RecordBattler*>(first);
  ASSERT_NE(record, nullptr);
  for (int i = 0; i < 6; ++i) party.party_unlocks->add_kills(record->get_enemy().name);
  auto aimed = std::make_shared<RPG::Skill>("Strike", 1);
  aimed->scope = 1;
  Window_BattleTarget::last_chosen_command = aimed;
  targets.Update();
  DrawStage();
  // A place of the list's window below its rows, and where the first element's icon goes on the
  // resistances page.
  const platform::Point empty(200, kHeight - 20);
  const platform::Point icon(18, kHeight - Window_TargetEnemy::kHeight + 20);
  const platform::Color stage_at_empty = Pixel(empty.X, empty.Y);
  const platform::Color stage_at_icon = Pixel(icon.X, icon.Y);
  Keep("battle_targets_list", {&targets, &resources});
  EXPECT_FALSE(Near(Pixel(empty.X, empty.Y), stage_at_empty, 10)) << "the list has its back";
  // The party's resources compactly: the sixth kind's icon leads the third row, whose second place
  // stays empty (the fifth kind is not shown).
  const int32_t third_row = kHeight - 100 + 2 * Window_Resources::kCompactRowHeight + 24;
  const int32_t second_place = Window_BattleStatus::kWidth + 272 / 2 + 24;
  EXPECT_FALSE(Near(Pixel(Window_BattleStatus::kWidth + 24, third_row), Pixel(second_place, third_row), 30));
  EXPECT_TRUE(Near(Pixel(second_place, third_row), Pixel(second_place + 20, third_row), 10));
  targets.cursor_right(false);
  targets.Update();
  ASSERT_EQ(targets.info_page, Window_BattleTarget::kStatsPage);
  EXPECT_EQ(targets.get_current_battler(), first);
  EXPECT_EQ(std::count(targets.revealed.begin(), targets.revealed.end(), true), 5);
  Keep("battle_targets_stats", {&targets, &resources});
  EXPECT_TRUE(Near(Pixel(empty.X, empty.Y), stage_at_empty, 10)) << "a page shows no back";
  targets.cursor_right(false);
  Keep("battle_targets_resistances", {&targets, &resources});
  EXPECT_FALSE(Near(Pixel(icon.X, icon.Y), stage_at_icon, 30)) << "the first element's icon";
}

}  // namespace

// The help bar over a foe: its state slots stay inside the bar's frame, nothing is drawn beyond it.
TEST_F(BattleWindowsScreenTest, TheHelpBarKeepsAFoesStateSlotsInsideItsFrame) {
  Fight(1);
  Game_Battler& slime = *Globals::game_troop->member(0);
  Window_BattleHelp help;
  help.setXY(0, 200);
  help.set_battler(&slime);
  help.Update();
  Keep("help_bar_ground", {});
  const std::vector<platform::Color> ground = target_->GetData();
  Keep("help_bar", {&help});
  const std::vector<platform::Color> shown = target_->GetData();
  const platform::Rectangle bar = help.home_rect;
  ASSERT_EQ(bar.Width, Window_BattleHelp::kWidth);
  size_t beyond = 0;
  for (int y = bar.Y; y < bar.Bottom(); ++y)
    for (int x = bar.Right(); x < std::min(kWidth, bar.Right() + 48); ++x)
      beyond += shown[size_t(y * kWidth + x)] != ground[size_t(y * kWidth + x)];
  EXPECT_EQ(beyond, 0u) << "drawn beyond the bar's right edge";
}
