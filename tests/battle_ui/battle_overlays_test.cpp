// The overlays of the battle screen drawn into a screen-sized target: the flash with the stage's
// messages, the event timer, the ranked countdown, the perk icon rows with their pulse, and what
// the revealing perks show of the troop.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../battle/battler_fixture.h"
#include "app/vocab.h"
#include "battle/game_perks.h"
#include "battle_ui/battle_overlays.h"
#include "battler_sprite_fixture.h"
#include "data/enemy_action.h"
#include "data/perk.h"
#include "data/usable_item.h"
#include "platform/sprite_font.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "ui/window_base.h"

namespace battle_overlays_test {

using battler_fixture::TestBattler;
using battler_fixture::TestUnit;
using platform::Color;
using platform::Point;
using platform::Rectangle;

// A troop whose resource id r holds 10 r.
class StockedTroop : public TestUnit {
 public:
  StockedTroop() : TestUnit(kTroopSide) {}
  int32_t resource_count(int32_t id) const override { return 10 * id; }
};

// Lets a test choose the name by which the skill perk finds the highlighted enemy.
class NamedBattler : public TestBattler {
 public:
  std::string get_name() const override { return name; }
  std::string name;
};

// Gives each test a transparent target of the screen's size, so that whatever an overlay draws can
// be found by its alpha or compared with cells of the icon sheet. Perks, skills and enemies are
// built by the helpers below, and the global state they fill is emptied again in TearDown.
class OverlayTest : public battler_sprite_fixture::BattlerSpriteTest {
 protected:
  void SetUp() override {
    BattlerSpriteTest::SetUp();
    // The rules consult world.provider, so a test can switch to an online battle later by setting
    // its online flag.
    game_battle_rules() = world.rules;
    Vocab::Initialize();
    Globals::fonts = {RPG::Cache::Font("body")};
    Globals::context0_matrix = Globals::context1_matrix = platform::Matrix::Identity();
    target_ = std::make_unique<platform::RenderTarget2D>(device(), 544, 416);
    device().SetRenderTarget(target_.get());
    // Ink takes alpha 0 to mean untouched, so the target has to start out fully transparent.
    device().Clear(Color::Transparent());
    sheet = RPG::Cache::System(Window_Base::kIconSheetName);
    // A fatal failure here keeps the test body from running, where the sheet is dereferenced.
    ASSERT_TRUE(sheet);
  }

  void TearDown() override {
    named.clear();
    Globals::data_perks.clear();
    Globals::data_skills.clear();
    Globals::fonts.clear();
    Globals::game_system = std::shared_ptr<Game_System>();
    Globals::game_switches = std::shared_ptr<Game_Switches>();
    game_battle_rules() = BattleRules();
    BattlerSpriteTest::TearDown();
  }

