#pragma once
// The one Game_Class of every class id, created on first access, and the tables that belong to a
// class id: element kind, maximum class level, tags, and what raising a class level costs.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/ibinarizable.h"

class Game_Class;

class Game_Classes : public IBinarizable {
 public:
  // Element kinds of a class. Pure elements pay with one item kind, mixed elements with another,
  // combined classes with the two pure elements around them or with one mixed element.
  enum CC : int32_t {
    kNone = 0,
    kPure1 = 1,
    kMixed2 = 2,
    kPure3 = 3,
    kMixed4 = 4,
    kPure5 = 5,
    kMixed6 = 6,
    kCombined12 = 12,
    kCombined14 = 14,
    kCombined16 = 16,
  };
  // (item id, amount).
  using Cost = std::pair<int32_t, int32_t>;

  static constexpr int32_t kSlotCount = 50;
  // Levels and classes past these have nothing more to buy.
  static constexpr int32_t kCostLevels = 20;
  static constexpr int32_t kCostClasses = 40;
  static constexpr int32_t kFirstLevelUpItem = 217;

  // Per class level 0..19: the item count for a pure and for a mixed element (third unused).
  static const std::array<std::array<int32_t, 3>, kCostLevels> levelup_amounts;
  // Per class level: the pure tier flag (1, 4, 16), the mixed tier flag (2, 8, 32), and the flag
  // that lets a combined class pay with two half pure costs (1, 4, 16).
  static const std::array<std::array<int32_t, 3>, kCostLevels> levelup_tiers;
  // By class id - 1.
  static const std::array<int32_t, kCostClasses> class_elements;
  static const std::array<int32_t, kSlotCount> class_max_levels;
  static const std::map<int32_t, std::vector<std::string>> class_tags;
  static std::array<int32_t, 4> loaded_values;

  // The maximum class level of a class: entry class_id - 1 of class_max_levels.
  static int32_t max_level_of(int32_t class_id);
  // The cost of raising a class from `level` to the next; nullopt when nothing more can be bought.
  static std::optional<std::vector<Cost>> class_levelup_cost(int32_t class_id, int32_t level);
  static Cost pure_element(int32_t level, int32_t kind);
  static Cost mix_element(int32_t level, int32_t kind);

  Game_Classes();
  ~Game_Classes() override;
  Game_Classes(Game_Classes&&) noexcept;
  Game_Classes& operator=(Game_Classes&&) noexcept;

  // The class of an id, created at class level 1 on first access; null when the database lacks it.
  Game_Class* get_Item(int32_t class_id) {
    if (class_id >= 1 && static_cast<size_t>(class_id) < classes.size()) {
      if (Game_Class* made = classes[static_cast<size_t>(class_id)].get()) return made;
    }
    return make_Item(class_id);
  }
  Game_Class* operator[](int32_t class_id) { return get_Item(class_id); }

  // Slot count, then per slot a presence flag and the class record.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<std::unique_ptr<Game_Class>> classes;

 private:
  // get_Item for an id out of the table (throws) or a class not made yet.
  Game_Class* make_Item(int32_t class_id);
};
