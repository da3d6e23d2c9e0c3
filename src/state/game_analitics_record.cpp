// The two records of the gameplay checkpoints. Version 2480: the snapshots and the observed lists.
// Version 2507: the versions, the time of each checkpoint and the developer flag, between two tags.
#include <array>
#include <string>

#include "app/application_utilities.h"
#include "app/game_constants.h"
#include "state/game_analitics.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/io_errors.h"
#include "util/stream.h"

namespace {

using InfoCheckpoint = Game_Analitics::InfoCheckpoint;
using InfoClasse = InfoCheckpoint::InfoClasse;
using Pairs = Common::OrderedMap<int32_t, int32_t>;
using BinaryExtensions::ReadListInt32;

// Two 32-bit integers, 8 bytes. The id and time entries of the 2507 record have this size as well.
constexpr size_t kPairBytes = 2 * sizeof(int32_t);

// A dictionary as a count followed by (key, value) pairs.
void WritePairs(Common::BinaryWriter& writer, const Pairs& pairs) {
  writer.WriteInt32(static_cast<int32_t>(pairs.size()));
  for (const auto& [key, value] : pairs) {
    writer.WriteInt32(key);
    writer.WriteInt32(value);
  }
}

Pairs ReadPairs(Common::BinaryReader& reader) {
  Pairs pairs;
  const int32_t count = reader.ReadCount(kPairBytes);
  for (int32_t i = 0; i < count; ++i) {
    // The key is read in its own statement because the order in which function arguments are
    // evaluated is unspecified; two reads in one call could swap key and value.
    const int32_t key = reader.ReadInt32();
    // A repeated key keeps the last value read.
    pairs.insert_or_assign(key, reader.ReadInt32());
  }
  return pairs;
}

// The order of these writes is the saved format. ReadClass must take the same fields with the same
// types in the same order, or everything after them is misread.
void WriteClass(Common::BinaryWriter& writer, const InfoClasse& info) {
  writer.WriteInt32(info.class_id);
  writer.WriteBoolean(info.in_use);
  writer.WriteBoolean(info.unlocked);
  writer.WriteSingle(info.level);
  writer.WriteSingle(info.equipment_tier);
  BinaryExtensions::binary_write(info.equipped_skills, writer);
  BinaryExtensions::binary_write(info.known_skills, writer);
}

InfoClasse ReadClass(Common::BinaryReader& reader) {
  InfoClasse info;
  info.class_id = reader.ReadInt32();
  info.in_use = reader.ReadBoolean();
  info.unlocked = reader.ReadBoolean();
  info.level = reader.ReadSingle();
  info.equipment_tier = reader.ReadSingle();
  info.equipped_skills = ReadListInt32(reader);
  info.known_skills = ReadListInt32(reader);
  return info;
}

// The eight minute counts: the four times, then their four deltas.
template <class Checkpoint>
auto Minutes(Checkpoint& c) {
  // The list holds pointers, so one function serves both directions: writing passes a const
  // checkpoint and reads through them, reading passes a mutable one and assigns. The order here is
  // the order in the stream, and reordering it breaks existing saves.
  return std::array{&c.play_time,       &c.menu_time,       &c.battle_time,       &c.dialogue_time,
                    &c.play_time_delta, &c.menu_time_delta, &c.battle_time_delta, &c.dialogue_time_delta};
}

// Secrets, fought, won, fought but not won, fled.
template <class Checkpoint>
auto Counts(Checkpoint& c) {
  return std::array{&c.secrets, &c.battles_fought, &c.battles_won, &c.fought_not_won, &c.battles_fled};
}

template <class Checkpoint>
auto Versions(Checkpoint& c) {
  // Content versions come before game versions, and in each pair the previous one comes first.
  return std::array{&c.previous_content_version, &c.content_version, &c.previous_game_version, &c.game_version};
}

// The checkpoint's time is not written here; it goes into the 2507 record. A field added to this
// layout would shift all that follows, so ReadCheckpoint would no longer understand older saves.
void WriteCheckpoint(Common::BinaryWriter& writer, const InfoCheckpoint& checkpoint) {
  writer.WriteInt32(checkpoint.id);
  writer.WriteInt32(static_cast<int32_t>(checkpoint.classes.size()));
  // The map key is not written separately, because each entry carries its own class_id and
  // ReadCheckpoint rebuilds the key from it.
  for (const auto& [class_id, info] : checkpoint.classes) WriteClass(writer, info);
  writer.WriteSingle(checkpoint.average_level);
  for (const int32_t* value : Counts(checkpoint)) writer.WriteInt32(*value);
  WritePairs(writer, checkpoint.party_values);
  WritePairs(writer, checkpoint.party_maxima);
  for (const int32_t* value : Minutes(checkpoint)) writer.WriteInt32(*value);
  BinaryExtensions::binary_write(checkpoint.switches_on, writer);
  WritePairs(writer, checkpoint.variables);
  for (const int32_t* value : Versions(checkpoint)) writer.WriteInt32(*value);
}

InfoCheckpoint ReadCheckpoint(Common::BinaryReader& reader) {
  InfoCheckpoint checkpoint;
  checkpoint.id = reader.ReadInt32();
  // The size passed covers just the leading class_id; a full entry is longer and varies with its
  // two skill lists.
  const int32_t classes = reader.ReadCount(sizeof(int32_t));
  for (int32_t i = 0; i < classes; ++i) {
    InfoClasse info = ReadClass(reader);
    checkpoint.classes.insert_or_assign(info.class_id, std::move(info));
  }
  checkpoint.average_level = reader.ReadSingle();
  // Assigning through the pointers fills the fields of the local checkpoint directly.
  for (int32_t* value : Counts(checkpoint)) *value = reader.ReadInt32();
  checkpoint.party_values = ReadPairs(reader);
  checkpoint.party_maxima = ReadPairs(reader);
  for (int32_t* value : Minutes(checkpoint)) *value = reader.ReadInt32();
  checkpoint.switches_on = ReadListInt32(reader);
  checkpoint.variables = ReadPairs(reader);
  for (int32_t* value : Versions(checkpoint)) *value = reader.ReadInt32();
  return checkpoint;
}

}  // namespace

