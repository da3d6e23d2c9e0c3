#pragma once
// The shared base of the item-like records (items, skills, weapons, armours, perks). A subclass
// reads and writes everything of its base first, then its own fields.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "util/ibinarizable.h"

namespace RPG {

class BaseItem : public IBinarizable {
 public:
  BaseItem() = default;
  BaseItem(std::string name_, int32_t icon_index_)
      : base_name(name_), name(std::move(name_)), icon_index(icon_index_) {}

  // The untranslated and displayed names together; a plain type text when base_name is empty.
  virtual std::string ToString() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Names longer than this get a short name for narrow item lists.
  static constexpr int32_t kShortNameThreshold = 20;
  static constexpr int32_t kShortNameLength = 16;

  int32_t id = 0;  // arrays are indexed by id - 1
  std::string base_name;  // untranslated; localisation never changes it
  std::string name;       // displayed; replaced by localisation
  int32_t icon_index = 0;
  std::string description;
  std::string text_b;  // kept and written back; the inventory's category key (category())
  int32_t int_a = 0;   // kept and written back
  int32_t priority = 0;  // item lists sort by ascending priority
  // When not 0 the shop sells for this number of copies of the shop-token item instead of gold.
  int32_t special_price = 0;
  std::string text_c;  // kept and written back

  // The inventory category the record is listed under: a key of the item dictionary's categories.
  const std::string& category() const { return text_b; }

  // Not stored: `name` cut short when it has more than 20 characters (UTF-16 units).
  std::optional<std::string> short_name;
};

}  // namespace RPG
