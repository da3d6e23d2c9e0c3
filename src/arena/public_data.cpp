#include "arena/public_data.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <string>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "data/class.h"
#include "data/perk.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_class_slot.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/stream.h"

namespace public_record {

constexpr size_t kIntBytes = sizeof(int32_t);
constexpr size_t kActionBytes = 10 * kIntBytes;
// A message is at least an empty text (its one-byte length) and four integers.
constexpr size_t kMessageBytes = 1 + 4 * kIntBytes;

// The value of the first pair with the key; 0 when none has it.
int32_t FirstValue(const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t key) {
  for (const auto& [k, value] : pairs) {
    if (k == key) return value;
  }
  return 0;
}

// A count already read, checked against the record's limit and against the bytes left (each item
// at least `min_item_bytes` long) where the stream knows its length.
int32_t Bounded(Common::BinaryReader& reader, int32_t count, size_t min_item_bytes, int32_t limit, const char* what) {
  if (count < 0 || count > limit) {
    throw Common::FormatError(std::string("public record: ") + what + " count " + std::to_string(count));
  }
  const Common::Stream& stream = reader.BaseStream();
  if (reader.CountsAreChecked() &&
      static_cast<uint64_t>(count) * min_item_bytes > static_cast<uint64_t>(stream.Length() - stream.Position())) {
    throw Common::FormatError(std::string("public record: ") + what + " past the end");
  }
  return count;
}

int32_t ReadBounded(Common::BinaryReader& reader, size_t min_item_bytes, int32_t limit, const char* what) {
  return Bounded(reader, reader.ReadInt32(), min_item_bytes, limit, what);
}

bool IsOwnPairKey(int32_t key, size_t order_slots) {
  return (key >= PublicData::kPerkKeyBase && key < PublicData::kPerkKeyBase + PublicData::kPerkSlots) ||
         (key >= PublicData::kOrderKeyBase && key < PublicData::kOrderKeyBase + static_cast<int32_t>(order_slots));
}

}  // namespace public_record

int32_t PublicData::max_item_quality = 9;

// ---- Actors ----

PublicData::PublicActorData::PublicActorData(const Game_Actor& actor)
    : actor_id(actor.get_id()), level(actor.get_level()) {
  const Game_Class& game_class = *actor.get_game_class();
  const int32_t class_index = actor.get_class_id() - 1;
  if (class_index >= 0 && static_cast<size_t>(class_index) < Globals::data_classes.size() &&
      Globals::data_classes[static_cast<size_t>(class_index)]) {
    class_name = Globals::data_classes[static_cast<size_t>(class_index)]->name;
  }
  weapon_id = game_class.weapon_id;
  armor_ids = {game_class.armor1_id, game_class.armor2_id, game_class.armor3_id, game_class.armor4_id};
  costume_id = game_class.costume_id;
  stat_bonus.assign(actor.stat_bonus.begin(), actor.stat_bonus.end());
  const std::vector<const Game_Class_Slot*> slots = game_class.get_all_slots();
  auto slotted = [&slots](int32_t skill_id) {
    return std::any_of(slots.begin(), slots.end(),
                       [skill_id](const Game_Class_Slot* slot) { return slot->skill_id == skill_id; });
  };
  for (const RPG::Enemy_Action& action : game_class.auto_actions) {
    if (action.kind != 1 || slotted(action.skill_id)) auto_actions.push_back(action.clone());
  }
  for (const Game_Class_Slot* slot : slots) {
    if (slot->skill_id < 1) continue;
    // Only a skill rule uses a skill: the skill field of an attack or a guard rule means nothing.
    const bool used = std::any_of(auto_actions.begin(), auto_actions.end(), [slot](const RPG::Enemy_Action& a) {
      return a.get_skill() && a.skill_id == slot->skill_id;
    });
    if (used) continue;
    RPG::Enemy_Action plain;
    plain.kind = 1;
    plain.skill_id = slot->skill_id;
    plain.int_e = -1;
    auto_actions.push_back(plain);
  }
}

void PublicData::PublicActorData::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(actor_id);
  writer.WriteString(class_name);
  writer.WriteInt32(level);
  writer.WriteInt32(weapon_id);
  for (int32_t id : armor_ids) writer.WriteInt32(id);
  writer.WriteInt32(costume_id);
  writer.WriteInt32(static_cast<int32_t>(stat_bonus.size()));
  for (int32_t value : stat_bonus) writer.WriteInt32(value);
  writer.WriteInt32(static_cast<int32_t>(auto_actions.size()));
  for (const RPG::Enemy_Action& action : auto_actions) action.binary_write(writer);
}

