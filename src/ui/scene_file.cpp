/*
 * Lets the player pick a slot and passes its file name to LoadSaveUtilities. start builds the
 * windows and proposes a slot; after that each Update moves the selection or acts on it. index is
 * the chosen slot and top_row the scroll position, and selected_window derives the grid position
 * from both, so cursor moves scroll until that position is visible again. A save leaves the scene
 * at once, while a successful load keeps it for one more update through load_pending.
 */
#include "ui/scene_file.h"

#include <climits>

#include "app/command.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/window_fileinfo.h"
#include "ui/window_help.h"
#include "ui/window_savefile.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"

namespace {

RPG::SoundManager* Sound() { return RPG::SoundManager::get_instance(); }

bool Clicked(const Command& c) { return Globals::input && Globals::input->click(c); }

// A save or load the storage refused (a full disk, a folder that may not be written): logged in
// full, the buzzer, and the reason shown to the player over the scene below.
void ReportFailure(const std::string& what, const std::exception& error) {
  // The log gets the whole text, the player only what follows the last ": ". For example "write:
  // /file3: disk full" is shown as "disk full"; a text without that separator is shown whole.
  LoadSaveUtilities::log_error(what + ": " + error.what());
  if (RPG::SoundManager* sound = Sound()) sound->play_buzzer();
  std::string reason = error.what();
  const size_t cut = reason.rfind(": ");
  if (cut != std::string::npos) reason = reason.substr(cut + 2);
  Messages_Manager::ShowErrorMessage(Ext_Generic::MyReplace(LoadSaveUtilities::kSaveFailed, "{0}", reason));
}

}  // namespace

// start runs inside the constructor and reads saving, so the member must be set in the initializer
// list.
Scene_File::Scene_File(bool saving_, FromScene from) : saving(saving_), from_scene(from) {
  start();
  LoadSaveUtilities::cloud_download_in_progress = false;
}

Scene_File::~Scene_File() = default;

std::string Scene_File::make_filename(int32_t i) {
  return LoadSaveUtilities::account_folder() + Ext_Generic::MyReplace(kFileNamePattern, "{0}", std::to_string(i + 1));
}

// The slot windows must exist before SelectLatestFileIndex, which compares their timestamps.
// top_row is still 0 here, so slot, window and position are the same number.
void Scene_File::start() {
  help_window = std::make_unique<Window_Help>();
  for (int32_t position = 0; position < kVisibleSlots; ++position)
    savefile_windows.push_back(std::make_unique<Window_SaveFile>(position, make_filename(position), position));
  item_max = slot_count;
  SelectLatestFileIndex();
  const int32_t selected = selected_window();
  fileinfo_window = std::make_unique<Window_FileInfo>(index, savefile_windows[size_t(selected)]->filename);
  for (auto& w : savefile_windows) w->Update();
  help_window->Update();
  fileinfo_window->Update();
  mark_selected(selected, true);
  Scene_Base::start();
}

void Scene_File::SelectLatestFileIndex() {
  if (saving) {
    index = get_oldest_or_free_file_index();
    help_window->set_text(Vocab::latest_save_1);
  } else {
    index = get_latest_file_index();
    help_window->set_text(Vocab::latest_save_2);
  }
}

// Returns a window position, which equals the slot number only while top_row is 0. The strict
// comparison keeps the lower slot on equal times, and 0 is the answer when no timestamp is above
// 0.
int32_t Scene_File::get_latest_file_index() const {
  int32_t latest = 0;
  int64_t latest_time = 0;
  for (size_t i = 0; i < savefile_windows.size(); ++i) {
    if (savefile_windows[i]->timestamp > latest_time) {
      latest_time = savefile_windows[i]->timestamp;
      latest = int32_t(i);
    }
  }
  return latest;
}

