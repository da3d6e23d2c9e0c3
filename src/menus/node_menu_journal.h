#pragma once
// The main menu's journal: the play time, the main quests with their steps, the side quests with
// their ratings and objectives, the achievements, the secrets found and the completion of the game.
// Everything is read from the world when the page is built; quest titles and steps are texts of the
// quest dictionary.
#include <cstdint>
#include <optional>
#include <string>

#include "menus/node_menu_main_menu.h"
#include "state/quest_log.h"

class Game_Sidequest;
class Node_Achievement;

class Node_Menu_Journal : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 5;
  // The play time: the label and the time; fields joined by the separator.
  static constexpr const char* kPlaytimePattern = "{0} {1}";
  static constexpr const char* kTimeSeparator = ":";
  // A quest whose key is not in the quest dictionary.
  static constexpr const char* kMissingQuestText = "???";
  static constexpr const char* kPercentText = "%";
  static constexpr const char* kObjectivePattern = "{0}/{1}";
  // The quest icon sheet of the system pictures: 24 x 24 cells; progress marks by tenth in the
  // first columns, stars from x 216, the first level's empty star at (240, 0).
  static constexpr const char* kQuestIconSheet = "quest_icons";
  static constexpr int32_t kQuestCell = 24;
  static constexpr int32_t kQuestColumnWidth = 256;
  static constexpr int32_t kQuestColumnHeight = 408;
  static constexpr int32_t kSidequestColumnHeight = 204;
  static constexpr int32_t kDetailHeight = 32;
  static constexpr int32_t kObjectiveHeight = 84;
  static constexpr int32_t kBarColour = 20;
  static constexpr int32_t kCompletionColour = 28;

  // One row per main quest; selecting it adds the quest's steps, newest first.
  class Node_LogEntry : public Node_Menu {
   public:
    explicit Node_LogEntry(const Quest_Log& log);

    int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
    void addQuestLogSteps(ThreeNode& node, int32_t index);

    Quest_Log quest;
    std::string prefix;
  };

  Node_Menu_Journal();

  // "ss", "mm:ss" or "h:mm:ss".
  static std::string GetPlaytime(int32_t seconds);

  void QuestLog_MainQuests();
  void QuestLog_Sidequests();
  void QuestLog_Secrets();
  void QuestLog_Completion();

  // The value of a side-quest row: its place in the list and the quest.
  struct SidequestRef {
    int32_t index = 0;
    const Game_Sidequest* quest = nullptr;
  };
  static int32_t h_drawSidequest(ThreeNode& node, std::optional<platform::Point> point);
  static int32_t h_drawSidequest_Detail(ThreeNode& node, std::optional<platform::Point> point);
  // The quest's completion from the party's list; 0 outside it.
  static float completion_of(int32_t index);
  // Progress shown for objective `k` of the quest: kill counters run along the chain, so the
  // amounts asked by earlier levels are taken off; capped at the amount.
  static int32_t objective_progress(const Game_Sidequest& quest, size_t k);
  // The title of a side quest: its quest-dictionary text, else its key.
  static std::string sidequest_title(const Game_Sidequest& quest);

  void sync_achi(ThreeNode& node, int32_t index);
  void reset_local_achi(ThreeNode& node, int32_t index);

  Node_Achievement* achievement_node = nullptr;
};