void Game_Analitics::binary_write_v2480(Common::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(checkpoints_.size()));
  for (const auto& [id, checkpoint] : checkpoints_) WriteCheckpoint(writer, checkpoint);
  BinaryExtensions::binary_write(observed_switches_, writer);
  BinaryExtensions::binary_write(observed_variables_, writer);
}

void Game_Analitics::binary_read_v2480(Common::BinaryReader& reader) {
  // Checkpoints held before the read are dropped, not merged with those of the stream.
  checkpoints_ = {};
  const int32_t count = reader.ReadCount(sizeof(int32_t));
  for (int32_t i = 0; i < count; ++i) {
    InfoCheckpoint checkpoint = ReadCheckpoint(reader);
    // The id is copied out first, so the key does not depend on an object that is being moved
    // from.
    const int32_t id = checkpoint.id;
    checkpoints_.insert_or_assign(id, std::move(checkpoint));
  }
  // Adding through ObserveSw and ObserveVar keeps each id once even if the stream repeats it. The
  // switches must be read before the variables, as they were written.
  for (int32_t id : ReadListInt32(reader)) ObserveSw(id);
  for (int32_t id : ReadListInt32(reader)) ObserveVar(id);
}

void Game_Analitics::binary_write_v2507(Common::BinaryWriter& writer) const {
  writer.WriteInt32(kTimesTag);
  // The versions written are those of the running program, not the members game_version_ and
  // content_version_, which hold what the last read found.
  writer.WriteInt32(ApplicationUtilities::kVersion);
  writer.WriteInt32(GameConstants::data_version);
  writer.WriteInt32(static_cast<int32_t>(checkpoints_.size()));
  for (const auto& [id, checkpoint] : checkpoints_) {
    // Each time is stored with its checkpoint id, so the reader can match entries without relying
    // on the order of the first record.
    writer.WriteInt32(id);
    writer.WriteInt32(checkpoint.time);
  }
  writer.WriteBoolean(developer_);
  writer.WriteInt32(kTimesTag);
}

void Game_Analitics::binary_read_v2507(Common::BinaryReader& reader) {
  // When the stream ends here, the versions, times and developer flag keep the values they had.
  if (BinaryExtensions::IsEOF(reader)) return;
  Common::Stream& stream = reader.BaseStream();
  if (reader.ReadInt32() != kTimesTag) {
    // Stepping back the 4 bytes just read leaves the integer for whatever reads next. This needs a
    // stream whose position can be set.
    stream.SetPosition(stream.Position() - static_cast<int64_t>(sizeof(int32_t)));
    return;
  }
  game_version_ = reader.ReadInt32();
  content_version_ = reader.ReadInt32();
  const int32_t count = reader.ReadCount(kPairBytes);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = reader.ReadInt32();
    auto it = checkpoints_.find(id);
    // The 2480 record must have been read first, since times are attached to the checkpoints it
    // created. An id it did not contain stops the load with a format error.
    if (it == checkpoints_.end()) throw Common::FormatError("time of a missing checkpoint " + std::to_string(id));
    it->second.time = reader.ReadInt32();
  }
  developer_ = reader.ReadBoolean();
  // Reading the closing tag leaves the stream just past this record; its value is not compared.
  reader.ReadInt32();
}

void Game_Analitics::binary_write(Common::BinaryWriter& writer) const {
  binary_write_v2480(writer);
  binary_write_v2507(writer);
}

void Game_Analitics::binary_read(Common::BinaryReader& reader) {
  // The order is required: the second read looks up the checkpoints that the first one puts in the
  // map.
  binary_read_v2480(reader);
  binary_read_v2507(reader);
}
