/*
 * Checks the values that ActorDrawing works out for drawing: icon offsets, texts, colours, gauge
 * numbers and the list of states to show. The first tests pass plain numbers or a bare item; the
 * ActorValuesTest ones set up a living battler and read the results back from it.
 */
#include <gtest/gtest.h>

#include "../battle/battler_fixture.h"
#include "data/base_item.h"
#include "ui/actor_drawing.h"
#include "ui/window_base.h"

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;

TEST(ActorDrawingTest, StateIconsRotateOnlyWhenTheyDoNotFit) {
  // Four icons fit 96 pixels and stand still; five rotate one place every 90 updates.
  const struct {
    int32_t n, frame, k, offset;
  } cases[] = {
      {4, 0, 0, 0}, {4, 900, 0, 0}, {4, 900, 3, 72}, {5, 0, 0, 0}, {5, 0, 4, 96},
      {5, 89, 1, 24}, {5, 90, 1, 0}, {5, 90, 0, 96}, {5, 450, 0, 0},
  };
  // Icons are 24 pixels apart, so five need 120 of the 96 pixels. At update 90 each moves one
  // place left: icon 1 goes from 24 to 0, and icon 0 wraps to 96, just past the visible width.
  // After 5 * 90 = 450 updates the order is back at its start.
  for (const auto& c : cases)
    EXPECT_EQ(ActorDrawing::state_offset(c.k, c.n, 96, c.frame), c.offset)
        << c.n << " icons, frame " << c.frame << ", icon " << c.k;
  // A state set starts further on every 90 updates only when it has more pairs than slots.
  EXPECT_EQ(ActorDrawing::rotation_start(2, 2, 900), 0);
  EXPECT_EQ(ActorDrawing::rotation_start(3, 2, 90), 1);
  // 270 updates are three steps, and three steps through three pairs lead back to the first.
  EXPECT_EQ(ActorDrawing::rotation_start(3, 2, 270), 0);
}

TEST(ActorDrawingTest, ParameterChangesShowTheirSignAndColour) {
  EXPECT_EQ(ActorDrawing::change_text(12, 0), "12");
  EXPECT_EQ(ActorDrawing::change_text(12, 3), "12+3");
  EXPECT_EQ(ActorDrawing::change_text(12, -3), "12-3");
  EXPECT_EQ(ActorDrawing::change_color(3), Window_Base::power_up_color());
  EXPECT_EQ(ActorDrawing::change_color(-3), Window_Base::power_down_color());
  EXPECT_EQ(ActorDrawing::change_color(0), Window_Base::normal_color());
}

TEST(ActorDrawingTest, AnItemShowsItsShortNameWhenItHasOne) {
  RPG::BaseItem item("Scroll of Flames Everlasting", 3);
  EXPECT_EQ(ActorDrawing::display_name(item), "Scroll of Flames Everlasting");
  item.short_name = "Scroll of Flames..";
  EXPECT_EQ(ActorDrawing::display_name(item), "Scroll of Flames..");
}

class ActorValuesTest : public BattlerTest {};

TEST_F(ActorValuesTest, HpColourTurnsAtAQuarterAndAtZero) {
  auto b = TestBattler::Living();
  b->set_maxhp(100);
  b->set_maxmp(40);
  const struct {
    int32_t hp;
    platform::Color colour;
  } cases[] = {{25, Window_Base::normal_color()}, {24, Window_Base::crisis_color()}, {0, Window_Base::knockout_color()}};
  // Exactly a quarter, 25 of 100, still counts as normal; the crisis colour starts below it, and
  // zero has its own colour.
  for (const auto& c : cases) {
    b->set_hp(c.hp);
    EXPECT_EQ(ActorDrawing::hp_color(*b), c.colour) << c.hp;
  }
  // The same limit for mp: a quarter of 40 is 10, so 9 is the first crisis value.
  b->set_mp(10);
  EXPECT_EQ(ActorDrawing::mp_color(*b), Window_Base::normal_color());
  b->set_mp(9);
  EXPECT_EQ(ActorDrawing::mp_color(*b), Window_Base::crisis_color());
}

TEST_F(ActorValuesTest, GaugesShowTheAnimatedValueAndThePreviewedChange) {
  auto b = TestBattler::Living();
  b->set_maxhp(100);
  b->set_hp(80);
  // Not animated yet: the real value.
  ActorDrawing::GaugeValues g = ActorDrawing::hp_values(*b);
  EXPECT_EQ(g.displayed, 80);
  b->shown_hp = 60;
  b->planned_hp_change = -15;
  g = ActorDrawing::hp_values(*b);
  EXPECT_EQ(g.value, 80);
  EXPECT_EQ(g.displayed, 60);
  EXPECT_EQ(g.maximum, 100);
  EXPECT_EQ(g.change, -15);
  // The text gives the real 80, not the 60 the animation has reached.
  EXPECT_EQ(ActorDrawing::value_texts(g), std::make_pair(std::string("80"), std::string("100")));
  // Hiding masks the maximum as well as the value.
  g.hidden = true;
  EXPECT_EQ(ActorDrawing::value_texts(g).first, ActorDrawing::kHiddenValueMark);
  EXPECT_EQ(ActorDrawing::value_texts(g).second, ActorDrawing::kHiddenValueMark);
}

TEST_F(ActorValuesTest, InBattleTheResistanceAndRestStatesAreLeftOut) {
  auto b = TestBattler::Living();
  for (int32_t id : {3, 50, 64}) b->add_state(id, 1, nullptr);
  const auto ids = [&](bool keep_rest) {
    std::vector<int32_t> shown;
    for (const RPG::State* s : ActorDrawing::shown_states(*b, keep_rest, nullptr)) shown.push_back(s->id);
    return shown;
  };
  // Outside battle nothing is filtered, even without keep_rest.
  EXPECT_EQ(ids(false), (std::vector<int32_t>{3, 50, 64}));
  InBattle();
  // State 50 is dropped in battle either way, while 64 depends on keep_rest.
  EXPECT_EQ(ids(false), std::vector<int32_t>{3});
  // The parameter and element lines keep the rest states.
  EXPECT_EQ(ids(true), (std::vector<int32_t>{3, 64}));
}
