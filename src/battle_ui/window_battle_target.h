#pragma once
// The base of the battle's lists of battlers: it keeps the battler under the cursor and can turn
// from the list to two pages about it, its stats and its resistances and weaknesses. An enemy's
// values show one by one as the party defeats more of its kind, always in the same order for that
// kind; the party's own battlers show everything.
#include <array>
#include <cstdint>
#include <memory>

#include "battle/game_battler.h"
#include "ui/window_selectable.h"

namespace RPG {
class Enemy;
}  // namespace RPG

class Window_BattleTarget : public Window_Selectable {
 public:
  // The values of the pages: 0-5 the six stats, 6-12 the seven elements.
  static constexpr int32_t kInfoValues = 13;
  enum Page : int32_t { kListPage = 0, kStatsPage = 1, kResistancesPage = 2 };
  // The game variable that holds how many pages the player may turn to.
  static constexpr int32_t kPageCountVariable = 95;
  // The tags shown beside the level, and their icons.
  static constexpr const char* kFirstTag = Game_Battler::kBossTag;
  static constexpr int32_t kFirstTagIcon = 2001;
  static constexpr const char* kSecondTag = Game_Battler::kEliteTag;
  static constexpr int32_t kSecondTagIcon = 2000;
  // The element icons: this + element index (0 to 6).
  static constexpr int32_t kElementIconBase = 1984;
  static constexpr const char* kLevelLabel = "Lv";
  // Where the tags' pictures start on the stats page, and the key prefix of their written names.
  static constexpr int32_t kFirstTagX = 140;
  static constexpr const char* kTagTextKeyPrefix = "class_tag_";
  static constexpr const char* kLabelSuffix = ":";
  static constexpr const char* kRateSuffix = "%";
  static constexpr const char* kHiddenValue = "?";
  // The box a stat's value ends in; its label keeps clear of the value.
  static constexpr int32_t kStatValueWidth = 75;
  // Where the stats page puts each stat, in the order of `revealed`.
  struct StatPlace {
    int32_t stat;
    int32_t x;
    int32_t y;
  };
  static const std::array<StatPlace, 6> stat_places;

  // The command chosen last in this battle (null before the first): the lists ask whether it aims
  // at one battler.
  static std::shared_ptr<const RPG::Skill> last_chosen_command;
  static bool last_command_targets_one();

  Window_BattleTarget();

  Game_Battler* get_current_battler() const { return current_battler; }
  // A new battler gets its `revealed` values from what the party knows of it.
  void set_current_battler(Game_Battler* b);
  // The party's own battlers, and summons called up by them or by nobody.
  static bool is_known(const Game_Battler* b);
  // How many of an enemy kind the party has defeated.
  static int32_t kill_count(const RPG::Enemy& e);

  void Update() override;
  void cursor_left(bool wrap) override;
  // Turns to the next page while the chosen command aims at one battler.
  void cursor_right(bool wrap) override;
  void Draw() override;

  platform::Color challengeColor() const;
  void draw_mod_Stats();
  void draw_Stat(platform::Vector2 pos, int32_t stat, bool shown);
  void draw_mod_ResWeak();
  void draw_single_ResWeak(platform::Vector2 pos, int32_t element);
  platform::Vector2 generaCorrectPos(int32_t element, platform::Vector2 pos) const;

  Game_Battler* current_battler = nullptr;
  std::array<bool, kInfoValues> revealed{};
  int32_t info_page = kListPage;
  int32_t page_count = 0;
  platform::Vector2 saved_offset;

 protected:
  // The battler at the cursor, for Update.
  virtual Game_Battler* battler_at_cursor() { return nullptr; }
  // The back opacity of the list page (a page shows no back).
  uint8_t list_back_opacity = 200;
};
