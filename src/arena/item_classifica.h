#pragma once
// One entry of a ladder page as the ladder service sends it: "<position>,<name>,<points>[,<rank>]",
// and the page of entries joined by ';'. The page the ladder scene shows is held here, with a flag
// that tells the scene a new page has arrived. The list and the flag are game-thread state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Item_Classifica {
 public:
  Item_Classifica() = default;
  // An entry text; fields that are missing or do not parse leave their defaults.
  explicit Item_Classifica(const std::string& entry);

  // A page text parsed entry by entry, in order, into the shown list; sets list_changed.
  static std::vector<Item_Classifica> GeneraClassifica(const std::string& page);

  // Counts from 1.
  int32_t position = 0;
  std::string name;
  int32_t points = 0;
  // 1 or more.
  int32_t rank = 1;

  bool operator==(const Item_Classifica&) const = default;

  // The page shown by the ladder scene, and whether it changed since the scene last looked.
  static inline std::vector<Item_Classifica> list;
  static inline bool list_changed = false;
};
