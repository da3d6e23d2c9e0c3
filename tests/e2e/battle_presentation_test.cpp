// What a player sees of a battle on the Greenway, played through input and read from the frames:
// the curtain that parts at the opening, the gauge that shows the planned blow while a foe is
// aimed at, the digits of a hit and of the victory's healing in the number fonts, the pause key
// that holds the battle and reaches resignation, and the level-up page of the results in the
// player's language. Screenshots are kept in <build>/battle_presentation/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/vocab.h"
#include "battle/game_battler.h"
#include "battle_frames.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_ui/sprite_battle_character.h"
#include "map/game_battle.h"
#include "map/game_battle_character.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_help.h"
#include "battle_ui/window_target_enemy.h"
#include "data/account_preferences.h"
#include "data/cache.h"
#include "harness/headless.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "render/gameplay_message.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "ui/window_command.h"
#include "ui/window_message.h"

namespace battle_presentation_test {

using platform::Color;
using platform::Keys;
using platform::Rectangle;

// The sample's number fonts by the index a popup gives: their colour and pixel size.
struct NumberFont {
  Color colour;
  int size;
};
const NumberFont kNumberFonts[] = {
    {{108, 240, 122}, 20}, {{255, 255, 255}, 20}, {{116, 180, 255}, 20}, {{214, 156, 255}, 20}, {{255, 216, 74}, 20},
    {{108, 240, 122}, 30}, {{255, 224, 74}, 30},  {{116, 180, 255}, 30}, {{214, 156, 255}, 30}};
// Their dark rim, in pixels.
constexpr int kNumberOutline = 2;
// The red of the part of an hp gauge a planned blow takes away.
const Color kPlannedLoss(255, 0, 0);

class BattlePresentation : public PlayTest {
 protected:
  BattlePresentation() : PlayTest("battle_presentation") {}

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
  static KR::Scene_NewVictory* Results() { return dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()); }

  // A new game in the language on the Greenway, walking until a battle opens; the battle's first frame.
  Scene_Battle* Encounter(int32_t language) {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = language;
    EXPECT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    Player().reserve_transfer(kField, 20, 15, 2);
    EXPECT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
    runner->Step(40);
    SeedRules(20261218);
    // Back and forth across the grass, stopping as soon as something jumps out: the battle's
    // opening is watched from its first frame.
    const auto met = [] { return !Globals::game_temp->get_next_scene().empty() || BattleScene() != nullptr; };
    for (int walk = 0; walk < 40 && !met(); ++walk) {
      const Keys key = walk % 2 == 0 ? Keys::Right : Keys::Left;
      const int32_t x0 = Player().x;
      runner->Key(key, true);
      StepUntil([&] { return met() || std::abs(Player().x - x0) >= 4; }, 160);
      runner->Key(key, false);
      StepUntil([&] { return met() || !Player().get_moving(); }, 40);
    }
    EXPECT_TRUE(met()) << "no encounter on the field";
    StepUntil([] { return BattleScene() != nullptr; }, 120);
    return BattleScene();
  }

  static bool Choosing(Scene_Battle& battle) {
    return battle.command_window->active && !battle.get_animation() && !battle.wait_count;
  }

