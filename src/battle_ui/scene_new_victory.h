#pragma once
// The results scene after a won battle, and in a compact form from the map. It plays the results
// in passages: the members' experience counts up with their level-ups, the gold and the dropped
// items count up and appear one by one, and the side quests that advanced fill their bars and show
// their rewards once complete; then every member with unspent level-up points spends them one at a
// time and confirms or redoes the choice. Leaving grants the rewards of the completed side quests
// and returns to a fresh map scene. The battle already applied its gains: the scene only shows
// them. The compact form shows only the members (no gold, items or quest drawing). Game thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math_types.h"
#include "ui/scene_base.h"

namespace RPG {
class BaseItem;
}
namespace platform {
class Texture2D;
}
class Game_Actor;
class Game_Sidequest;
struct Sidequest_Reward;
class Window_Base;
class Window_Command;

namespace KR {

class Scene_NewVictory : public Scene_Base {
 public:
  enum class Passage_Type : int32_t { Start = 0, Counting = 1, ToLevelUp = 2, Choosing = 3, Confirming = 4 };

  // Members the per-member arrays hold.
  static constexpr int32_t kMaxMembers = 8;
  static constexpr int32_t kStatRows = 8;
  // Frames between two revealed items, between two spent points, and before confirm and redo work.
  static constexpr int32_t kItemInterval = 60;
  static constexpr int32_t kChoiceDelay = 10;
  static constexpr int32_t kConfirmDelay = 30;
  // A bar is five segments of 10 progress units; rows are 60 pixels apart from y 48.
  static constexpr int32_t kBarSegments = 5;
  static constexpr int32_t kFullBar = 50;
  static constexpr int32_t kQuestTop = 48;
  static constexpr int32_t kQuestRowHeight = 60;
  static constexpr int32_t kScrollLimit = -240;
  // Sounds: the counting ambience, the stem of the two item sounds (1 or 2 follows), the level-up.
  static constexpr const char* kCountingAmbience = "results_counting";
  static constexpr int32_t kAmbienceVolume = 70;
  static constexpr int32_t kAmbiencePitch = 50;
  static constexpr const char* kItemSoundStem = "results_item";
  static constexpr const char* kLevelUpSound = "results_level_up";
  static constexpr int32_t kSoundVolume = 90;
  // The system picture of the side-quest bars: 22 x 22 cells on a 24-pixel grid from (1, 1);
  // columns 1 to 9 a segment filled 1 to 9 tenths, 10 full, 11 empty; one row per chain level.
  static constexpr const char* kQuestBarPicture = "quest_bars";
  static constexpr int32_t kBarCell = 22;
  static constexpr int32_t kBarGrid = 24;
  static constexpr int32_t kFullColumn = 10;
  static constexpr int32_t kEmptyColumn = 11;
  // Signs of the scene that are not words (every word comes from the vocabulary).
  static constexpr const char* kCountSeparator = " x ";
  static constexpr const char* kRewardEllipsis = "...";
  static constexpr const char* kEquipBonusPrefix = "+";
  static constexpr const char* kEquipBonusSuffix = "";
  // The level-up caption's colour.
  static constexpr platform::Color kTitleColor{64, 255, 64, 255};

  explicit Scene_NewVictory(bool compact);
  ~Scene_NewVictory() override;

  void Setup();
  void Update() override;
  void post_draw() override;
  // Runs when the slide-out ends: a fresh map scene with the music from before the battle.
  void returnScene() override;
  void terminate() override;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  // ---- Passages ----
  void update_passaggi();
  void scorri_passaggi();
  void set_actual_passage(Passage_Type passage);
  Passage_Type get_actual_passage() const { return actual_passage; }
  // A finished passage is held F frames, and the next one waits F frames before its first update.
  void set_passaggio_completato(bool value);
  bool get_passaggio_completato() const { return passaggio_completato; }
  // Skipping: every count four times faster, the quest pause gone; set once.
  void set_go_to_end(bool value);

  // ---- Counting ----
  void update_Exp();
  void update_GoldAndItems();
  void Update_Sidequests();
  // The first threshold of the member's experience table above exp (0 when none); the threshold
  // before it becomes the member's level start.
  int32_t Get_Actual_ExpLimit(int32_t exp, int32_t member);

