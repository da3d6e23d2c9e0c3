/*
 * Turns a ladder page into entries by splitting twice, first into entries and then into fields,
 * and publishes the result in the shared list.
 */
#include "arena/item_classifica.h"

#include "online/social_utilities.h"
#include "online/wire_protocol.h"

Item_Classifica::Item_Classifica(const std::string& entry) {
  const std::vector<std::string> fields = SocialUtilities::SplitFields(entry, Wire::kLadderFieldSeparator);
  auto number = [&fields](size_t i) {
    return i < fields.size() ? SocialUtilities::ParseInt(fields[i]) : std::nullopt;
  };
  if (const auto v = number(0)) position = *v;
  if (fields.size() > 1) name = fields[1];
  if (const auto v = number(2)) points = *v;
  // A rank sent as 0 or -3 becomes 1.
  if (const auto v = number(3)) rank = *v < 1 ? 1 : *v;
}

std::vector<Item_Classifica> Item_Classifica::GeneraClassifica(const std::string& page) {
  std::vector<Item_Classifica> entries;
  for (const std::string& piece : SocialUtilities::SplitFields(page, Wire::kLadderEntrySeparator))
    entries.emplace_back(piece);
  // Replaces the previous page, and the flag goes up even if nothing differs.
  list = entries;
  list_changed = true;
  return entries;
}