  // The first floating number of the stage drawn in a number font, with only digits.
  static GameplayMessage* Number(const Scene_Battle& battle, int32_t font_kind) {
    for (const auto& message : battle.get_spriteset().get_messages()) {
      const std::string& t = message->text;
      if (message->font_index % 5 == font_kind && message->font_index >= 0 && !t.empty() &&
          std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return message.get();
    }
    return nullptr;
  }

  // Holds the number late in its life, when its characters have settled and are all but opaque,
  // draws a frame and tells whether it shows its digits as the number font's own file draws them.
  ::testing::AssertionResult ShowsItsDigits(GameplayMessage& number, const std::string& shot) {
    number.elapsed = number.lifetime * 0.94f;
    runner->Step();
    Shot(shot);
    const NumberFont& font = kNumberFonts[size_t(number.font_index)];
    // The digits as the number font's own file draws them, where the message places them.
    auto face = battle_frames::Face(runner->game().Graphics(), harness::ContentRoot() + "/fonts/DejaVuSans-Bold.ttf",
                                    font.size, font.colour, kNumberOutline);
    const double shown = battle_frames::NumberShown(*runner, number, *face);
    if (shown < 0.9)
      return ::testing::AssertionFailure() << "\"" << number.text << "\" shows " << int(shown * 100)
                                           << "% of its digits' pixels";
    return ::testing::AssertionSuccess();
  }

  // Whether the frame holds the planned-loss red inside the window.
  bool RedIn(const Window_Base& w) const {
    for (int y = w.home_rect.Y; y < w.home_rect.Y + w.home_rect.Height; ++y)
      for (int x = w.home_rect.X; x < w.home_rect.X + w.home_rect.Width; ++x)
        if (battle_frames::Close(runner->PixelAt(x, y), kPlannedLoss, 20)) return true;
    return false;
  }

  // The foes worn out, the first member one point short of its next level, accept held until the
  // results' level-up page asks for a choice.
  void WinToTheLevelUpPage(Scene_Battle& battle) {
    Game_Actor& first = *Globals::game_party->get_actor_members().front();
    first.change_exp(first.exp_at(first.get_level() + 1) - 1, false);
    for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
    runner->Key(Keys::Enter, true);
    ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
    runner->Key(Keys::Enter, false);
    (void)battle;
    ASSERT_NE(Results(), nullptr);
    // Accept hurries the counting on to the choice.
    for (int press = 0; press < 20 && Results()->actual_passage != KR::Scene_NewVictory::Passage_Type::Choosing;
         ++press) {
      Press(Keys::Enter);
      runner->Step(20);
    }
    ASSERT_EQ(Results()->actual_passage, KR::Scene_NewVictory::Passage_Type::Choosing);
    runner->Step(30);
  }

  void LevelUpPageIn(int32_t language, const std::string& shot);

  // The level-up caption as drawn: its green run is as wide as the vocabulary's caption in the
  // windows' font.
  void ExpectTheCaption() {
    const int drawn = battle_frames::ExtentOf(*runner, Rectangle(0, 6, 272, 34), KR::Scene_NewVictory::kTitleColor, 30);
    const int expected = int(Globals::fonts.front()->MeasureString(Vocab::level_up_title).X);
    // The measure runs to the last advance, the drawing to the last inked column.
    EXPECT_NEAR(drawn, expected, 8) << "the caption drawn is not \"" << Vocab::level_up_title << "\"";
  }
};

TEST_F(BattlePresentation, TheCurtainPartsAGaugeShowsTheBlowAndTheHitAndTheHealingShowTheirDigits) {
  Scene_Battle* opened = Encounter(1);
  ASSERT_NE(opened, nullptr);
  Scene_Battle& battle = *opened;
  // The curtain: closed over the centre at first, its picture where each half stands.
  const RPG::Cache::Texture curtain = RPG::Cache::System(Scene_Battle::kTransitionPicture);
  ASSERT_TRUE(curtain && curtain->Width() > 2) << "the battle has no transition picture";
  runner->Step();
  ASSERT_TRUE(battle.get_transitioning());
  Shot("1_opening");
  const int px = 100 - int(battle.get_transition_left().X), py = 208 - int(battle.get_transition_left().Y);
  ASSERT_TRUE(px >= 0 && px < curtain->Width());
  EXPECT_TRUE(battle_frames::Close(runner->PixelAt(100, 208), curtain->GetData(Rectangle(px, py, 1, 1))[0], 8))
      << "the left half of the curtain";
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 60));

  // A foe aimed at: the help bar's gauge shows the blow's part of its hp in red.
  ASSERT_TRUE(StepUntil([&] { return Choosing(battle); }, 900));
  Press(Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  runner->Step(10);
  Game_Battler* aimed = battle.target_enemy_window->get_target_enemy();
  ASSERT_NE(aimed, nullptr);
  ASSERT_LT(aimed->planned_hp_change, 0);
  Shot("2_aimed");
  EXPECT_TRUE(RedIn(*battle.help_window)) << "no planned blow on the aimed foe's gauge";

  // The blow: its number in the hp-loss font shows its digits.
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([&] { return Number(battle, 1) != nullptr; }, 900)) << "no number popped";
  EXPECT_TRUE(ShowsItsDigits(*Number(battle, 1), "3_hit"));

  // Won: the staged recovery pops the healing in the hp-gain font.
  Game_Actor& first = *Globals::game_party->get_actor_members().front();
  first.set_hp(1);
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([&] { return BattleScene() != &battle || Number(battle, 0) != nullptr; }, 6000));
  runner->Key(Keys::Enter, false);
  ASSERT_EQ(BattleScene(), &battle) << "no healing was shown";
  EXPECT_TRUE(ShowsItsDigits(*Number(battle, 0), "4_heal"));
}

