// The command list of the active battler with the costs of its commands, and the party's resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_windows_fixture.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_resources.h"
#include "data/usable_item.h"

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

namespace {

using CommandWindowsTest = BattleWindowTest;

TEST_F(CommandWindowsTest, TheAttackComesFirstOnlyForABattler) {
  Window_ActorCommand commands;
  EXPECT_FALSE(commands.active);
  EXPECT_EQ(commands.column_max, 1);
  EXPECT_EQ(commands.item_max, 0);
  commands.setup(battler.get());
  // The attack is put in front of the battler's own skills, so five entries mean four skills; the
  // assertion stops the test before an empty list is indexed.
  ASSERT_EQ(commands.item_max, 5);
  EXPECT_EQ(commands.skills[0]->id, Window_ActorCommand::kAttackId);
  EXPECT_EQ(commands.skills[1], &Skill(1));
  EXPECT_EQ(commands.get_index(), 0);
  // The list opens on the skill chosen last, one row down for the attack above it.
  battler->last_skill_id = 3;
  commands.setup(battler.get());
  EXPECT_EQ(commands.skill(), &Skill(3));
  // Without a battler the list empties, and both skill lookups must then give null rather than an
  // entry left from the previous setup.
  commands.setup(nullptr);
  EXPECT_EQ(commands.item_max, 0);
  EXPECT_EQ(commands.skill(), nullptr);
  EXPECT_EQ(commands.shared_skill(), nullptr);
}

TEST_F(CommandWindowsTest, ACommandCostsItsPartyResourceElseItsMp) {
  Window_ActorCommand commands;
  commands.setup(battler.get());
  struct Case {
    int32_t kind, resource_cost, mp_cost;
    bool shown;
    int32_t icon, value;
  };
  // A party resource is charged only when both its kind and its cost are non-zero: kind 2 at cost
  // 2 hides the 5 MP, while kind 3 at cost 0 and kind 0 at cost 4 fall back to MP. With no MP cost
  // either, nothing is shown.
  for (const Case& c : {Case{0, 0, 0, false, 0, 0}, Case{3, 0, 5, true, Window_Skill::kMpIcon, 5},
                        Case{3, 0, 0, false, 0, 0}, Case{2, 2, 5, true, Window_Skill::kResourceIconBase + 2, 2},
                        Case{0, 4, 6, true, Window_Skill::kMpIcon, 6}}) {
    // This is a reference to the shared skill entry, so every case sets all three fields and
    // inherits nothing from the case before.
    RPG::Skill& s = Skill(1);
    s.resource_item_id = c.kind;
    s.resource_cost = c.resource_cost;
    s.mp_cost = c.mp_cost;
    const auto cost = commands.command_cost(s);
    ASSERT_EQ(cost.has_value(), c.shown) << c.kind << ' ' << c.resource_cost << ' ' << c.mp_cost;
    // An empty cost has no icon or value to compare.
    if (!cost) continue;
    EXPECT_EQ(cost->icon, c.icon);
    EXPECT_EQ(cost->value, c.value);
  }
}

TEST_F(CommandWindowsTest, DisablingEveryCommandOverridesWhatTheBattlerCanUse) {
  Window_ActorCommand commands;
  commands.setup(battler.get());
  // Checked first so that the refusals below can only come from disableAll.
  ASSERT_TRUE(commands.item_enabled(Skill(1)));
  commands.disableAll();
  for (const RPG::Skill* s : commands.skills) EXPECT_FALSE(commands.item_enabled(*s));
  commands.enableAll();
  EXPECT_TRUE(commands.item_enabled(Skill(1)));
}

TEST_F(CommandWindowsTest, FourRowsShowAndEveryPageSitsWhereTheFirstDoes) {
  battler->skills_id = {1, 2, 3, 4, 5, 6, 7, 8};
  Window_ActorCommand commands;
  commands.setup(battler.get());
  ASSERT_EQ(commands.item_max, 9);
  EXPECT_EQ(commands.page_row_max(), 4);
  // Joins the indices of the visible rows into a string; nine entries keep each index to one
  // digit.
  const auto shown = [&] {
    std::string rows;
    for (int32_t i = 0; i < commands.item_max; ++i)
      if (commands.row_visible(commands.item_rect(i))) rows += std::to_string(i);
    return rows;
  };
  // Row 1 starts one 26-pixel step below the top margin of 6, hence 32.
  EXPECT_EQ(commands.item_rect(1), platform::Rectangle(6, 32, Window_ActorCommand::kWidth - 12, 24));
  EXPECT_EQ(shown(), "0123");
  // The last row highlighted: the last page, its rows 26 apart from the top as on the first page.
  commands.set_index(8);
  EXPECT_EQ(shown(), "5678");
  EXPECT_EQ(commands.get_cursor_rect().Y, 6 + 3 * 26);
}

TEST_F(CommandWindowsTest, TheResourceWindowStartsCompact) {
  Window_Resources resources(416, 264, 128, 32);
  EXPECT_EQ(resources.kind, Window_Resources::kAllKinds);
  EXPECT_EQ(resources.extra, 0);
  EXPECT_EQ(resources.home_rect, platform::Rectangle(416, 264, 128, 32));
  // Initializing again replaces the rectangle the constructor stored.
  resources.initialize(0, 0, 200, 100);
  EXPECT_EQ(resources.home_rect, platform::Rectangle(0, 0, 200, 100));
}

}  // namespace
