#pragma once
// The list of names for choosing a target on the other side, in the order the battlers stand on
// the screen (top to bottom, then left to right); or the party's living members.
#include <cstdint>
#include <string>
#include <vector>

#include "battle_ui/window_battle_target.h"

class Game_Unit;

class Window_TargetEnemy : public Window_BattleTarget {
 public:
  enum Unit_Type : int32_t { kParty = 0, kEnemies = 1 };
  static constexpr int32_t kWidth = 272;
  static constexpr int32_t kHeight = 120;
  // A long name on the highlighted row slides: it waits this many frames, then moves one character
  // per kScrollFramesPerChar.
  static constexpr int32_t kScrollStart = 60;
  static constexpr int32_t kScrollFramesPerChar = 15;
  static constexpr const char* kEllipsis = "...";

  // `party` and `troop` stand for the game's party and troop when null.
  explicit Window_TargetEnemy(Unit_Type t, Game_Unit* party = nullptr, Game_Unit* troop = nullptr);

  // The rows of a side, the enemies in screen order.
  void initialize(Unit_Type t);
  void initialize(int32_t width, const std::vector<std::string>& rows, int32_t columns, int32_t row_count,
                  int32_t row_spacing);
  using Window_Selectable::initialize;
  void init(const std::vector<std::string>& rows, int32_t columns);
  int32_t page_row_max() const override { return (home_rect.Height - 12) / line_height; }
  // A command that aims at more than one battler shows the list.
  void Update() override;
  void Draw() override;
  void draw_item(int32_t i, bool is_enabled);
  // What row i shows: a name that fits whole; a longer one cut short with an ellipsis, except on
  // the highlighted row, where it slides.
  std::string row_text(int32_t i) const;
  platform::Rectangle item_rect(int32_t i) const override;

  // Higher on the screen first, then further left: -1, 0 or 1.
  static int32_t xy_sorting(int32_t a, int32_t b, const std::vector<Game_Battler*>& members);
  // The battler of the highlighted row.
  Game_Battler* get_target_enemy() const;
  // The place among the enemy side's existing members of the highlighted row.
  int32_t get_retargeted_index() const;

  Unit_Type unit_type = kEnemies;
  std::vector<std::string> names;
  std::vector<bool> enabled;
  std::vector<int32_t> order;
  int32_t alignment = 0;

 protected:
  Game_Battler* battler_at_cursor() override { return get_target_enemy(); }

 private:
  Game_Unit* party_unit() const;
  Game_Unit* enemy_unit() const;
  // The party's members that stand (alive or immortal, not hidden).
  std::vector<Game_Battler*> standing_party() const;

  Game_Unit* party_ = nullptr;
  Game_Unit* troop_ = nullptr;
};
