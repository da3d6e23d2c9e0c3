/*
 * Stores the named arena set-ups in the save and rebuilds them from it. write_section puts the
 * slot count before the slots of binary_write; read_section takes that count first, sizes a new
 * instance by it and lets binary_read fill it slot by slot. The writing and reading helpers mirror
 * each other field by field, so a change of order or type in one must be made in the other. Ids
 * are read as they stand, and drop_unknown_ids is a separate step.
 */
#include "arena/game_battle_configurations.h"

#include <exception>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "state/game_troop.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/stream.h"

namespace battle_configurations {

constexpr int32_t kEmptyPart = -1;
constexpr int32_t kPresent = 0;
constexpr size_t kIntBytes = sizeof(int32_t);

// A counted list's length, within the list limit and the bytes left.
int32_t ReadListCount(Common::BinaryReader& reader, size_t min_item_bytes) {
  const int32_t count = reader.ReadCount(min_item_bytes);
  if (count > Game_BattleConfigurations::kMaxListEntries) throw Common::FormatError("configuration list too long");
  return count;
}

std::vector<int32_t> ReadInts(Common::BinaryReader& reader) {
  // The count is checked before the vector is sized, so a damaged save cannot demand more than
  // kMaxListEntries numbers.
  std::vector<int32_t> values(static_cast<size_t>(ReadListCount(reader, kIntBytes)));
  for (int32_t& value : values) value = reader.ReadInt32();
  return values;
}

void WriteInts(Common::BinaryWriter& writer, const std::vector<int32_t>& values) {
  writer.WriteInt32(static_cast<int32_t>(values.size()));
  for (int32_t value : values) writer.WriteInt32(value);
}

void WritePart(Common::BinaryWriter& writer, const ActorBattleConfig& part) {
  // This marker is consumed by ReadConfiguration, which uses it to decide whether to call ReadPart
  // at all.
  writer.WriteInt32(kPresent);
  writer.WriteInt32(part.class_id);
  writer.WriteInt32(part.costume_id);
  WriteInts(writer, part.active_skills);
  WriteInts(writer, part.passive_skills);
  WriteInts(writer, part.item_skills);
  writer.WriteInt32(static_cast<int32_t>(part.auto_actions.size()));
  for (const std::optional<RPG::Enemy_Action>& action : part.auto_actions) {
    if (!action) {
      // An empty rule keeps its place in the count but is dropped by ReadPart: three entries with
      // one empty come back as two.
      writer.WriteInt32(kEmptyPart);
      continue;
    }
    writer.WriteInt32(kPresent);
    action->binary_write(writer);
  }
}

std::unique_ptr<ActorBattleConfig> ReadPart(Common::BinaryReader& reader) {
  auto part = std::make_unique<ActorBattleConfig>();
  part->class_id = reader.ReadInt32();
  part->costume_id = reader.ReadInt32();
  part->active_skills = ReadInts(reader);
  part->passive_skills = ReadInts(reader);
  part->item_skills = ReadInts(reader);
  // Each entry is at least its marker.
  const int32_t actions = ReadListCount(reader, kIntBytes);
  for (int32_t i = 0; i < actions; ++i) {
    // The rule's own data follows the marker directly and is read by its constructor, so nothing
    // may be read in between.
    if (reader.ReadInt32() == kPresent) part->auto_actions.emplace_back(RPG::Enemy_Action(reader));
  }
  return part;
}

// The name arrives already read, because binary_read must first compare it with the marker of an
// empty slot.
std::unique_ptr<SingleBattleConfiguration> ReadConfiguration(Common::BinaryReader& reader, std::string name) {
  auto configuration = std::make_unique<SingleBattleConfiguration>();
  configuration->name = std::move(name);
  configuration->is_public = reader.ReadBoolean();
  configuration->battleback_id = reader.ReadInt32();
  configuration->perks = ReadInts(reader);
  for (auto& part : configuration->actors) {
    if (reader.ReadInt32() != kEmptyPart) part = ReadPart(reader);
  }
  return configuration;
}

}  // namespace battle_configurations

int32_t Game_BattleConfigurations::max_configurations = Game_BattleConfigurations::kDefaultConfigurations;

// Eight empty perk slots for a new configuration; loading replaces the list with one of the saved
// length.
SingleBattleConfiguration::SingleBattleConfiguration() : perks(8, 0) {}

void SingleBattleConfiguration::drop_unknown_ids() {
  const auto known_skill = [](int32_t id) { return Game_Troop::skill_known(id); };
  for (int32_t& id : perks) {
    // Just positive ids are looked up, so an empty slot's 0 stays as it is.
    if (id > 0 && !Game_Perks::find_perk(id)) id = 0;
  }
  for (const std::unique_ptr<ActorBattleConfig>& part : actors) {
    if (!part) continue;
    for (std::vector<int32_t>* list : {&part->active_skills, &part->passive_skills, &part->item_skills}) {
      // The slot stays (its place opens at its own level), empty.
      for (int32_t& id : *list) {
        if (id > 0 && !known_skill(id)) id = -1;
      }
    }
    // Empty rules and rules without a skill stay; a rule goes when its skill is unknown.
    std::erase_if(part->auto_actions, [&](const std::optional<RPG::Enemy_Action>& rule) {
      return rule && rule->get_skill() && !known_skill(rule->skill_id);
    });
  }
}

// The slot count is fixed here: a later change of max_configurations does not resize an existing
// instance.
Game_BattleConfigurations::Game_BattleConfigurations() : configurations(static_cast<size_t>(max_configurations)) {}

void Game_BattleConfigurations::binary_write(Common::BinaryWriter& writer) const {
  for (const auto& configuration : configurations) {
    if (!configuration) {
      writer.WriteString(empty_configuration_marker);
      continue;
    }
    writer.WriteString(configuration->name);
    writer.WriteBoolean(configuration->is_public);
    writer.WriteInt32(configuration->battleback_id);
    battle_configurations::WriteInts(writer, configuration->perks);
    for (const auto& part : configuration->actors) {
      if (part) {
        battle_configurations::WritePart(writer, *part);
      } else {
        writer.WriteInt32(battle_configurations::kEmptyPart);
      }
    }
  }
}

void Game_BattleConfigurations::binary_read(Common::BinaryReader& reader) {
  for (auto& slot : configurations) {
    // Emptied first, so a slot that is marked empty or fails to read keeps nothing from before.
    slot.reset();
    try {
      std::string name = reader.ReadString();
      if (name == empty_configuration_marker) continue;
      slot = battle_configurations::ReadConfiguration(reader, std::move(name));
    } catch (const std::exception&) {
      slot.reset();
    }
  }
}

void Game_BattleConfigurations::write_section(Common::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(configurations.size()));
  binary_write(writer);
}

void Game_BattleConfigurations::read_section(Common::BinaryReader& reader) {
  try {
    // An empty slot is at least the marker's one-byte length.
    const int32_t count = reader.ReadCount(1);
    if (count > kMaxConfigurations) throw Common::FormatError("too many battle configurations");
    // Must precede the construction below, which takes its size from it. A refused count, such as
    // 65, never gets here, so the fallback instance keeps the present number of slots.
    max_configurations = count;
  } catch (const std::exception&) {
    Globals::game_battle_configurations = std::make_shared<Game_BattleConfigurations>();
    return;
  }
  auto read = std::make_shared<Game_BattleConfigurations>();
  read->binary_read(reader);
  // Swapped in once reading is over, so the global never points to a half-read set.
  Globals::game_battle_configurations = std::move(read);
}
