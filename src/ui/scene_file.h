#pragma once
// The save and load screen: a help line, a two-by-two grid of slot windows that scrolls over the
// 98 numbered slots and wraps at both ends, and the detail of the selected slot. The scene only
// picks the slot file; LoadSaveUtilities writes and reads it. A load finishes on the next update
// (the stack is then replaced by the loaded map). Game thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/scene_base.h"

class Window_FileInfo;
class Window_Help;
class Window_SaveFile;

class Scene_File : public Scene_Base {
 public:
  // Who opened the scene; with kNoBackground the snapshot of the scene below is not drawn.
  enum FromScene : int32_t { kNoBackground = 0, kPauseMenu = 2, kSaveRequest = 3, kUnknownCaller = 4 };

  static constexpr int32_t kSlotCount = 98;
  // The visible slot windows.
  static constexpr int32_t kVisibleSlots = 4;
  // A slot file's base name inside the account folder, filled with the slot number from 1.
  static constexpr const char* kFileNamePattern = "/file{0}";
  // The fade from black that covers the completion of a load.
  static constexpr int32_t kLoadFadeSteps = 20;

  Scene_File(bool saving, FromScene from);
  ~Scene_File() override;

  void start() override;
  void Update() override;
  void returnScene() override;
  void terminate() override;
  void DrawBackTex() override;
  void draw() override {}
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  // The account may save, a map scene is on the stack and no event is running on the map.
  static bool get_can_save();
  // The base name of slot i (from 0) on the save storage.
  static std::string make_filename(int32_t i);

  void SelectLatestFileIndex();
  int32_t get_latest_file_index() const;
  int32_t get_oldest_or_free_file_index() const;
  void update_savefile_selection();
  void cursor_down(bool wrap);
  void cursor_up(bool wrap);
  void row_down();
  void row_up();
  void refreshFileinfos();
  void determine_savefile();
  void do_save();
  void do_load();
  // The visible position (0 to 3) of the selected slot; 4 or more while it is off the grid.
  int32_t selected_window() const;

  std::unique_ptr<Window_Help> help_window;
  std::unique_ptr<Window_FileInfo> fileinfo_window;
  std::vector<std::unique_ptr<Window_SaveFile>> savefile_windows;
  int32_t slot_count = kSlotCount;
  bool saving = false;
  FromScene from_scene = kUnknownCaller;
  int32_t index = 0;
  int32_t item_max = kSlotCount;
  int32_t top_row = 0;
  int32_t last_index = 0;
  bool load_pending = false;
  int32_t last_window = 0;

 private:
  // Every slot window shows the slot of its position again.
  void reinitialize_slots();
  void mark_selected(int32_t position, bool selected);
};
