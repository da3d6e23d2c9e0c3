#pragma once
// The arena hub: a node-tree scene opened by the map's arena request. Its pages set up the party
// that fights online (skills, perks, auto-battle rules, battle background), keep six saved party
// configurations (save, load, rename, publish, delete, test battle), show the arena rank with the
// earned points counted into it, and list the battle diary.
//
// Threads: the two ladder requests (rank data with the diary, adding the earned points) answer on
// worker threads. Their replies are handed to the game thread's queue, and a reply is applied only
// while the scene lives and its request is still the latest of its kind.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arena/fought_battle.h"
#include "arena/online_battle_back.h"
#include "menus/scene_new_interface.h"

namespace RPG {
class Perk;
}
namespace platform {
class Texture2D;
}
class SingleBattleConfiguration;

class Scene_AdvancedBattle : public Scene_NewInterface {
 public:
  // The value of a configuration slot's rows: the slot, looked up when drawn, since an action may
  // replace or delete the configuration before the page is rebuilt.
  struct ConfigSlotRef {
    int32_t slot = -1;
  };
  // Switch that leaves the skill page out of the hub.
  static constexpr int32_t kNoSkillPageSwitch = 224;
  // The chosen arena battle background (a map id).
  static constexpr int32_t kBattlebackVariable = 234;
  static constexpr int32_t kConfigurationSlots = 6;
  // Rank panel.
  static constexpr int32_t kPanelWidth = 209;
  static constexpr int32_t kPanelHeight = 168;
  static constexpr int32_t kRankIconRightX = 185;
  static constexpr int32_t kPanelLoopVolume = 30, kPanelLoopPitch = 0;
  static constexpr int32_t kRankUpVolume = 90, kRankUpPitch = 100;
  static constexpr const char* kCountingLoopSound = "arena_points_loop";
  static constexpr const char* kRankUpSound = "arena_rank_up";
  static constexpr const char* kLabelPattern = "{0}: {1}";
  static constexpr const char* kNoPointsPlaceholder = "-";
  static constexpr const char* kWaitingText = "...";
  static constexpr const char* kEmptyDiaryPrefix = "- ";
  // Configurations.
  static constexpr const char* kChosenPrefix = "> ";
  static constexpr const char* kChosenSuffix = " <";
  static constexpr const char* kBattlebackSheet = "battlebacks";
  static constexpr const char* kConfirmSound = "arena_confirm";
  static constexpr const char* kLoadedSound = "arena_loaded";
  static constexpr int32_t kPublishedIcon = 102;
  static constexpr int32_t kRenameWidth = 384;
  static constexpr int32_t kSlotRowHeight = 64;
  static constexpr int32_t kDetailsHeight = 240;
  static constexpr int32_t kPerkColumnHeight = 204;
  // Perk candidates: ids below rank + this are listed.
  static constexpr int32_t kPerkIdMargin = 3;

  // The two ladder requests.
  enum RequestKind : int32_t { kRankRequest = 0, kPointsRequest = 1 };

  Scene_AdvancedBattle();
  ~Scene_AdvancedBattle() override;

  void PopulateThreeStructure() override;
  // Stops the counting loop, then slides out.
  void Esci() override;

  // Registers the scene for the map's arena request.
  static void RegisterScene();

  // ---- Rank page and diary ----
  void on_populate_battleDiary(ThreeNode& node);
  void on_populate_rpo(ThreeNode& node);
  int32_t h_drawRPO(ThreeNode& node, std::optional<platform::Point> at);
  std::array<int32_t, 2> generaDatiGauge() const;
  void showUnlockedPerkOnRankJump(int32_t rank);
  void checkRPO();
  void check_rpo_completed(bool ok);
  void updateRPO(ThreeNode& node, int32_t index);
  void updateRPO_completed(bool ok);
  // A new request of the kind: it alone is current from now on. The callback may be called on any
  // thread; it queues the reply for the game thread, where it is applied if the scene lives and the
  // request is still current.
  std::function<void(const std::string&)> begin_request(RequestKind kind);
  // The replies, applied on the game thread.
  void on_rank_reply(const std::string& reply);
  void on_points_reply(const std::string& reply);

