#pragma once
// The start-up scene that loads the whole game database once per process. A worker thread reads
// every database array in a fixed order and post-processes what needs it, then raises a completion
// flag; meanwhile the game thread loads the system record and the intro keeps playing. When the
// database is ready and a load is requested, the scene hands over to the save code, which chooses
// the save, loads it or starts a new game and moves on to the map.
#include <atomic>
#include <string>

#include "ui/scene_startup_base.h"

class Scene_Loading : public Scene_StartupBase {
 public:
  // The request of Game_Temp that asks for the save to be loaded (set by a restart and at start).
  static constexpr const char* kLoadRequest = "load";
  // Database file names; the localised ones live in the vocabulary's data folder.
  static constexpr const char* kCommonFolder = "data";
  static constexpr const char* kSystemFile = "System";
  static constexpr const char* kPassagesFile = "Passages";
  static constexpr const char* kActorsFile = "Actors";
  static constexpr const char* kArmorsFile = "Armors";
  static constexpr const char* kClassesFile = "Classes";
  static constexpr const char* kEnemiesFile = "Enemies";
  static constexpr const char* kItemsFile = "Items";
  static constexpr const char* kSkillsFile = "Skills";
  static constexpr const char* kPerksFile = "Perks";
  static constexpr const char* kParticlesFile = "Particles";
  static constexpr const char* kParticleGeneratorsFile = "ParticleGenerators";
  static constexpr const char* kBattleClipsFile = "BattleClips";
  static constexpr const char* kAnimationEventsFile = "AnimationEvents";
  static constexpr const char* kWeaponsFile = "Weapons";
  static constexpr const char* kTroopsFile = "Troops";
  static constexpr const char* kAnimationsFile = "Animations";
  static constexpr const char* kCommonEventsFile = "CommonEvents";
  static constexpr const char* kAreasFile = "Areas";
  static constexpr const char* kStatesFile = "States";
  static constexpr const char* kSecretsFile = "Secrets";
  static constexpr const char* kMapInfosFile = "MapInfos";
  static constexpr const char* kBattleGraphicsFile = "BattleGraphics";
  // The map the random encounters are fought on.
  static constexpr int32_t kEncounterMapId = 18;
  static constexpr const char* kHelpSeparator = "\n";
  static constexpr const char* kSidequestsName = "sidequests";

  // Set from loading_complete on the game thread: the database may be read.
  static bool database_ready;

  Scene_Loading();
  ~Scene_Loading() override;

  void start() override;
  void Update() override;
  void terminate() override;

  // Raised by the worker as its last step, after every other result is stored.
  static bool get_loading_complete() { return loading_complete_.load(std::memory_order_acquire); }
  void update_loading_status();
  void start_load_database();
  // Creates every game-state object afresh, in a fixed order.
  static void create_game_objects();
  // Waits for a running load and forgets the loaded state flags (restart, tests).
  static void Reset();

  // The worker's body, in order; public so it can be run and measured on its own.
  static void load_database_thread();
  static void XNAPostProcessItems();
  static void XNAParseAreasNames();
  static void ReadHelpPages();
  static void CollectEnemyTags();
  static void ReadBattleGraphics();

 private:
  static void Simple_Monothreaded_Start();

  bool started = false;
  static std::atomic<bool> loading_complete_;
};