  // The box of the pixels drawn in a region of the target; empty when none.
  Rectangle Ink(Rectangle region = {0, 0, 544, 416}) const {
    // The pixels come row by row and are counted from the region's corner, which is why the
    // region's X and Y are added back to the result.
    const auto pixels = target_->GetData(region);
    int left = region.Width, top = region.Height, right = -1, bottom = -1;
    for (int y = 0; y < region.Height; ++y) {
      for (int x = 0; x < region.Width; ++x) {
        if (pixels[size_t(y * region.Width + x)].A == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    // The right edge keeps its starting value of -1 when no pixel was found. Otherwise both edges
    // are inclusive, hence the + 1 in the size: a single pixel gives a box of 1 x 1.
    if (right < 0) return {};
    return {region.X + left, region.Y + top, right - left + 1, bottom - top + 1};
  }

  static Rectangle Cell(int32_t icon) { return BattleOverlays::icon_cell(icon); }

  // Record ids start at one, so id 3 is stored at index 2. The list is first filled up with
  // default records as far as the id.
  static void PerkRecord(int32_t id, int32_t icon) {
    while (Globals::data_perks.size() < size_t(id)) Globals::data_perks.push_back(std::make_unique<RPG::Perk>());
    Globals::data_perks[size_t(id) - 1]->icon_index = icon;
  }
  static void SkillRecord(int32_t id, int32_t icon) {
    while (Globals::data_skills.size() < size_t(id)) Globals::data_skills.push_back(std::make_unique<RPG::Skill>());
    // The filler records keep their default id until SkillRecord is called for them too.
    Globals::data_skills[size_t(id) - 1]->id = id;
    Globals::data_skills[size_t(id) - 1]->icon_index = icon;
  }
  // The battle's activated perks of a unit, every icon at rest.
  static void Activated(Game_Unit& unit, std::vector<int32_t> ids) {
    // The three lists run in parallel, one entry per perk at the same index, so the scales and
    // flags are resized along with the ids.
    Game_Perks& perks = unit.get_perks();
    perks.total_perks = std::move(ids);
    perks.icon_scales.assign(perks.total_perks.size(), 1.0f);
    perks.icon_growing.assign(perks.total_perks.size(), false);
  }
  // An enemy of the troop with a name and an action list.
  NamedBattler& Enemy(TestUnit& unit, const std::string& name, std::vector<RPG::Enemy_Action> actions) {
    auto battler = std::make_unique<NamedBattler>();
    battler->name = name;
    battler->actions = std::move(actions);
    battler->set_friends_unit(&unit);
    // The unit holds a plain pointer and the fixture's list owns the battler. The order of calls
    // for a unit is the order of its enemies, which decides the row of the skill display. The
    // returned reference stays valid while more enemies are added, since only the owning pointers
    // move.
    unit.list.push_back(battler.get());
    named.push_back(std::move(battler));
    return *named.back();
  }
  static RPG::Enemy_Action SkillAction(int32_t skill_id) {
    RPG::Enemy_Action action;
    // Kind 1 makes the action a skill; a default action has none and is used as such in the skill
    // perk's test.
    action.kind = 1;
    action.skill_id = skill_id;
    return action;
  }

  battler_fixture::TestRules world;
  BattleOverlays overlays;
  std::shared_ptr<platform::Texture2D> sheet;
  std::vector<std::unique_ptr<NamedBattler>> named;
};

TEST_F(OverlayTest, FlashCoversTheViewportAndTheStageMessagesDrawInTheSameBatch) {
  int message_draws = 0;
  bool batch_open = false;
  // Notes whether the sprite batch is open at the moment the messages are drawn, which cannot be
  // seen after the call.
  const auto messages = [&] {
    ++message_draws;
    batch_open = Globals::sprite_batch->drawing();
  };
  overlays.draw_flash_messages(messages, false);
  EXPECT_EQ(message_draws, 0) << "no flash and no messages: nothing at all";
  EXPECT_EQ(SpritesDrawn(), 0);

  overlays.draw_flash_messages(messages, true);
  EXPECT_EQ(message_draws, 1);
  EXPECT_TRUE(batch_open);
  EXPECT_FALSE(Globals::sprite_batch->drawing());
  EXPECT_EQ(Ink(), Rectangle()) << "no flash texture without a flash";

  // A batch someone else began stays open.
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Deferred);
  // The call has to notice the batch that is already running and leave ending it to whoever began
  // it, while a batch it begins itself is closed again, as checked above.
  overlays.draw_flash_messages(messages, true);
  EXPECT_TRUE(Globals::sprite_batch->drawing());
  Globals::sprite_batch->End();

  BattleScreenHelper::start_flash({1, 0, 0, 1}, 10);
  BattleScreenHelper::update_flash();  // nine tenths left
  // A running flash is enough to draw without messages. Nine tenths of 255 is 229.5, hence 230
  // give or take one, and red equals alpha because the colour is premultiplied.
  overlays.draw_flash_messages(nullptr, false);
  for (Point p : {Point(0, 0), Point(543, 415), Point(272, 208)}) {
    const Color c = Pixel(p.X, p.Y);
    EXPECT_NEAR(c.R, 230, 1) << p.X << "," << p.Y;
    EXPECT_EQ(c.G, 0);
    EXPECT_NEAR(c.A, 230, 1);
  }
}

TEST_F(OverlayTest, TimerShowsAtTheTopRightWhileItRunsUnlessSwitch18HidesIt) {
  Globals::game_system = std::make_shared<Game_System>();
  Globals::game_switches = std::make_shared<Game_Switches>();
  // The timer counts frames at 60 a second: 545 seconds are 32700 frames, shown as 09:05.
  Globals::game_system->timer = (9 * 60 + 5) * 60;
  overlays.draw_timer();
  EXPECT_EQ(SpritesDrawn(), 0) << "the timer is not running";

  Globals::game_system->timer_working = true;
  Globals::game_switches->set_Item(18, true);
  overlays.draw_timer();
  EXPECT_EQ(SpritesDrawn(), 0) << "hidden by the switch";

  Globals::game_switches->set_Item(18, false);
  overlays.draw_timer();
  const Rectangle box = Ink();
  // The text is drawn at one and a half times its measured size, so its left edge is found by
  // taking the scaled width from 530. The tolerances below allow for the empty margins around the
  // glyphs.
  const float width = Globals::fonts[0]->MeasureString("09:05").X * 1.5f;
  EXPECT_LE(box.X + box.Width, 530);
  EXPECT_GT(box.X + box.Width, 530 - 12);
  EXPECT_NEAR(box.X, 530 - width, 8) << "the scaled width sets the place";
  EXPECT_GE(box.Y, 46);
  EXPECT_LT(box.Y, 46 + 24);
}

TEST_F(OverlayTest, RankedCountdownShowsOverTheLastMinuteUntilTheLimitHasPassed) {
  struct Case {
    int32_t limit;
    int64_t elapsed;
    std::optional<int64_t> left;
  };
  // Of 300 seconds, the text first appears with 60 left, still shows at 0 and is gone one second
  // later. The limits 0 and -5 give no text.
  const Case cases[] = {{300, 239, {}}, {300, 240, 60}, {300, 299, 1}, {300, 300, 0},
                        {300, 301, {}}, {0, 300, {}},   {-5, 0, {}}};
  constexpr int64_t kStart = 1'700'000'000;
  for (const Case& c : cases) {
    const std::optional<std::string> text = BattleOverlays::limit_timer_text(c.limit, kStart + c.elapsed, kStart);
    // Stops the test on a mismatch, so the text and the expected number are either both there or
    // both absent when they are dereferenced.
    ASSERT_EQ(text.has_value(), c.left.has_value()) << c.limit << " after " << c.elapsed;
    if (text) {
      EXPECT_NE(text->find(std::to_string(*c.left)), std::string::npos) << *text;
    }
  }

  // Fifty seconds are left here, within the last minute, so there is a text to dereference.
  const std::string text = *BattleOverlays::limit_timer_text(300, kStart + 250, kStart);
  overlays.draw_LimitTimer(text);
  const Rectangle box = Ink();
  const float width = Globals::fonts[0]->MeasureString(text).X;
  EXPECT_NEAR(box.X, 272 - width / 2, 4) << "half the unscaled width left of the middle";
  // The text starts half its unscaled width left of the middle but is 1.5 widths long, so it ends
  // a full width to the right: a width of 100 runs from 222 to 372.
  EXPECT_NEAR(box.X + box.Width, 272 + width, 8) << "drawn one and a half times as large";
  EXPECT_GE(box.Y, 71);
  // The strongest pixel of the glyphs is orange-red (premultiplied, so scaled by its alpha).
  Color strongest;
  for (const Color c : target_->GetData(box)) strongest = c.A > strongest.A ? c : strongest;
  EXPECT_GT(strongest.A, 200);
  EXPECT_NEAR(strongest.R, strongest.A, 1);
  // Green is 69 at full alpha and shrinks with it: at an alpha of 204 it is 55.
  EXPECT_NEAR(strongest.G, 69 * strongest.A / 255, 2);
  EXPECT_EQ(strongest.B, 0);
}

TEST_F(OverlayTest, FiredPerkIconSwellsToOneAndAHalfInTwentyFramesAndBackInTwenty) {
  std::vector<float> scales = {1.0f, 1.0f};
  std::vector<bool> growing = {true, false};
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Each call moves one icon by one frame. The second icon is stepped as well, to show that a
      // scale of 1 without the growing flag is left alone.
      BattleOverlays::manage_pulsazione(scales, growing, 0);
      BattleOverlays::manage_pulsazione(scales, growing, 1);
    }
  };
  frames(19);
  EXPECT_TRUE(growing[0]);
  EXPECT_LT(scales[0], 1.5f);
  frames(1);
  // The comparison is exact on purpose: twenty float steps of 0.025 need not add up to 0.5, so the
  // scale has to be set to its end value there and likewise at rest.
  EXPECT_EQ(scales[0], 1.5f);
  EXPECT_FALSE(growing[0]);
  frames(19);
  EXPECT_GT(scales[0], 1.0f);
  frames(1);
  EXPECT_EQ(scales[0], 1.0f) << "exactly at rest, so the perk can fire again";
  EXPECT_EQ(scales[1], 1.0f) << "an icon at rest stays there";
  EXPECT_FALSE(growing[1]);
}

TEST_F(OverlayTest, PerkIconRowsRunFromEachSidesEdgeAndTheirPulseMovesOn) {
  PerkRecord(1, 17);
  PerkRecord(2, 40);
  PerkRecord(3, 96);
  Activated(party, {1, 2});
  Activated(troop, {3});
  party.get_perks().icon_growing[1] = true;
  overlays.drawPerksInBattle(party, false);
  overlays.drawPerksInBattle(troop, true);
  // Centred on (26 i + 12, 88) from the left and on (544 - 26 i - 12, 88) from the right.
  EXPECT_TRUE(Shows(*sheet, Cell(17), {0, 76}));
  // The growing icon still matches its unscaled cell, because it is drawn first and its scale
  // moves on to 1.025 afterwards. Its centre (38, 88) less half of 24 gives the corner (26, 76).
  EXPECT_TRUE(Shows(*sheet, Cell(40), {26, 76}));
  EXPECT_TRUE(Shows(*sheet, Cell(96), {520, 76}));
  EXPECT_EQ(party.get_perks().icon_scales[1], 1.025f);
  EXPECT_EQ(party.get_perks().icon_scales[0], 1.0f);
}

TEST_F(OverlayTest, ResourcePerkShowsTheTroopsStockOnlyInOnlineBattles) {
  StockedTroop stock;
  party.get_perks().effects_by_type[BattleOverlays::kResourcesPerkEffect].push_back({1, 0});
  overlays.drawEffectPerks(party, stock, nullptr);
  EXPECT_EQ(SpritesDrawn(), 0) << "perks act only online";

  world.provider.online = true;
  overlays.drawEffectPerks(party, stock, nullptr);
  // Resource 5 is left out and the rows close up: resource 6 stands in the fifth row, at y 228,
  // with its icon taken from x 216 of the sheet.
  const int32_t shown[] = {1, 2, 3, 4, 6};
  for (int v = 0; v < 5; ++v) {
    SCOPED_TRACE(shown[v]);
    EXPECT_TRUE(Shows(*sheet, Rectangle(96 + 24 * (shown[v] - 1), 48, 24, 24), {464, 132 + 24 * v}));
    EXPECT_NE(Ink({490, 132 + 24 * v, 54, 24}), Rectangle()) << "the count";
  }
}

TEST_F(OverlayTest, SkillPerkShowsTheHighlightedEnemysSkillsInRowsOfSix) {
  // The right half of the sheet starts at index 1024.
  EXPECT_EQ(Cell(1030), Rectangle(6 * 24 + 384, 0, 24, 24));
  EXPECT_EQ(Cell(1983), Rectangle(15 * 24 + 384, 59 * 24, 24, 24));
  EXPECT_EQ(Cell(17), Rectangle(24, 24, 24, 24));

  // Skill id n has the icon at index n - 1. The fifth lies in the right half of the sheet, so the
  // display is checked against both halves.
  const int32_t icons[] = {1, 2, 3, 4, 5, 1983, 6, 7};
  for (int32_t id = 1; id <= 8; ++id) SkillRecord(id, icons[id - 1]);
  RPG::Enemy_Action basic;  // no skill: takes no place
  Enemy(troop, "Slime", {SkillAction(8)});
  Enemy(troop, "Bat", {basic, SkillAction(1), SkillAction(2), SkillAction(3), SkillAction(4), SkillAction(5),
                       SkillAction(6), SkillAction(7)});
  Enemy(troop, "Bat", {SkillAction(8)});
  world.provider.online = true;
  party.get_perks().effects_by_type[BattleOverlays::kSkillsPerkEffect].push_back({1, 0});
  overlays.drawEffectPerks(party, troop, nullptr);
  EXPECT_EQ(SpritesDrawn(), 0) << "no enemy target window";

  const std::string bat = "Bat";
  overlays.drawEffectPerks(party, troop, &bat);
  // The first Bat, second in the troop, with eight actions: its block starts 16 higher.
  const int top = 132 + 32 - 16;
  for (int j = 0; j < 6; ++j) EXPECT_TRUE(Shows(*sheet, Cell(icons[j]), {272 + 24 * j, top})) << j;
  EXPECT_TRUE(Shows(*sheet, Cell(6), {272, top + 24})) << "the seventh starts a new row";
  EXPECT_EQ(Ink({272 + 24, top + 24, 144, 24}), Rectangle());
  // The block's second row ends at 172 + 24 = 196, so anything lower would belong to another
  // enemy.
  EXPECT_EQ(Ink({0, 196, 544, 220}), Rectangle()) << "the second Bat is not shown";

  // Wipes the Bat's icons, so that the box measured below holds the Slime's display alone.
  device().Clear(Color::Transparent());
  const std::string slime = "Slime";
  overlays.drawEffectPerks(party, troop, &slime);
  EXPECT_TRUE(Shows(*sheet, Cell(7), {272, 132})) << "one action: not lifted";
  const Rectangle box = Ink();
  // The box must fit into the single cell at (272, 132), which rules out any further icon.
  EXPECT_TRUE(box.X >= 272 && box.Y >= 132 && box.X + box.Width <= 296 && box.Y + box.Height <= 156);
}

}  // namespace battle_overlays_test
