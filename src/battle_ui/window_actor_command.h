#pragma once
// The active battler's commands in battle: the plain attack first, then its battle skills, each
// with what it costs (a party resource, else mp). Four rows show at a time.
#include <cstdint>
#include <memory>
#include <optional>

#include "battle_ui/window_skill.h"

class Window_ActorCommand : public Window_Skill {
 public:
  static constexpr int32_t kWidth = 272;
  static constexpr int32_t kHeight = 120;
  static constexpr int32_t kPageRows = 4;
  // The id of the attack command; any other negative id is the guard command.
  static constexpr int32_t kAttackId = -1;

  // At (0, 0), inactive, without a battler.
  Window_ActorCommand();

  // The battler's battle skills behind the attack command (none without a battler). The cursor
  // stays on the skill chosen last, else goes to the first row.
  void setup(Game_Battler* b) override;
  int32_t page_row_max() const override { return kPageRows; }
  bool item_enabled(const RPG::Skill& s) const override;
  void disableAll() { all_disabled = true; }
  void enableAll() { all_disabled = false; }
  void update_help() override;
  platform::Rectangle item_rect(int32_t i) const override;
  void draw_item(int32_t i) override;

  // What a command costs: the party resource when it has a kind and a cost of 1 or more, else the
  // mp; nothing when that is 0.
  std::optional<Cost> command_cost(const RPG::Skill& s) const;
  // The highlighted command for keeping beyond the next setup (the attack command is remade by it);
  // null on an empty list.
  std::shared_ptr<const RPG::Skill> shared_skill() const;

  bool all_disabled = false;
  // The row being drawn.
  int32_t item_x = 0;
  int32_t item_y = 0;
  int32_t item_width = 0;
  int32_t item_height = 0;

 private:
  std::shared_ptr<RPG::Skill> attack_command_;
};
