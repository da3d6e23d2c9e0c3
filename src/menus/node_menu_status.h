#pragma once
// The main menu's page of the party's status and tactics: one row per member with its compact
// status block and, beside it, the full description. Confirming a row starts the reorder mode, in
// which up and down move that member through the party order; confirming again ends it. Members
// with an actor id above 4 keep their place.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menus/node_menu_main_menu.h"

class Game_Actor;
namespace RPG {
class Equip;
}

class Node_Menu_Status : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 1;
  // Only the heroes may be moved.
  static constexpr int32_t kLastMovableActor = 4;
  static constexpr const char* kNotAnActorFormat = "status page: party member {0} is not an actor";

  class Node_Status;
  class Node_ReorderHint;

  Node_Menu_Status();
};

// The line under the members that tells how to move one, and, while one moves, how to move it and
// stop: the mode changes what Up and Down do and shows no name on the moving row.
class Node_Menu_Status::Node_ReorderHint : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 48;

  Node_ReorderHint();

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // The two lines it shows now.
  static std::pair<std::string, std::string> lines();
};

class Node_Menu_Status::Node_Status : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 96;

  class Node_Status_Description;

  explicit Node_Status(int32_t id);
  // A row that goes while it is being moved ends the reorder mode.
  ~Node_Status() override;

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // Starts or ends the reorder mode.
  void on_action(ThreeNode& node, int32_t index) override;
  // Move the member one place up or down; true when the move was refused (the command is spent).
  bool tattica_su(ThreeNode& node, int32_t index);
  bool tattica_giu(ThreeNode& node, int32_t index);
  Game_Actor* actor() const;

  int32_t actor_id = 0;

 private:
  // Swaps this row with its neighbour `to` among the page's rows and the party's places.
  void move_to(int32_t from, int32_t to);
};

class Node_Menu_Status::Node_Status::Node_Status_Description : public Node_Menu {
 public:
  static constexpr int32_t kHeight = 384;

  explicit Node_Status_Description(int32_t id);

  int32_t draw_node(ThreeNode& node, std::optional<platform::Point> point) override;
  int32_t get_height() override { return kHeight; }
  // The element indexes of the class listed as affinities with their rank (1 or 2), in order.
  static std::vector<std::pair<int32_t, int32_t>> affinities(const Game_Actor& actor);
  // Where the equipment's heading and rows stand, below the description's top: `worn` pieces
  // under affinities that take `affinity_rows` rows.
  struct EquipmentRows {
    int32_t heading = 0, first = 0, step = 0;
  };
  static EquipmentRows equipment_rows(int32_t worn, int32_t affinity_rows);
  // The class's first slots the description lists.
  static constexpr size_t kEquipSlots = 4;

  int32_t actor_id = 0;
  std::vector<const RPG::Equip*> equips;
  bool equips_cached = false;
};
