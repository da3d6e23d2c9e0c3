#pragma once
// The flags of the supported languages in a grid of 96-pixel cells, at most three to a row. Keys
// move the cursor; a finger that goes down on the selected flag and is lifted there confirms it,
// a finger that moves onto another flag selects that one.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/window_command.h"

namespace platform {
class Texture2D;
}

class Window_Language : public Window_Command {
 public:
  static constexpr const char* kFlagPattern = "flag_{0}";
  static constexpr int32_t kCellSize = 96;
  static constexpr int32_t kSpacing = 6;
  static constexpr int32_t kMaxColumns = 3;

  // The supported language codes of the preferences.
  Window_Language();
  explicit Window_Language(std::vector<std::string> codes);

  void initialize();
  platform::Rectangle item_rect(int32_t i) const override;
  // The cell on the virtual screen, inset by the spacing on every side.
  platform::Rectangle screen_rect(int32_t i) const;
  void draw_item(int32_t i, bool enabled) override;
  void Update() override;

  std::vector<std::string> languages;
  std::vector<std::shared_ptr<platform::Texture2D>> flags;
  int32_t cell_size = kCellSize;
  std::map<int32_t, int32_t> touch_cells;
  bool touch_selected = false;
  bool touch_confirmed = false;

 private:
  void update_touches();
};
