#pragma once
// The battle's help bar: a text, a battler's summary (name, states, HP and MP) or the preview of a
// skill about to be used (damage or healing, elements, the states it adds and removes).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/actor_drawing.h"
#include "ui/window_help.h"

class Game_Battler;
namespace RPG {
class Skill;
}

class Window_BattleHelp : public Window_Help {
 public:
  // The bar's place and width while it shows a text, and while it shows a battler or a skill.
  static constexpr int32_t kTextX = 66;
  static constexpr int32_t kWidth = 416;
  static constexpr int32_t kMpIcon = 43;
  // Elements of the preview: icon = base + element id; the healing icons; the perk effect that hides
  // an online opponent's numbers.
  static constexpr int32_t kHealingIcon = 1991;
  static constexpr int32_t kMpHealingIcon = 1992;
  static constexpr int32_t kHiddenNumbersPerk = 35;

  Window_BattleHelp();

  using Window_Help::set_text;
  void set_text(const std::string& text, int32_t align) override;
  void set_battler(Game_Battler* b);
  void set_skill(Game_Battler* user, const RPG::Skill* s);
  void Draw() override;

  void draw_actor_hp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width, bool show);
  void draw_actor_mp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width, bool show);

  // Whether the battler's numbers may be shown: always, except in an online battle for a side
  // whose perks hide them.
  static bool numbers_shown(const Game_Battler& b);

  Game_Battler* battler = nullptr;
  Game_Battler* skill_user = nullptr;
  const RPG::Skill* skill = nullptr;
  std::vector<ActorDrawing::StateCount> states_added;
  std::vector<ActorDrawing::StateCount> states_removed;
  platform::Rectangle layout{0, 0, 260, 24};
  float damage_preview = 0;

 private:
  void place(int32_t x);
  void draw_battler();
  void draw_skill_preview();
};
