#include "arena/public_data.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "battle/game_perks.h"
#include "data/perk.h"
#include "state/game_actor.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

constexpr size_t kIntBytes = sizeof(int32_t);
constexpr size_t kActionBytes = 10 * kIntBytes;

// The value of the first pair with the key; 0 when none has it.
int32_t FirstValue(const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t key) {
  for (const auto& [k, value] : pairs) {
    if (k == key) return value;
  }
  return 0;
}

}  // namespace

int32_t PublicData::max_item_quality = 9;

// ---- Actors ----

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
  stat_bonus.assign(static_cast<size_t>(reader.ReadCount(kIntBytes)), 0);
  for (int32_t& value : stat_bonus) value = reader.ReadInt32();
  const int32_t actions = reader.ReadCount(kActionBytes);
  auto_actions.clear();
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
  writer.WriteInt32(static_cast<int32_t>(shared_variables.size() + equipped_perks.size() + party_order.size()));
  for (const auto& [key, value] : shared_variables) {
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
  }
}

void PublicData::read_body(Common::BinaryReader& reader) {
  const int32_t first = reader.ReadInt32();
  const bool current = first >= kVersionThreshold;
  int32_t message_count = first;
  if (current) {
    message_count = reader.ReadCount(kIntBytes * 5);
  } else if (message_count < 0) {
    throw Common::FormatError("negative message count in a public record");
  }
  std::vector<Net_Message> read_messages;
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
  const int32_t pair_count = reader.ReadCount(2 * kIntBytes);
  shared_variables.clear();
  shared_variables.reserve(static_cast<size_t>(pair_count));
  for (int32_t i = 0; i < pair_count; ++i) {
    const int32_t key = reader.ReadInt32();
    shared_variables.emplace_back(key, reader.ReadInt32());
  }
  actors.clear();
  if (reader.ReadInt32() == kActorCount) {
    for (int32_t i = 0; i < kActorCount; ++i) {
      PublicActorData actor;
      actor.binary_read(reader);
      actors.push_back(std::move(actor));
    }
  }
  battleback_id = reader.ReadInt32();
  if (current) {
    resource_max.assign(static_cast<size_t>(reader.ReadCount(kIntBytes)), 0);
    for (int32_t& value : resource_max) value = reader.ReadInt32();
    for (size_t i = 0; i < equipped_perks.size(); ++i) {
      equipped_perks[i] = FirstValue(shared_variables, kPerkKeyBase + static_cast<int32_t>(i));
    }
    party_order.assign(kDefaultOrder.size(), 0);
    for (size_t i = 0; i < party_order.size(); ++i) {
      party_order[i] = FirstValue(shared_variables, kOrderKeyBase + static_cast<int32_t>(i));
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
