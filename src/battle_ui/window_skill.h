#pragma once
// The two-column list of a battler's skills with their costs. In battle the passive skills are
// left out; the list opens on the skill the battler chose last.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/window_selectable.h"

class Game_Battler;
namespace RPG {
class Skill;
}

class Window_Skill : public Window_Selectable {
 public:
  static constexpr int32_t kMpIcon = 43;
  // Resource icons: this + the skill's resource kind.
  static constexpr int32_t kResourceIconBase = 35;

  Window_Skill(int32_t x, int32_t y, int32_t width, int32_t height, Game_Battler* b);

  void initialize(const platform::Rectangle& r, Game_Battler* b);
  virtual bool item_enabled(const RPG::Skill& s) const;
  virtual void draw_item(int32_t index);
  virtual void setup(Game_Battler* b);
  void update_help() override;
  void Draw() override;

  // What a row shows as its cost: the resource's icon and cost, else the MP icon and cost, else
  // nothing.
  struct Cost {
    int32_t icon;
    int32_t value;
  };
  std::optional<Cost> cost_of(const RPG::Skill& s) const;

  // The selected skill, or null when the list is empty.
  const RPG::Skill* skill() const;

  Game_Battler* actor = nullptr;
  std::vector<const RPG::Skill*> skills;
};
