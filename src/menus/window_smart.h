#pragma once
// The window that draws the columns of a node tree: the node-tree scene moves, sizes and draws it
// once per column per frame, and the rows' draw handlers draw into it at menu-area coordinates
// (the window's own position stays at the origin; only the frame it draws moves to the column).
// It also draws the expansion arrow, the on/off toggle and an equipment-change preview line.
#include <cstdint>
#include <vector>

#include "menus/three_node.h"
#include "ui/window_base.h"

class Game_Actor;
namespace RPG {
class BaseItem;
}

class Window_Smart : public Window_Base {
 public:
  static constexpr int32_t kDefaultHeight = 256;
  static constexpr uint8_t kBackOpacity = 210;
  // The screen height the columns are centred in.
  static constexpr int32_t kScreenHeight = 416;
  // Tops of a column drawn above a split (its node's children below it) and of the lower half.
  static constexpr int32_t kSplitTop = 4;
  static constexpr int32_t kSplitLowerTop = 208;
  // Rows start this far right of the column.
  static constexpr int32_t kRowIndent = 16;
  // Cells of the window skin.
  static constexpr platform::Rectangle toggle_on_source{19, 19, 14, 16};
  static constexpr platform::Rectangle toggle_off_source{33, 19, 14, 16};
  static constexpr platform::Rectangle extended_arrow_source{102, 24, 16, 16};
  // Offset of the expansion arrow from a row's top-left corner.
  static constexpr platform::Point kArrowOffset{185, 4};
  // The preview's text before the new value.
  static constexpr const char* kChangePrefix = "> ";

  Window_Smart();
  explicit Window_Smart(int32_t width);
  void initialize(int32_t width);

  void Update() override;
  void Dispose() override;
  float get_content_layer() const { return layer_depth(kTextLayer); }

  // Draws the column of `node`'s children at x, `width` wide. Each row drawn is appended to `rows`
  // when given.
  void Draw(int32_t width, int32_t x, ThreeNode& node, std::vector<DrawnNodeRow>* rows = nullptr);
  using Window_Base::Draw;

  void draw_extended_arrow(platform::Vector2 position, platform::Color colour);
  void draw_toggle(int32_t x, int32_t y, bool on);
  // The parameter a piece changes (-1 for none) and the actor's value of it now and once the piece
  // takes the place of `old_item` (null: an empty slot): the value now is the one the status page
  // shows, with everything else worn, the level-up points and the states.
  struct EquipChange {
    int32_t parameter = -1, now = 0, after = 0;
  };
  static EquipChange equip_change(const Game_Actor& actor, const RPG::BaseItem* new_item,
                                  const RPG::BaseItem* old_item);
  // One line: the parameter the new item changes, its value now and (after the prefix) with the item.
  void draw_actor_equip_change(const Game_Actor& actor, const RPG::BaseItem* new_item, const RPG::BaseItem* old_item,
                               int32_t x, int32_t y, int32_t width);
  // The colour each parameter's name is drawn in.
  static platform::Color parameter_color(int32_t parameter);
};
