#pragma once
// The party's rows in battle: name, states, hp and mp of each member and summon. It is also the
// list for choosing an ally as a target, where the cursor passes over the members that cannot be
// chosen.
#include <cstdint>

#include "battle_ui/window_battle_target.h"

class Game_Unit;

class Window_BattleStatus : public Window_BattleTarget {
 public:
  static constexpr int32_t kWidth = 272;
  static constexpr int32_t kHeight = 120;
  static constexpr int32_t kPageRows = 4;
  // Back opacity while the list takes no input.
  static constexpr uint8_t kIdleBackOpacity = 200;
  // How far the cursor looks for a fallen member or a summon.
  static constexpr int32_t kTargetSearchMoves = 9;

  explicit Window_BattleStatus(Game_Unit* unit);

  void initialize();
  using Window_Selectable::initialize;
  int32_t page_row_max() const override { return kPageRows; }
  void refresh() { Update(); }
  // Back to the list.
  void cursor_left(bool wrap) override;
  void Update() override;
  void Draw() override;
  platform::Rectangle item_rect(int32_t i) const override;
  void draw_item(int32_t i);
  void draw_actor_hp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width);
  void draw_actor_mp_mod(const Game_Battler& b, int32_t x, int32_t y, int32_t width);

  // The member at a row (members first, then summons); null outside the list.
  Game_Battler* member_at(int32_t i) const;

  Game_Unit* unit = nullptr;
  bool for_dead_friend = false;
  bool for_summon = false;
  bool target_mode = false;

 protected:
  Game_Battler* battler_at_cursor() override { return member_at(get_index()); }

 private:
  // Moves the cursor off the rows that cannot be chosen now.
  void skip_invalid_rows();
  void move_past(int32_t& previous);
  // The index when the last update ended.
  int32_t last_index_ = -1;
};
