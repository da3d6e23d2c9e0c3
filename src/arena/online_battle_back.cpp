#include "arena/online_battle_back.h"

#include <algorithm>
#include <charconv>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/usable_item.h"
#include "state/game_party.h"
#include "util/local_dictionary.h"

namespace online_battle_back {

// The preview cell of a background without texts.
constexpr const char* kDefaultCell = "0,0";

// A decimal integer, blanks around it allowed; anything else gives 0.
int32_t ParseOrZero(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return 0;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The entry's columns: the item texts' entry of the id, else that of the default background, else
// the built-in texts. `id` becomes the background whose texts were taken.
std::vector<std::string> Columns(int32_t& id) {
  const Common::LocalDictionary* texts = Globals::item_dictionary.get();
  if (texts) {
    for (const int32_t candidate : {id, OnlineBattleBack::kDefaultId}) {
      auto found = texts->find(OnlineBattleBack::entry_name(candidate));
      if (found == texts->end()) continue;
      id = candidate;
      return found->second;
    }
  }
  id = OnlineBattleBack::kDefaultId;
  std::vector<std::string> built_in = Vocab::online_battleback_default;
  built_in.resize(2);
  built_in.emplace_back(kDefaultCell);
  return built_in;
}

}  // namespace online_battle_back

std::string OnlineBattleBack::entry_name(int32_t map_id) {
  std::string name = kEntryPattern;
  return name.replace(name.find("{0}"), 3, std::to_string(map_id));
}

OnlineBattleBack::OnlineBattleBack(int32_t map_id) {
  id = map_id == kReplacedId ? kReplacementId : map_id;
  // The game's tables always hold three columns; a shorter entry reads the missing ones as empty.
  std::vector<std::string> columns = online_battle_back::Columns(id);
  columns.resize(std::max<size_t>(columns.size(), 3));
  name = columns[0];
  description = columns[1];
  const std::string_view cell = columns[2];
  const size_t comma = cell.find(',');
  cell_x = online_battle_back::ParseOrZero(cell.substr(0, comma));
  if (comma != std::string_view::npos) {
    const std::string_view rest = cell.substr(comma + 1);
    cell_y = online_battle_back::ParseOrZero(rest.substr(0, rest.find(',')));
  }
}

std::vector<OnlineBattleBack> OnlineBattleBack::get_unlockedBattleBacks() {
  std::vector<OnlineBattleBack> unlocked{OnlineBattleBack(kDefaultId)};
  if (!Globals::game_party) return unlocked;
  std::vector<const RPG::BaseItem*> items = Globals::game_party->get_items();
  std::stable_sort(items.begin(), items.end(),
                   [](const RPG::BaseItem* a, const RPG::BaseItem* b) { return a->priority > b->priority; });
  for (const RPG::BaseItem* owned : items) {
    const auto* item = dynamic_cast<const RPG::Item*>(owned);
    if (!item || item->battleback_id < kFirstUnlockable || item->battleback_id > kLastUnlockable) continue;
    unlocked.emplace_back(item->battleback_id);
  }
  return unlocked;
}
