#pragma once
// The class change: a node-tree scene called over the map. The first column lists the party; under
// a member, the classes of its hero (locked ones as placeholders); under an unlocked class, its
// page: hp and mp in that class, tags and weaknesses, the entry that equips it (or the current
// class's costumes), the level-up paid with crystals, and the skills the next levels teach. It
// keeps nothing of its own: every row is built from the world state and rebuilt after a change.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menus/scene_new_interface.h"

class Game_Actor;
class Game_Class;

class Scene_NewClass : public Scene_NewInterface {
 public:
  // A costume row's value: the costume id as text and the costume item's id (0: the class's own).
  using CostumeValue = std::pair<std::string, int32_t>;

  // The music effect of a class level-up.
  static constexpr const char* kLevelUpMusic = "class_level_up";
  static constexpr int32_t kSpacerHeight = 12;
  // Ten classes to a hero; the eighth of each hero is never offered here.
  static constexpr int32_t kClassesPerHero = 10;
  static constexpr int32_t kHiddenClassPosition = 8;
  static constexpr int32_t kLastHero = 4;
  // Costume ids end in the class id; ids past this in their last two digits are shared by the
  // classes of the same position of every hero.
  static constexpr int32_t kCostumeModulo = 100;
  static constexpr int32_t kSharedCostumeFrom = 40;
  // A locked costume item with this id has no name to show yet.
  static constexpr int32_t kUnknownCostumeItem = 999;
  static constexpr int32_t kNextSkillsShown = 3;
  static constexpr int32_t kLockedIcon = 30;

  Scene_NewClass();

  void PopulateThreeStructure() override;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  // Saves the options and the game (with its safe copy) once the scene has gone.
  void terminate() override;

  // The class rows of a member, under `current`.
  void populateActorClassThreeStructure(ThreeNode& member);
  // The page of an unlocked class, under `current` (the class row).
  void populate_class(ThreeNode& class_row);
  // The costume rows of the equipped class, under `current`.
  void populateClassCostumes(const Game_Class& cls);

  void equipActorClass(ThreeNode& node, int32_t index);
  void changeCostume(ThreeNode& node, int32_t index);
  void levelupClass(ThreeNode& node, int32_t index);

  int32_t h_drawActorStatus(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawClassHpMp(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawClassStatusChange(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawClassCristal(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawCostume(ThreeNode& node, std::optional<platform::Point> point);
  int32_t h_drawLockedCostume(ThreeNode& node, std::optional<platform::Point> point);

  // The change of the eight stats from leaving the passive states `old_states` for `new_states`
  // (one list of state ids per passive skill).
  static std::vector<int32_t> generaArrayPassiveInc(const std::vector<std::vector<int32_t>>& old_states,
                                                    const std::vector<std::vector<int32_t>>& new_states);
  // The plus-state lists of the passive skills slotted in a class that act on their user or on all
  // allies all the time.
  static std::vector<std::vector<int32_t>> passive_states(const Game_Class& cls);
  // The eight stats the actor would have in the class, passive states included. The actor is left
  // as it was.
  static std::vector<int32_t> preview_stats(Game_Actor& actor, int32_t class_id);
  // The actor who owns a class (ten classes to a hero).
  static Game_Actor* owner_of(const Game_Class& cls);

  // Registers the scene for the map's class-change request.
  static void RegisterScene();

 private:
  // An empty row the cursor skips.
  void add_spacer();
  // The member row a node hangs under (the row in the first column).
  ThreeNode* member_row_of(ThreeNode& node) const;
};

// Puts an actor into another class for as long as it lives (maxima, hp and mp from that class's
// fractions), then back exactly as it was. An actor at 0 hp stays at 0 and a living one keeps at
// least 1, so a preview never revives or fells anyone.
class ClassPreview {
 public:
  ClassPreview(Game_Actor& actor, int32_t class_id);
  ~ClassPreview();
  ClassPreview(const ClassPreview&) = delete;
  ClassPreview& operator=(const ClassPreview&) = delete;

 private:
  Game_Actor& actor_;
  int32_t class_id_, hp_, mp_, max_hp_, max_mp_;
};