// Aren's Fire bursts on the foe it is aimed at and its blow pops one number there. Nothing of a
// burst lies on the road below the middle of the screen, where the skill's battle picture stood by
// its top-left corner, over the top of the preview bar.
TEST_F(BattlePresentation, FireBurstsOnItsTargetAndItsBlowPopsOneNumber) {
  Scene_Battle* opened = Encounter(1);
  ASSERT_NE(opened, nullptr);
  Scene_Battle& battle = *opened;
  const auto fire_next = [&] {
    if (!Choosing(battle)) return false;
    const auto& skills = battle.command_window->skills;
    return skills.size() > 1 && skills[1] && skills[1]->name == "Fire" &&
           battle.active_battler->get_mp() >= skills[1]->mp_cost;
  };
  // The others attack until Aren chooses.
  for (int turn = 0; turn < 6 && !fire_next(); ++turn) {
    ASSERT_TRUE(StepUntil([&] { return Choosing(battle) || BattleScene() != &battle; }, 1500));
    ASSERT_EQ(BattleScene(), &battle);
    if (fire_next()) break;
    const Game_Battler* attacker = battle.active_battler;
    Press(Keys::Enter);
    runner->Step(kRepeatFrames);
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([&] { return BattleScene() != &battle || battle.active_battler != attacker; }, 1500));
  }
  ASSERT_TRUE(fire_next()) << "Aren never chose";
  Press(Keys::Down);
  runner->Step(kRepeatFrames);
  Press(Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  runner->Step(kRepeatFrames);
  Game_Battler* aimed = battle.target_enemy_window->get_target_enemy();
  ASSERT_NE(aimed, nullptr);
  Sprite_BattleCharacter& target = *aimed->sprite;
  const int32_t home_x = target.x;
  Press(Keys::Enter);

  // The burst on the foe: the animation's middle lies on its figure.
  ASSERT_TRUE(StepUntil([&] { return target.animation != nullptr; }, 240)) << "no burst on the foe";
  const Rectangle figure = battle_frames::FigureBox(target);
  EXPECT_TRUE(figure.Contains(target.ani_ox, target.ani_oy))
      << "the burst's middle (" << target.ani_ox << ", " << target.ani_oy << ") is off the foe";
  // One number at the foe for its one blow, and none after it.
  const auto numbers_at_foe = [&] {
    int n = 0;
    for (const auto& message : battle.get_spriteset().get_messages())
      n += message->font_index >= 0 && message->position.X >= float(home_x) &&
           message->position.X <= float(home_x + 64);
    return n;
  };
  ASSERT_TRUE(StepUntil([&] { return numbers_at_foe() > 0; }, 240)) << "the blow popped no number";
  // The burst has played out a fifth of a second after the blow; the picture stood from the hop
  // to a third of a second after it.
  const auto orange_below_the_middle = [&] {
    int n = 0;
    for (int y = 208; y < 298; ++y)
      for (int x = 272; x < 432; ++x) {
        const Color c = runner->PixelAt(x, y);
        n += c.R > 240 && c.G > 120 && c.B < 140;
      }
    return n;
  };
  int most = 0, pictures_shown = 0, orange = 0;
  for (int i = 0; i < 40; ++i) {
    most = std::max(most, numbers_at_foe());
    for (const auto& picture : Globals::game_battle->screen->pictures)
      pictures_shown += !picture->name.empty() && picture->opacity > 0;
    if (i == 12) {
      Shot("5_fire");
      orange = orange_below_the_middle();
    }
    runner->Step();
  }
  EXPECT_EQ(most, 1) << "one blow popped its number " << most << " times";
  EXPECT_EQ(pictures_shown, 0) << "a picture over the stage";
  EXPECT_LT(orange, 20) << "a burst lies on the road below the middle of the screen";
}