  // ---- Set-up pages and configurations ----
  void MainSkillConfig();
  void MainAutoConfig();
  void MainBattlebackConfig();
  void MainConfigManage();
  void on_populate_battleback(ThreeNode& node);
  void on_populate_configManage(ThreeNode& node);
  void setBackGround(ThreeNode& node, int32_t index);
  void saveAutoConfig(ThreeNode& node, int32_t index);
  void loadConfig(ThreeNode& node, int32_t index);
  void renameConfig(ThreeNode& node, int32_t index);
  void overrideDifArena(ThreeNode& node, int32_t index);
  void disableOverrideDifArena(ThreeNode& node, int32_t index);
  void removeAutoConfig(ThreeNode& node, int32_t index);
  void testBattleConfig(ThreeNode& node, int32_t index);
  void gestisciDelete(int32_t choice);
  // The answer to the test-battle question for a slot.
  void startTestBattle(int32_t slot, int32_t choice);
  // The new name of a slot (the rename entry's accept): false when it is empty.
  bool applyRename(int32_t slot, const std::optional<std::string>& text);
  int32_t h_drawNodeName48height(ThreeNode& node, std::optional<platform::Point> at);
  int32_t h_drawAutoConfigDetails(ThreeNode& node, std::optional<platform::Point> at);
  int32_t h_drawPicture(ThreeNode& node, std::optional<platform::Point> at);
  int32_t DrawActorConfigColumns(platform::Point at, const SingleBattleConfiguration& config);
  // The configuration slot an action row stands under.
  static int32_t SlotOf(const ThreeNode& action);

  // ---- Perks ----
  void MainPerksListNodes();
  void populatePerksNode(ThreeNode& node);
  void on_populate_perk_node(ThreeNode& slot_row);
  void BattleConfig_AddPerkSlot(const RPG::Perk* perk);
  std::vector<const RPG::Perk*> createCategoryListPerks(int32_t category) const;
  void repopulatePerkDescription(const RPG::Perk* perk, ThreeNode& slot_row);
  void reposPerkDesc(ThreeNode& slot_row);
  void equipPerk(ThreeNode& row, int32_t index);
  void disequipPerk(ThreeNode& slot_row, int32_t index);
  void changeCursorPosAndEnableSwappingNodes(bool after_equip);
  // The perk a row holds, or null.
  static const RPG::Perk* PerkOf(const ThreeNode* row);
  // The perk-point cost of the perk a row holds; 0 when it holds none.
  static int32_t FreedBy(const ThreeNode* row);

  // Page nodes (set when the pages are built).
  ThreeNode* rpo_node = nullptr;
  ThreeNode* diary_node = nullptr;
  ThreeNode* perks_page_node = nullptr;
  ThreeNode* battleback_page_node = nullptr;
  ThreeNode* config_page_node = nullptr;

  std::vector<FoughtBattle> fought_battles;
  std::string rank_message;
  std::array<int32_t, 2> gauge_bounds{};
  bool rank_data_loaded = false;
  int32_t points_before = 0;
  int32_t shown_points = 0;
  int32_t points_left = 0;
  int32_t start_rank = -1;
  bool animation_pending = true;
  bool animating = false;
  bool rank_jumped = false;
  bool jump_handled = false;
  bool loop_sound_pending = false;
  bool top_reached = false;

  std::shared_ptr<platform::Texture2D> battleback_sheet;
  std::optional<OnlineBattleBack> shown_battleback;
  int32_t pending_delete_slot = -1;
  std::vector<std::vector<int32_t>> perk_categories;

 private:
  // The ladder request with the operation; the reply goes to `done`.
  static void SendLadderRequest(std::string_view op, std::function<void(const std::string&)> done);
  // The rank panel's pieces.
  void draw_label_line(int32_t x, int32_t y, const std::string& label, const std::string& value);
  void draw_rank_icons(int32_t icon, int32_t x, int32_t y);
  void draw_rank_message(int32_t x, int32_t y);
  void draw_gauge(int32_t x, int32_t y, int32_t maximum, int32_t value);
  void draw_counting(int32_t x, int32_t y);
  void start_loop_sound() const;
  static std::string RankText(int32_t entry);

  // Requests: the serial of the current one of each kind.
  std::array<int32_t, 2> request_serials_{};
  // The skill and auto-battle pages, rebuilt when a configuration is loaded.
  ThreeNode* skill_page_node_ = nullptr;
  ThreeNode* auto_page_node_ = nullptr;
  // The perk slot of the last equip, for the cursor move after the rebuild.
  int32_t edited_perk_slot_ = -1;
  // Alive while the scene is; queued replies hold a weak copy.
  std::shared_ptr<int32_t> alive_ = std::make_shared<int32_t>(0);
};
