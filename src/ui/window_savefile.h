#pragma once
// One slot of the save screen: the slot's name, the walking graphics of the saved party and the
// play time, read from the header of the slot file. Four of them make the screen's grid.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/window_base.h"

class SaveDataBase;

class Window_SaveFile : public Window_Base {
 public:
  // Follows the file term in a slot's name, filled with the slot number from 1.
  static constexpr const char* kSlotNameFormat = " {0}";
  // The colour of slot names, a palette entry.
  static constexpr int32_t kNameColor = 16;
  static constexpr int32_t kGridWidth = 272;
  static constexpr int32_t kGridHeight = 90;
  static constexpr int32_t kGridTop = 56;

  Window_SaveFile(int32_t slot, const std::string& filename, int32_t position);

  void initialize(int32_t slot, const std::string& filename, int32_t position);
  void load_gamedata();
  void Draw() override;
  // The play time in the map timer's form: minutes and seconds below 10 padded, hours never.
  std::string GetPlaytime() const;
  bool get_selected() const { return selected; }
  void set_selected(bool value) { selected = value; }
  void update_cursor();

  // The grid rectangle of a visible position 0 to 3: two columns of two.
  static platform::Rectangle grid_rect(int32_t position);
  // The file term followed by the slot number from 1.
  static std::string slot_name(int32_t slot);
  // Reads the header of the slot file `filename` (without its extension) into `header`. False when
  // there is no file; a file whose header does not read leaves `header` as it was.
  static bool load_Base(const std::string& filename, SaveDataBase& header);
  // Measures `text` with the first font of the hub; 0 without fonts.
  static float measure(const std::string& text);

  std::string filename;
  std::vector<std::string> class_names;
  std::vector<int32_t> class_indexes;
  bool exists = false;
  // The save time as date-time ticks; 0 when there is no file.
  int64_t timestamp = 0;
  bool selected = false;
  int32_t slot_index = 0;
  // Seconds.
  int64_t playtime = 0;
  float name_width = 0;
};
