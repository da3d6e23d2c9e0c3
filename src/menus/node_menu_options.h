#pragma once
// The main menu's settings: five groups (input, interface, game, performance, advanced), rebuilt
// from the stored values each time they open, then the credits and a support request. Every
// setting acts at once and goes to its owner: the options file (RPG::Preferences), the options
// saved with the game (Game_Options), the constants file (the performance switches of
// RPG::Constants) or the particle limit saved with the game. Rows that need the server or an
// account are dimmed while offline or unregistered; the cloud recovery then does nothing, the
// version check and the support request say that the game is not connected. The advanced group
// holds the language, the community translation and the repairs; the backups are restored only
// once the player confirms.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/node_menu_main_menu.h"

class Node_Menu_Options : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 7;
  // The input rows: a label with the current value.
  static constexpr const char* kLayoutPattern = "{0}: {1}";
  static constexpr const char* kStepPattern = "{0}: {1}";
  static constexpr std::array<const char*, 3> kLayoutNames = {"Buttons", "Sticks", "Left stick"};
  static constexpr const char* kForceKeyboardLabel = "On-screen keyboard";
  // Overscan options: 0 to 5 percent in halves; the suffix must begin with a blank.
  static constexpr int32_t kOverscanChoices = 11;
  static constexpr const char* kOverscanLabel = "Overscan";
  static constexpr const char* kOverscanSuffix = " %";
  static constexpr const char* kBackupsLabel = "Restore backups";
  static constexpr const char* kBackupsQuestion = "Go back to the previous save? What was played since is lost.";
  static constexpr const char* kBackupsCancel = "Cancel";
  static constexpr const char* kBackupsConfirm = "Go back";
  static constexpr const char* kGraphicsRepairLabel = "Repair graphics";
  static constexpr const char* kSupportSubject = "Support request";
  static constexpr const char* kVersionCheckTask = "version_check";
  static constexpr int32_t kSliderStep = 10;
  static constexpr int32_t kGraphicsFadeSteps = 10;

  Node_Menu_Options();

  void populate_input_options(ThreeNode& node);
  void populate_interface_options(ThreeNode& node);
  void populate_game_options(ThreeNode& node);
  void populate_perf_options(ThreeNode& node);
  void populate_adv_options(ThreeNode& node);

  static void set_music_volume(int32_t volume);
  static void set_sound_volume(int32_t volume);
  // 0 font, 1 border, 2 upper and 3 lower window colour; others do nothing.
  static void set_color(int32_t kind, int32_t index);
  // The palette entries a colour row offers, in palette order: each colour once, and for the text
  // colour (kind 0) none too transparent to read.
  static std::vector<int32_t> colour_choices(int32_t kind);
  static void set_cursor(ThreeNode& node, int32_t index);
  // Reads the percentage from the option's own text, stores and saves it, and lays the screen out
  // again.
  static void set_overscan(ThreeNode& node, int32_t index);
  static void graphics_fixitall(ThreeNode& node, int32_t index);
  static void force_cloud_recover(ThreeNode& node, int32_t index);
  static void on_force_cloud_recovery_confirm(int32_t choice);
  // Offline it says so; online it leaves the menu and runs the content update once the map is on
  // top and the game can be saved.
  static void force_version_check(ThreeNode& node, int32_t index);
  // Asks before the slot's files change places with their backups; buzzes when there is none.
  static void restore_backups(ThreeNode& node, int32_t index);
  static void on_restore_backups_confirm(int32_t choice);
  // Sends the support request with the game's log; offline it says why it cannot.
  static void support_request(ThreeNode& node, int32_t index);

  // The options kept with the game (volumes, colours, cursor, the overlay and keyboard switches,
  // the particle limit) wait for the next save of the game: closing the menu and quitting the game
  // save it when one of them changed, so that they are not lost with the session.
  static void mark_changed() { unsaved_changes = true; }
  static bool has_unsaved_changes() { return unsaved_changes; }
  // Saves the game when an option waits for it and saving is allowed now; true when nothing waits
  // any more.
  static bool keep_changes();
  static void discard_changes() { unsaved_changes = false; }

  // The performance switches as the renderer reads them, from the constants' flags.
  static void apply_feature_flags();
  // A performance switch: the flag, then the constants file.
  static void set_feature(bool& flag, bool on);

  ThreeNode* input_group = nullptr;
  ThreeNode* interface_group = nullptr;
  ThreeNode* game_group = nullptr;
  ThreeNode* perf_group = nullptr;
  ThreeNode* adv_group = nullptr;

 private:
  static bool unsaved_changes;
};
