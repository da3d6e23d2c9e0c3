#include "arena/opponent_records.h"

#include <charconv>
#include <algorithm>
#include <exception>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "arena/public_data.h"
#include "online/net_public_data.h"
#include "battle/game_perks.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/memory_stream.h"

namespace OpponentRecords {

std::map<std::string, std::shared_ptr<PublicData>>& downloaded() {
  static std::map<std::string, std::shared_ptr<PublicData>> records;
  return records;
}

std::mutex& lock() {
  static std::mutex guard;
  return guard;
}

std::shared_ptr<PublicData> find(const std::string& key) {
  {
    std::lock_guard<std::mutex> guard(lock());
    auto& cache = downloaded();
    if (auto it = cache.find(key); it != cache.end() && it->second) return it->second;
  }
  if (!Globals::net_public_data) return nullptr;
  const std::vector<uint8_t>& block = Globals::net_public_data->saved_block();
  if (block.empty()) return nullptr;
  // The save's block: the player's record, a reserved 0, the friend count and the friends' named
  // records. It was checked when the save was read; a record that does not read is refused here.
  try {
    Common::MemoryStream stream(block);
    Common::BinaryReader reader(stream);
    auto own = std::make_shared<PublicData>();
    own->binary_read(reader);
    if (own->read_error) return nullptr;
    reader.ReadInt32();
    const int32_t friends = reader.ReadCount(1);
    for (int32_t i = 0; i < friends; ++i) {
      const std::string name = reader.ReadString();
      auto record = std::make_shared<PublicData>();
      record->binary_read(reader);
      if (record->read_error) break;
      if (name == key) return record;
    }
    return own;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<PublicData> from_configuration(const std::string& index_text) {
  int32_t index = -1;
  const char* end = index_text.data() + index_text.size();
  const auto [rest, error] = std::from_chars(index_text.data(), end, index);
  if (error != std::errc() || rest != end || index < 0) return nullptr;
  if (!Globals::game_battle_configurations || !Globals::game_party) return nullptr;
  const auto& slots = Globals::game_battle_configurations->configurations;
  if (size_t(index) >= slots.size() || !slots[size_t(index)]) return nullptr;
  // The party as the configuration publishes it: the own record with the configuration applied.
  auto record = std::make_shared<PublicData>(Net_PublicData::generate_public_data_from_local_state());
  Net_PublicData::ApplyBattleConfigOnPublicData(*slots[size_t(index)], *record);
  return record;
}

// The variable that holds the chosen arena background's map id.
constexpr int32_t kBattlebackVariable = 234;

std::shared_ptr<PublicData> own_party_record() {
  auto record = std::make_shared<PublicData>();
  if (!Globals::game_party || !Globals::game_actors) return record;
  for (int32_t id = 1; id <= PublicData::kActorCount; ++id) {
    // A game without that hero publishes an empty actor in its place.
    const Game_Actor* actor = nullptr;
    try {
      actor = Globals::game_actors->get_Item(id);
    } catch (const std::exception&) {
    }
    if (actor)
      record->actors.emplace_back(*actor);
    else
      record->actors.emplace_back();
  }
  // The members in the party's order, then the heroes of the default order that are not members.
  std::vector<int32_t> order;
  for (int32_t id : Globals::game_party->actors)
    if (std::find(PublicData::kDefaultOrder.begin(), PublicData::kDefaultOrder.end(), id) !=
            PublicData::kDefaultOrder.end() &&
        std::find(order.begin(), order.end(), id) == order.end())
      order.push_back(id);
  for (int32_t id : PublicData::kDefaultOrder)
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  record->party_order = order;
  record->equipped_perks = Globals::game_party->get_perks().equipped_perks;
  if (Globals::game_variables) record->battleback_id = Globals::game_variables->get_Item(kBattlebackVariable);
  return record;
}

}  // namespace OpponentRecords
