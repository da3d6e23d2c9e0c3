/*
 * Saves and restores an actor behind the battler's own part of the record. The fields carry no
 * names, so both methods must keep the same order, and actor_id has to come before the statistics
 * because it decides whether they are present. The experience curve, the maxima and the attack
 * skill are not stored but made again on reading.
 */
#include "state/game_actor.h"

#include "state/actor_stats.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

// The combat statistics travel in the record of the heroes only (actor ids below 5).
namespace {
bool keeps_stats(int32_t actor_id) { return actor_id <= Game_Actor::kLastHero; }
}  // namespace

void Game_Actor::binary_write(Common::BinaryWriter& writer) const {
  Game_Battler::binary_write(writer);
  writer.WriteString(name);
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  writer.WriteString(face_name);
  for (int32_t value : {face_index, class_id, get_level(), exp, actor_id, leader_level}) writer.WriteInt32(value);
  if (keeps_stats(actor_id)) stats->binary_write(writer);
  writer.WriteInt32(kHistoryMarker);
  writer.WriteInt32(static_cast<int32_t>(levelup_history.size()));
  // Written newest first; the reader inserts each entry at the front, which restores the order: 3,
  // 5 is written as 5, 3 and read back as 3, 5.
  for (auto it = levelup_history.rbegin(); it != levelup_history.rend(); ++it) writer.WriteInt32(*it);
  writer.WriteInt32(pending_levelups);
  for (int32_t bonus : stat_bonus) writer.WriteInt32(bonus);
}

void Game_Actor::binary_read(Common::BinaryReader& reader) {
  Game_Battler::binary_read(reader);
  name = reader.ReadString();
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  face_name = reader.ReadString();
  face_index = reader.ReadInt32();
  class_id = reader.ReadInt32();
  set_level(reader.ReadInt32());
  exp = reader.ReadInt32();
  actor_id = reader.ReadInt32();
  leader_level = reader.ReadInt32();
  if (keeps_stats(actor_id)) {
    stats = std::make_unique<Actor_Stats>(reader);
  } else {
    stats = std::make_unique<Actor_Stats>();
    stats->actor_id = actor_id;
  }
  make_exp_list();
  // Either the marker or, in an older record, the pending count itself; the history then stays
  // empty.
  const int32_t word = reader.ReadInt32();
  levelup_history.clear();
  if (word == kHistoryMarker) {
    const int32_t count = reader.ReadCount(4);
    for (int32_t i = 0; i < count; ++i) levelup_history.insert(levelup_history.begin(), reader.ReadInt32());
    pending_levelups = reader.ReadInt32();
  } else {
    pending_levelups = word;
  }
  for (int32_t& bonus : stat_bonus) bonus = reader.ReadInt32();
  refresh_maxima();
  build_attack_skill();
}
