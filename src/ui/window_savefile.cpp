/*
 * Shows one save slot as a cell: its label, the party's characters and the play time, read from
 * the save's header. initialize() places the cell, loads the header through load_gamedata() and
 * measures the label. Draw() then works from those stored fields without touching the file again.
 * A slot without a file shows just its label.
 */
#include "ui/window_savefile.h"

#include <exception>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/file_tools.h"
#include "platform/sprite_font.h"
#include "state/save_data_base.h"
#include "state/save_load_utilities.h"
#include "ui/scene_map.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace {

constexpr int32_t kSlotNameBoxWidth = 200;
constexpr int32_t kSlotPartyX = 56;
constexpr int32_t kSlotPartyStep = 48;
constexpr int32_t kSlotPartyY = 72;

std::string TwoDigits(int64_t n) {
  return (n < 10 ? Scene_Map::kTimerPad : "") + std::to_string(n);
}

}  // namespace

Window_SaveFile::Window_SaveFile(int32_t slot, const std::string& name, int32_t position) {
  initialize(slot, name, position);
}

void Window_SaveFile::initialize(int32_t slot, const std::string& name, int32_t position) {
  Window_Base::initialize(grid_rect(position));
  slot_index = slot;
  // The name must be set before load_gamedata(), which builds the path from it.
  filename = name;
  load_gamedata();
  name_width = measure(slot_name(slot_index));
  selected = false;
  update_cursor();
}

platform::Rectangle Window_SaveFile::grid_rect(int32_t position) {
  // Fills column by column with two cells each: position 0 is top left, 1 is below it, and 3 is
  // the lower cell of the second column.
  return platform::Rectangle(position / 2 * kGridWidth, position % 2 * kGridHeight + kGridTop, kGridWidth,
                             kGridHeight);
}

std::string Window_SaveFile::slot_name(int32_t slot) {
  // Slots count from 0 inside and from 1 on screen.
  return Vocab::save_slot_label + Ext_Generic::MyReplace(kSlotNameFormat, "{0}", std::to_string(slot + 1));
}

float Window_SaveFile::measure(const std::string& text) {
  if (Globals::fonts.empty() || !Globals::fonts[0]) return 0;
  return Globals::fonts[0]->MeasureString(text).X;
}

// Returns whether the file exists, not whether it could be read.
bool Window_SaveFile::load_Base(const std::string& name, SaveDataBase& header) {
  const std::string path = name + LoadSaveUtilities::kCurrentSuffix;
  if (!RPG::FileTools::Saves || !RPG::FileTools::Saves->FileExists(path)) return false;
  try {
    // Reads into a temporary, so a failure halfway leaves the caller's header as it was.
    SaveDataBase read;
    RPG::FileTools::Saves->readFromFile(path, read);
    header = std::move(read);
  } catch (const std::exception&) {
    // A damaged header shows the slot as used but empty; loading it fails on its own.
  }
  return true;
}

void Window_SaveFile::load_gamedata() {
  // Cleared first, so that loading again after the file is gone leaves nothing of the old save
  // behind.
  timestamp = 0;
  playtime = 0;
  class_names.clear();
  class_indexes.clear();
  SaveDataBase header;
  exists = load_Base(filename, header);
  if (!exists) return;
  class_names = header.member_classes;
  class_indexes = header.zeros;
  timestamp = header.save_time;
  playtime = header.play_time;
}

void Window_SaveFile::Draw() {
  Window_Base::Draw();
  font_color = text_color(kNameColor);
  const std::string name = slot_name(slot_index);
  draw_text_now(line_height / 2 + 4, line_height / 2, kSlotNameBoxWidth, line_height, name);
  name_width = measure(name);
  if (!exists) return;
  for (size_t i = 0; i < class_names.size(); ++i) {
    // The two lists run in parallel; a character without an entry in the second uses index 0.
    const int32_t index = i < class_indexes.size() ? class_indexes[i] : 0;
    // Characters stand 48 apart, at x 56, 104, 152 and so on.
    draw_classcharacter(class_names[i], index, kSlotPartyX + kSlotPartyStep * int32_t(i), kSlotPartyY);
  }
  font_color = normal_color();
  draw_text_now(line_height / 2, line_height / 2, contents_rect.Width - 4, line_height, GetPlaytime(), 2);
}

std::string Window_SaveFile::GetPlaytime() const {
  // 3725 seconds split into 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds. The hour is shown
  // unpadded, the other two with two digits.
  const int64_t h = playtime / 3600, m = playtime / 60 % 60, c = playtime % 60;
  // Under a minute the minutes show all the same: a bare number reads as anything but a time.
  if (h < 1) return TwoDigits(m) + Scene_Map::kTimerSeparator + TwoDigits(c);
  return std::to_string(h) + Scene_Map::kTimerSeparator + TwoDigits(m) + Scene_Map::kTimerSeparator + TwoDigits(c);
}

void Window_SaveFile::update_cursor() {
  // The label is drawn 4 pixels inside this rectangle, so the extra 8 leave an equal margin on
  // both sides. `name_width` must be measured before this runs.
  if (selected)
    set_cursor_rect(platform::Rectangle(line_height / 2, line_height / 2, int32_t(name_width) + 8, line_height));
  else
    set_cursor_rect(platform::Rectangle());
}