  // ---- Input and level-up ----
  void gestione_input();
  void gestisci_passaggiLvUp();

  // ---- Leaving ----
  void Esci();
  // Empties the shared results record.
  static void Clear();

  // ---- Drawing (scene_new_victory_draw.cpp) ----
  void drawMembersExperience(Game_Actor& actor, platform::Point p);
  // The experience the member's next level still needs at the count shown (what "Next" reads).
  int32_t shown_to_next(size_t member) const;
  void drawGoldAndItems(platform::Point p);
  void Draw_Sidequests(platform::Point p);
  // Only the first reward; returns the drawn width.
  int32_t draw_rewards(const std::vector<Sidequest_Reward>& rewards, int32_t x, int32_t y, int32_t width);
  void drawLevelUp(platform::Point p);
  void draw_parameters(int32_t x, int32_t y);
  // The level-up help lines: -1 the general help, 0 to 7 each stat's; built on first use.
  static const std::vector<std::string>& help_lines(int32_t entry, int32_t width);
  static void forget_help_texts();
  // The reward line and the width it takes before fitting (tests).
  static std::string reward_text(const Sidequest_Reward& reward);

  bool compact = false;
  std::unique_ptr<Window_Base> main_window;
  std::unique_ptr<Window_Base> gold_window;
  std::unique_ptr<Window_Base> quest_window;
  std::unique_ptr<Window_Command> command_window;
  std::vector<Game_Actor*> members;
  std::array<float, kMaxMembers> shown_exp{};
  std::array<int32_t, kMaxMembers> next_threshold{};
  std::array<int32_t, kMaxMembers> level_start{};
  std::array<int32_t, kMaxMembers> shown_level{};
  std::array<int32_t, kMaxMembers> pending_points{};
  std::array<int32_t, kMaxMembers> pending_at_start{};
  // Pieces per distinct dropped item, in first-drop order, and each one's generated drop text.
  std::vector<std::pair<const RPG::BaseItem*, int32_t>> item_counts;
  std::vector<std::optional<std::string>> drop_names;
  float shown_gold = 0;
  int32_t items_shown = 0;
  int32_t item_timer = 0;
  float exp_speed = 0;
  float gold_speed = 0;
  bool go_to_end = false;
  bool passaggio_completato = false;
  Passage_Type actual_passage = Passage_Type::Counting;
  int32_t advance_delay = 0;
  int32_t resume_delay = 0;
  int32_t step = 1;
  int32_t chosen_stat = 0;
  int32_t current_member = -1;
  Game_Actor* current_actor = nullptr;
  std::vector<Game_Sidequest*> quests;
  std::vector<int32_t> quest_progress;
  std::vector<int32_t> quest_target;
  int32_t quest_index = -1;
  int32_t quest_step = 1;
  int32_t scroll_step = 1;
  int32_t quest_pause = 0;
  int32_t pause_factor = 1;
  bool scrolling = false;
  int32_t scroll_offset = 0;
  platform::Rectangle bar_source{1, 1, kBarCell, kBarCell};
  platform::Rectangle bar_place{1, 1, kBarCell, kBarCell};
  int32_t quest_top = kQuestTop;
  int32_t confirm_delay = kConfirmDelay;
  int32_t input_delay = 0;
  // False from a member's level-up page opening until accept is seen let go: only a press made on
  // the page chooses there.
  bool accept_armed = true;
  bool exp_done = false;
  bool gold_done = false;
  bool quests_done = false;
  bool ambience_on = false;
  bool leaving = false;
  std::array<platform::Color, 4> stat_colors = {platform::Color(255, 64, 64, 255), platform::Color(64, 200, 255, 255),
                                                platform::Color(255, 255, 64, 255), platform::Color(64, 255, 64, 255)};
  // Called with 3 when the scene is left after showing quests: the achievements of the results.
  static inline std::function<void(int32_t)> achievement_check;

 private:
  // Frames per second of the game.
  static int32_t frame_rate();
  void start_ambience();
  void stop_ambience();
  void go_to_confirming();
  int32_t first_member_with_points() const;
  void draw_bar_cell(const platform::Texture2D& sheet, int32_t column, int32_t row, platform::Point at);
};

// Registers the results scene (compact) as the scene of the map's results request.
void register_victory_scene_factory();

}  // namespace KR
