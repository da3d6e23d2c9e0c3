#pragma once
// The main menu's page of developer tools, shown in developer mode: developer mode itself, the
// game-server endpoint, random encounters, instant victory, the party's level, a test event, the
// content-update channel, the control centre, the benchmark, battle-recording replays and
// emulations, test exceptions on four threads and the gameplay-recording tools. Its texts are the
// developer's own and are not translated.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Debug : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 7;
  static constexpr int32_t kTestCommonEvent = 161;
  static constexpr int32_t kRecordedGameplaySwitch = 1023;
  static constexpr const char* kChannelNames[] = {"Release", "Beta", "Development"};
  static constexpr const char* kReplayPrefix = "Replay ";
  static constexpr const char* kEmulatePrefix = "Emulate ";
  static constexpr const char* kRecordingTask = "developer recording";
  static constexpr const char* kReplayTask = "developer battle replay";
  // What an emulation from the page ends in, after the file's name.
  static constexpr const char* kEmulatedWon = "emulated, won";
  static constexpr const char* kEmulatedLost = "emulated, lost";
  static constexpr const char* kEmulatedUndecided = "emulated, undecided";
  // The test exceptions' entries, and the word after their text.
  static constexpr const char* kTimerException = "On a timer";
  static constexpr const char* kTaskException = "In a task";
  static constexpr const char* kContinuedException = "In a task with a continuation";
  static constexpr const char* kGameThreadException = "On the game thread";
  // The task's wait before it throws, in steps of a second (tests shorten the step).
  static constexpr int32_t kTaskWaitSteps = 10;
  static std::atomic<int32_t> task_wait_step_ms;

  Node_Menu_Debug();

  ThreeNode* base_emulator_node() const { return base_emulator_node_; }
  void set_base_emulator_node(ThreeNode* node) { base_emulator_node_ = node; }
  ThreeNode* recording_node() const { return recording_node_; }

  void populate_battle_emulator(ThreeNode& node);
  void PopRecordingNode(ThreeNode& node);
  void clear_battle_replays(ThreeNode& node, int32_t index);
  static void throwTimerException(ThreeNode& node, int32_t index);
  static void throwTaskException(ThreeNode& node, int32_t index);
  static void throwTaskContinuatedException(ThreeNode& node, int32_t index);
  static void throwUiThreadException(ThreeNode& node, int32_t index);
  static void GeneraTestAnalitics() {}

  // One party-level step: +1 raises every actor a level (up to the cap), -1 lowers every actor
  // above level 1 by one and takes back a point; experience then fits the level.
  static void step_party_level(float delta);
  // The recordings of battles in the save storage.
  static std::vector<std::string> battle_recording_files();
  // Reads a recording and prepares its ranked battle, which the battle scene plays again from the
  // recorded decisions: the menu leaves, and the map starts the battle once the introduction has
  // been read. False when the file cannot be read.
  static bool replay_recording(const std::string& file);
  // Reads a recording and emulates it at once with the arena's emulator; the result code of the
  // emulation (-1 when the file cannot be read).
  static int32_t emulate_recording(const std::string& file);
  // The line the page shows for an emulation's result.
  static std::string emulation_text(const std::string& file, int32_t result);
  // Waits for the test threads still running (at shutdown).
  static void JoinTestThreads();

 private:
  ThreeNode* base_emulator_node_ = nullptr;
  ThreeNode* recording_node_ = nullptr;
};