// A window with timestamp 0 wins over dated ones, and the first of several equal times is kept.
int32_t Scene_File::get_oldest_or_free_file_index() const {
  int32_t oldest = 0;
  int64_t oldest_time = INT64_MAX;
  for (size_t i = 0; i < savefile_windows.size(); ++i) {
    if (savefile_windows[i]->timestamp < oldest_time) {
      oldest_time = savefile_windows[i]->timestamp;
      oldest = int32_t(i);
    }
  }
  return oldest;
}

void Scene_File::Update() {
  Scene_Base::Update();
  // The flag is cleared before continue_loading, which replaces the scene stack; the return keeps
  // this update from touching the windows afterwards.
  if (load_pending) {
    load_pending = false;
    LoadSaveUtilities::continue_loading();
    return;
  }
  help_window->Update();
  for (auto& w : savefile_windows) w->Update();
  update_savefile_selection();
}

// A row holds two slots, so top_row hides 2 * top_row of them. Adding item_max keeps the dividend
// from going negative when the grid wraps: with top_row 48 and index 1, (98 + 1 - 96) % 98 gives
// position 3.
int32_t Scene_File::selected_window() const { return (item_max + index - 2 * top_row) % item_max; }

void Scene_File::update_savefile_selection() {
  if (load_pending) return;
  update_return_scene();
  // Going back ends the scene: nothing of it is left to select.
  if (Globals::get_scene() != this) return;
  if (Clicked(Command::ACCEPT)) {
    determine_savefile();
    return;
  }
  // Remembered before the cursor moves, so that refreshFileinfos can unmark the window that was
  // selected.
  last_index = index;
  last_window = selected_window();
  if (Clicked(Command::DOWN)) cursor_down(true);
  if (Clicked(Command::UP)) cursor_up(true);
  // Two steps make one full row and keep the column: index 3 goes to 5.
  if (Clicked(Command::RIGHT)) {
    cursor_down(true);
    cursor_down(true);
  }
  if (Clicked(Command::LEFT)) {
    cursor_up(true);
    cursor_up(true);
  }
  if (index != last_index) refreshFileinfos();
}

void Scene_File::cursor_down(bool wrap) {
  if (wrap || index < item_max - 1) index = (index + 1) % item_max;
  // With fewer than two slots item_max / 2 is 0, and the modulo in row_down would divide by zero.
  if (item_max < 2) return;
  while (selected_window() >= kVisibleSlots) row_down();
}

void Scene_File::cursor_up(bool wrap) {
  // item_max is added before the subtraction so that slot 0 wraps to 97 rather than to -1.
  if (wrap || index > 0) index = (index + item_max - 1) % item_max;
  if (item_max < 2) return;
  while (selected_window() >= kVisibleSlots) row_up();
}

void Scene_File::row_down() {
  // There are item_max / 2 rows, 49 for 98 slots, so top_row runs from 0 to 48 and then starts at
  // 0 again.
  top_row = (top_row + 1) % (item_max / 2);
  reinitialize_slots();
}

void Scene_File::row_up() {
  top_row = (top_row + item_max / 2 - 1) % (item_max / 2);
  reinitialize_slots();
}

void Scene_File::reinitialize_slots() {
  for (int32_t position = 0; position < kVisibleSlots; ++position) {
    // The modulo lets the first slots follow the last ones: with top_row 48 the windows show slots
    // 96, 97, 0 and 1.
    const int32_t slot = (position + 2 * top_row) % item_max;
    savefile_windows[size_t(position)]->initialize(slot, make_filename(slot), position);
  }
}

void Scene_File::mark_selected(int32_t position, bool selected) {
  if (position < 0 || position >= kVisibleSlots) return;
  Window_SaveFile& w = *savefile_windows[size_t(position)];
  w.set_selected(selected);
  w.update_cursor();
}

void Scene_File::refreshFileinfos() {
  if (RPG::SoundManager* sound = Sound()) sound->play_cursor();
  // Unmark before marking: after a scroll both can be the same position. Going right from index 3
  // to 5 moves the grid one row, so the selection stays at position 3 and must end up marked.
  mark_selected(last_window, false);
  const int32_t selected = selected_window();
  mark_selected(selected, true);
  fileinfo_window->initialize(index, savefile_windows[size_t(selected)]->filename);
  fileinfo_window->Update();
}

