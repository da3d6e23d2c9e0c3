#pragma once
// What a side-quest level asks for (objectives) and what it grants (rewards).
#include <cstdint>
#include <string>

class Sidequest_Objective {
 public:
  enum class Objective_Type : int32_t {
    // Kill enemies carrying a tag: id is the index in Globals::enemy_tags.
    KillTagged = 0,
    // Kill an enemy of the database by its id.
    KillEnemy = 1,
    OwnItem = 2,
    OwnWeapon = 3,
    OwnArmor = 4,
    // Visit a map by its id.
    VisitMap = 5,
  };

  // Display formats, filled with the amount and the (pluralised) name.
  static constexpr const char* kKillFormat = "Defeat {0} {1}";
  static constexpr const char* kOwnFormat = "Collect {0} {1}";
  static constexpr const char* kVisitFormat = "Visit {1}";
  // The key of a tag's display name in the data texts is this prefix and the tag.
  static constexpr const char* kTagTextPrefix = "tag_";
  // Shown for a name the definition text did not recognise.
  static constexpr const char* kUnknownName = "???";

  Sidequest_Objective(Objective_Type type_, int32_t id_, int32_t amount_) : type(type_), id(id_), amount(amount_) {}

  // The progress: the kills, the owned count, or 1 for a visited map. 0 for an unknown id or
  // type, and for an id beyond its table.
  int32_t get_done() const;
  // The objective's display text; empty for an unknown type.
  std::string ToString() const;

  Objective_Type type;
  int32_t id;
  int32_t amount;
};

struct Sidequest_Reward {
  enum class RewardType : int32_t { Gold = 0, Item = 1, Weapon = 2, Armor = 3 };

  static constexpr int32_t kGoldIcon = 609;

  Sidequest_Reward(RewardType type_, int32_t id_, int32_t icon_, int32_t amount_)
      : type(type_), amount(amount_), id(id_), icon(icon_) {}

  RewardType type;
  int32_t amount;
  // The database id; 0 for gold.
  int32_t id;
  // The icon shown with the reward.
  int32_t icon;
};