void PublicData::PublicActorData::binary_read(Common::BinaryReader& reader) {
  actor_id = reader.ReadInt32();
  class_name = reader.ReadString();
  level = reader.ReadInt32();
  weapon_id = reader.ReadInt32();
  for (int32_t& id : armor_ids) id = reader.ReadInt32();
  costume_id = reader.ReadInt32();
  // Costumes come in hundreds per class; the first hundred of the special costumes (ten per
  // class) say nothing about the class.
  const int32_t rest = costume_id % 100;
  if (!(costume_id >= 100 && costume_id <= 299 && rest % 10 == 0)) class_id = rest;
  using public_record::ReadBounded;
  const int32_t bonuses = ReadBounded(reader, public_record::kIntBytes, kMaxStatBonuses, "stat bonus");
  stat_bonus.assign(static_cast<size_t>(bonuses), 0);
  for (int32_t& value : stat_bonus) value = reader.ReadInt32();
  const int32_t actions = ReadBounded(reader, public_record::kActionBytes, kMaxAutoActions, "auto-battle rule");
  auto_actions.clear();
  auto_actions.reserve(static_cast<size_t>(actions));
  for (int32_t i = 0; i < actions; ++i) auto_actions.emplace_back(reader);
  validate();
}

void PublicData::PublicActorData::validate() {
  const int32_t top = Game_Actor::max_level;
  const int64_t bonus_sum = std::accumulate(stat_bonus.begin(), stat_bonus.end(), int64_t{0});
  invalid = level > top || bonus_sum > 2 * int64_t{top} + 2;
  level = std::clamp(level, 1, std::max(1, top));
  // Two points per level after the first, each stat at most the level rounded down to even.
  const int32_t budget = 2 * level - 2;
  const int32_t per_stat = level - level % 2;
  int32_t total = 0;
  for (int32_t& value : stat_bonus) {
    int32_t v = std::max(value, 0);
    if (v > budget - total) v = budget - total;
    v = std::min(v, per_stat);
    value = v;
    total += v;
  }
  weapon_id = validate_equip(weapon_id);
  for (int32_t& id : armor_ids) id = validate_equip(id);
}

int32_t PublicData::PublicActorData::validate_equip(int32_t id) {
  if (id == 0) return 0;
  // Equipment ids come in runs of ten per class; the last digit is the quality (0 reads 10).
  const int32_t owner = (id % 400) / 10 + 1;
  if (class_id < 1) class_id = owner;
  if (class_id != owner) return -1;
  const int32_t quality = id % 10 == 0 ? 10 : id % 10;
  return quality > max_item_quality ? -1 : id;
}

// ---- The record ----

void PublicData::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(kRecordVersion);
  writer.WriteInt32(static_cast<int32_t>(messages.size()));
  for (const Net_Message& message : messages) {
    writer.WriteString(message.text);
    writer.WriteInt32(message.x);
    writer.WriteInt32(message.y);
    writer.WriteInt32(message.map_id);
    writer.WriteInt32(message.event_id);
  }
  // A record that was read holds the perk and order pairs among its shared ones: they are written
  // once, from the slots and the order as they are now, so a record read and written again keeps
  // its size and the perks a check emptied stay empty.
  std::vector<std::pair<int32_t, int32_t>> shared;
  for (const auto& pair : shared_variables) {
    if (!public_record::IsOwnPairKey(pair.first, party_order.size())) shared.push_back(pair);
  }
  writer.WriteInt32(static_cast<int32_t>(shared.size() + equipped_perks.size() + party_order.size()));
  for (const auto& [key, value] : shared) {
    writer.WriteInt32(key);
    writer.WriteInt32(value);
  }
  for (size_t i = 0; i < equipped_perks.size(); ++i) {
    writer.WriteInt32(kPerkKeyBase + static_cast<int32_t>(i));
    writer.WriteInt32(equipped_perks[i]);
  }
  for (size_t i = 0; i < party_order.size(); ++i) {
    writer.WriteInt32(kOrderKeyBase + static_cast<int32_t>(i));
    writer.WriteInt32(party_order[i]);
  }
  writer.WriteInt32(static_cast<int32_t>(actors.size()));
  for (const PublicActorData& actor : actors) actor.binary_write(writer);
  writer.WriteInt32(battleback_id);
  writer.WriteInt32(static_cast<int32_t>(resource_max.size()));
  for (int32_t value : resource_max) writer.WriteInt32(value);
}

void PublicData::binary_read(Common::BinaryReader& reader) {
  read_error.reset();
  try {
    read_body(reader);
  } catch (const std::exception& error) {
    read_error = error.what();
  } catch (...) {
    read_error = "public record: unreadable";
  }
}