void Scene_File::determine_savefile() {
  if (saving) {
    do_save();
  } else {
    // An empty slot cannot be loaded: it buzzes and the screen stays open.
    if (!savefile_windows[size_t(selected_window())]->exists) {
      if (RPG::SoundManager* sound = Sound()) sound->play_buzzer();
      return;
    }
    if (RPG::SoundManager* sound = Sound()) sound->play_load();
    do_load();
  }
  if (Globals::game_temp) Globals::game_temp->last_file_index = index;
}

void Scene_File::do_save() {
  // A copy, because the name is still needed for the report after returnScene has ended the scene.
  const std::string name = savefile_windows[size_t(selected_window())]->filename;
  try {
    LoadSaveUtilities::save(name);
  } catch (const std::exception& error) {
    // The previous file stays, the game goes on. A pause the screen was opened from ends, so that
    // the reason is read at once rather than behind the pause menu.
    returnScene();
    if (Scene_Base* below = Globals::get_scene(); below && below->get_paused()) below->set_paused(false);
    ReportFailure("saving " + name + " failed", error);
    return;
  }
  if (RPG::SoundManager* sound = Sound()) sound->play_save();
  returnScene();
  // A registered player's game also becomes the slot's safe save, and that goes to the cloud: a save
  // the player made is the one another device recovers.
  if (LoadSaveUtilities::is_registered && LoadSaveUtilities::is_registered()) {
    try {
      LoadSaveUtilities::save_safe();
    } catch (const std::exception& error) {
      ReportFailure("the safe save of the slot failed", error);
      return;
    }
  }
  // The player is told the game is kept, once the window is free.
  if (!Vocab::save_time_result.empty() && !Vocab::save_time_result.front().empty())
    Messages_Manager::EnqueueMessage(Vocab::save_time_result.front(), 1, Messages_Manager::kAutoClose);
}

// There are three outcomes: an exception goes back with a report, false goes back without one, and
// true leaves the scene open so that the next Update can complete the load.
void Scene_File::do_load() {
  const std::string name = savefile_windows[size_t(selected_window())]->filename;
  bool loaded = false;
  try {
    loaded = LoadSaveUtilities::load(name);
  } catch (const std::exception& error) {
    // The game as it was could not be kept aside first (a full disk): nothing was loaded.
    returnScene();
    ReportFailure("loading " + name + " failed", error);
    return;
  }
  if (!loaded) {
    returnScene();
    return;
  }
  load_pending = true;
  if (GraphicsManagement* graphics = Globals::graphics.get()) graphics->fadein(kLoadFadeSteps);
}

void Scene_File::returnScene() { Globals::scene_stack_pop_last(); }

void Scene_File::terminate() {
  if (help_window) help_window->Dispose();
  for (auto& w : savefile_windows) w->Dispose();
  if (fileinfo_window) fileinfo_window->Dispose();
  if (RPG::FileTools::Saves) RPG::FileTools::Saves->CleanUp();
  Scene_Base::terminate();
}

void Scene_File::DrawBackTex() {
  if (from_scene != kNoBackground) Scene_Base::DrawBackTex();
}

bool Scene_File::get_can_save() {
  const auto* preferences = RPG::Preferences::get_instance();
  if (!preferences || !preferences->account.valid) return false;
  bool map_on_stack = false;
  // A map scene anywhere on the stack counts, not just the top one, so the answer holds while
  // another scene covers the map.
  for (const auto& scene : Globals::scene_stack) map_on_stack = map_on_stack || scene->get_scene_type() == 0;
  if (!map_on_stack) return false;
  // Without a map or an interpreter no event can be running, so neither absence blocks saving.
  return !(Globals::game_map && Globals::game_map->interpreter && Globals::game_map->interpreter->running());
}
