#pragma once
// The party's stock of its six resources: all of them compactly (two columns of icons and counts,
// without the fifth), or one of them as a gauge against its maximum. In battle it is the cost window
// beside the command list.
#include <cstdint>

#include "ui/window_base.h"

class Game_Unit;

class Window_Resources : public Window_Base {
 public:
  // `kind` shows every resource compactly.
  static constexpr int32_t kAllKinds = -1;
  static constexpr int32_t kKindCount = 6;
  // The icon of resource kind k is this + k.
  static constexpr int32_t kIconBase = 35;
  static constexpr int32_t kCompactRowHeight = 28;

  Window_Resources(int32_t x, int32_t y, int32_t width, int32_t height);

  // The window again on a new rectangle.
  void initialize(int32_t x, int32_t y, int32_t width, int32_t height);
  using Window_Base::initialize;
  void Draw() override;
  // Kind k as a gauge `width` wide, in row `pos` (only 0 is used).
  void draw_resource(int32_t width, int32_t k, int32_t pos);
  // Kind k at place `pos` of the two columns, its count right-aligned `width` past the icon.
  void draw_resource_compact(int32_t width, int32_t k, int32_t pos);

  int32_t kind = kAllKinds;
  int32_t extra = 0;
  // Whose resources: the game's party when null.
  Game_Unit* unit = nullptr;

 private:
  Game_Unit* shown_unit() const;
};