void PublicData::read_body(Common::BinaryReader& reader) {
  const int32_t first = reader.ReadInt32();
  const bool current = first >= kVersionThreshold;
  using public_record::kIntBytes;
  using public_record::kMessageBytes;
  using public_record::ReadBounded;
  const int32_t message_count = current ? ReadBounded(reader, kMessageBytes, kMaxMessages, "message")
                                        : public_record::Bounded(reader, first, kMessageBytes, kMaxMessages, "message");
  std::vector<Net_Message> read_messages;
  read_messages.reserve(static_cast<size_t>(message_count));
  for (int32_t i = 0; i < message_count; ++i) {
    Net_Message message;
    message.text = reader.ReadString();
    message.x = reader.ReadInt32();
    message.y = reader.ReadInt32();
    message.map_id = reader.ReadInt32();
    message.event_id = reader.ReadInt32();
    read_messages.push_back(std::move(message));
  }
  messages = std::move(read_messages);
  const int32_t pair_count = ReadBounded(reader, 2 * kIntBytes, kMaxPairs, "pair");
  shared_variables.clear();
  shared_variables.reserve(static_cast<size_t>(pair_count));
  for (int32_t i = 0; i < pair_count; ++i) {
    const int32_t key = reader.ReadInt32();
    shared_variables.emplace_back(key, reader.ReadInt32());
  }
  actors.clear();
  if (reader.ReadInt32() == kActorCount) {
    // All four or none: the troop and the emulator take the actors by position.
    std::vector<PublicActorData> read_actors(static_cast<size_t>(kActorCount));
    for (PublicActorData& actor : read_actors) actor.binary_read(reader);
    actors = std::move(read_actors);
  }
  battleback_id = reader.ReadInt32();
  if (current) {
    resource_max.assign(static_cast<size_t>(ReadBounded(reader, kIntBytes, kMaxResourceKinds, "resource")), 0);
    for (int32_t& value : resource_max) value = reader.ReadInt32();
    for (size_t i = 0; i < equipped_perks.size(); ++i) {
      equipped_perks[i] = public_record::FirstValue(shared_variables, kPerkKeyBase + static_cast<int32_t>(i));
    }
    party_order.assign(kDefaultOrder.size(), 0);
    for (size_t i = 0; i < party_order.size(); ++i) {
      party_order[i] = public_record::FirstValue(shared_variables, kOrderKeyBase + static_cast<int32_t>(i));
    }
    const int64_t sum = std::accumulate(party_order.begin(), party_order.end(), int64_t{0});
    const int64_t default_sum = std::accumulate(kDefaultOrder.begin(), kDefaultOrder.end(), int64_t{0});
    if (sum != default_sum) party_order.assign(kDefaultOrder.begin(), kDefaultOrder.end());
  } else {
    resource_max.assign(kResourceKinds, kOldFormResourceMax);
  }
  if (std::all_of(equipped_perks.begin(), equipped_perks.end(), [](int32_t id) { return id < 1; })) {
    equipped_perks[0] = 1;
    equipped_perks[1] = 2;
  }
  setup();
}

void PublicData::setup() {
  if (shared_variables.empty()) return;
  if (shared_variables[0].second != 0) has_primary_shared_values = true;
  for (size_t i = 2; i < 10 && i < shared_variables.size(); ++i) {
    if (shared_variables[i].second != 0) {
      has_secondary_shared_values = true;
      break;
    }
  }
}

bool PublicData::get_cheater() const {
  return std::any_of(actors.begin(), actors.end(), [](const PublicActorData& a) { return a.invalid; }) || perks_invalid;
}

void PublicData::ValidatePerks() {
  // Points of the rank (the rank's budget), then each slot in order: a perk the rank has not
  // unlocked, or one that costs more than the points left, empties its slot.
  int32_t points = RPG::Perk::point_budget(rank);
  const std::vector<const RPG::Perk*> unlocked = Game_Perks::getUnlockedPerks(rank);
  for (int32_t& id : equipped_perks) {
    if (id < 1) continue;
    const bool available =
        std::any_of(unlocked.begin(), unlocked.end(), [id](const RPG::Perk* perk) { return perk->id == id; });
    // A perk beyond the table ends the check: the slots after it stay as they are.
    const RPG::Perk* perk = Game_Perks::find_perk(id);
    if (available && !perk) return;
    if (!available || perk->cost > points) {
      id = 0;
      perks_invalid = true;
      continue;
    }
    points -= perk->cost;
  }
}

bool PublicData::equipped_perks_has_effect(int32_t type) const {
  for (int32_t id : equipped_perks) {
    if (id < 1) continue;
    // Another player's record may name a perk this game does not have: it has no effects.
    const RPG::Perk* perk = Game_Perks::find_perk(id);
    if (!perk) continue;
    for (const RPG::Perk_PerkEffect& effect : perk->effects) {
      if (effect.type == type) return true;
    }
  }
  return false;
}