TEST_F(BattlePresentation, ThePauseKeyHoldsTheBattleAndItsMenuResigns) {
  Scene_Battle* opened = Encounter(1);
  ASSERT_NE(opened, nullptr);
  Scene_Battle& battle = *opened;
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 60));
  runner->Step(5);
  Press(Keys::P);
  ASSERT_TRUE(battle.get_paused()) << "the pause key opens the pause menu";
  Window_Action& menu = *Scene_Base::get_pause_menu();
  EXPECT_TRUE(menu.visible);
  // Nothing moves on while paused.
  const float now = battle.now;
  const int32_t waiting = battle.wait_count;
  runner->Step(120);
  EXPECT_EQ(battle.now, now);
  EXPECT_EQ(battle.wait_count, waiting);
  Settle();
  Shot("5_paused");
  // The pause key again goes on with the battle.
  Press(Keys::P);
  EXPECT_FALSE(battle.get_paused());
  EXPECT_FALSE(menu.visible);

  // Resign: the last row, then the question and its second answer.
  Press(Keys::P);
  ASSERT_TRUE(battle.get_paused());
  const std::string resign = Vocab::pause_menu_entries.at(3);
  for (int i = 0; i < 6 && menu.commands.at(size_t(menu.get_index())) != resign; ++i) {
    Press(Keys::Down);
    runner->Step(kRepeatFrames);
  }
  ASSERT_EQ(menu.commands.at(size_t(menu.get_index())), resign);
  Press(Keys::Enter);
  EXPECT_FALSE(battle.get_paused());
  // From here to the answer the battle waits: its time stands, and the keys that read and answer
  // the question choose no command.
  const float asked_at = battle.now;
  const int32_t wait_then = battle.wait_count;
  const int32_t command_then = battle.command_window->get_index();
  const auto held = [&] {
    return battle.now == asked_at && battle.wait_count == wait_then && !battle.target_enemy_window->visible &&
           !battle.status_window->target_mode && battle.command_window->get_index() == command_then;
  };
  ASSERT_TRUE(StepUntil(MessageUp, 120)) << "the resignation is asked first";
  // The question waits for accept, then offers its two answers; the second gives up.
  runner->Step(60);
  EXPECT_TRUE(held()) << "the battle ran on behind the question";
  Press(Keys::Enter);
  const std::string give_up = Vocab::battle_resign.at(3);
  ASSERT_TRUE(StepUntil([&] { return TypedText().find(give_up) != std::string::npos; }, 300)) << TypedText();
  runner->Step(20);
  Shot("6_resign");
  Window_Message& box = *battle.message_window;
  ASSERT_TRUE(StepUntil([&] { return box.active; }, 300)) << "the answers never took input";
  for (int i = 0; i < 3 && box.get_index() != 1; ++i) {
    Press(Keys::Down);
    runner->Step(kRepeatFrames);
  }
  ASSERT_EQ(box.get_index(), 1);
  Shot("6_resign_answer");
  EXPECT_TRUE(held()) << "the keys that answer the question reached the battle";
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([&] { return BattleScene() != &battle || battle.gameover_pending; }, 2000))
      << "the party that gave up fights on";
  for (Game_Battler* member : Globals::game_party->members()) EXPECT_EQ(member->get_hp(), 0);
}

// The level-up page of the results after a won battle, in the language: its caption, the help of
// the characteristic under the cursor and the two commands of the choice come from the vocabulary.
void BattlePresentation::LevelUpPageIn(int32_t language, const std::string& shot) {
  Scene_Battle* opened = Encounter(language);
  ASSERT_NE(opened, nullptr);
  ASSERT_NO_FATAL_FAILURE(WinToTheLevelUpPage(*opened));
  KR::Scene_NewVictory& results = *Results();
  Shot(shot);
  ExpectTheCaption();
  // The cursor's characteristic: its help speaks of it, under its own name.
  const int32_t stat = results.command_window->get_index();
  ASSERT_TRUE(stat >= 0 && stat < 8);
  const std::string name = Game_Actor::parameter_name(stat);
  std::string help;
  for (const std::string& line : KR::Scene_NewVictory::help_lines(stat, results.main_window->home_rect.Width - 24))
    help += line + " ";
  EXPECT_NE(help.find(name), std::string::npos) << "the help of " << name << " reads \"" << help << "\"";
  for (int32_t s = 0; s < 8; ++s) EXPECT_NE(Game_Actor::parameter_name(s), Game_Actor::kUnknownParameterName) << s;
  // Points spent, the choice is confirmed or made again, in the player's words.
  for (int press = 0; press < 12 && results.actual_passage != KR::Scene_NewVictory::Passage_Type::Confirming; ++press) {
    Press(Keys::Enter);
    runner->Step(12);
  }
  ASSERT_EQ(results.actual_passage, KR::Scene_NewVictory::Passage_Type::Confirming);
  const std::vector<std::string> commands = results.command_window->commands;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], Vocab::level_up_commands.at(0));
  EXPECT_EQ(commands[1], Vocab::level_up_commands.at(1));
}

TEST_F(BattlePresentation, TheLevelUpPageSpeaksEnglish) {
  LevelUpPageIn(1, "7_level_up_en");
  EXPECT_EQ(Vocab::level_up_commands.at(0), "Confirm");
}

TEST_F(BattlePresentation, TheLevelUpPageSpeaksItalian) {
  LevelUpPageIn(2, "8_level_up_it");
  EXPECT_EQ(Vocab::level_up_title, "Livello superiore!");
  EXPECT_EQ(Vocab::level_up_commands.at(0), "Conferma");
  EXPECT_EQ(Game_Actor::parameter_name(0), "Potenza");
}

}  // namespace battle_presentation_test
