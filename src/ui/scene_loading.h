#pragma once
// The start-up scene that loads the whole game database once per process. A worker thread reads
// every database array in a fixed order and post-processes what needs it, then raises a completion
// flag; meanwhile the game thread loads the system record and the intro keeps playing. When the
// database is ready and a load is requested, the scene hands over to the save code, which chooses
// the save, loads it or starts a new game and moves on to the map.
#include <atomic>
#include <string>

#include "ui/scene_startup_base.h"

namespace Common {
class LocalDictionary;
}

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
  // The community translation's files in the save storage: "<folder>/<language>/<file>".
  static constexpr const char* kBetaFolder = "translations";
  static constexpr const char* kBetaItemsFile = "items.dict";
  static constexpr const char* kBetaVocabularyFile = "vocabulary.dict";
  static constexpr const char* kBetaTextsFile = "texts.dict";
  static constexpr const char* kBetaItemTextsFile = "item_texts.dict";
  static constexpr const char* kBetaQuestsFile = "quests.dict";
  static constexpr const char* kBetaHelpFile = "help.dict";
  // A download goes here first and replaces the file once its digest matched.
  static constexpr const char* kBetaPartSuffix = ".part";
  // Bounds on what a listing of the translations may make the game fetch.
  static constexpr size_t kBetaMaxFiles = 64;
  static constexpr size_t kBetaMaxName = 96;
  // How long one blob call is waited for (a download twice as long).
  static constexpr int32_t kBetaWaitMs = 20000;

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
  static void ReadHelpPages(const Common::LocalDictionary& help);
  static void CollectEnemyTags();
  static void ReadBattleGraphics();

  // The community translation's beta language (string variable 1011): the save code calls this
  // after a load; a worker fetches the language's files that are new or changed, and the game
  // thread applies them over the loaded names and texts. Nothing happens without a beta language.
  static void setupBetaLanguage();
  static void setupBetaLanguageInternal();
  static void ApplyBetaLanguage(const std::string& code);
  static std::string BetaFilePath(const std::string& code, const char* file);
  // A blob of the translations container that belongs to the language and is safe to store.
  static bool IsBetaBlob(const std::string& name, const std::string& code);
  // Waits for a running fetch (shutdown, tests).
  static void JoinBetaLanguage();

 private:
  static void Simple_Monothreaded_Start();

  bool started = false;
  static std::atomic<bool> loading_complete_;
};
