#include "arena/game_battle_recording.h"

#include <algorithm>
#include <random>

#include "app/game_constants.h"
#include "app/globals.h"
#include "arena/opponent_records.h"
#include "online/md5.h"
#include "online/net_public_data.h"
#include "online/social_utilities.h"
#include "battle/battle_records.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_unit.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"
#include "util/log.h"
#include "util/random.h"

namespace battle_recording {

constexpr const char* kAttackName = "Attack";
constexpr const char* kSeparator = "-----";
constexpr const char* kEndHeader = "Battle recording";

// A side's state as both the battle and its emulation see it: the party's actors and the
// emulated heroes differ in kind and name, not in the state a trace compares.
std::string unit_line(const Game_Unit& unit) {
  return "side " + std::to_string(unit.get_side()) + " resources " + std::to_string(unit.resource_count(1)) + "/" +
         std::to_string(unit.resource_count(2)) + "/" + std::to_string(unit.resource_count(3)) + "/" +
         std::to_string(unit.resource_count(4)) + " gold " + std::to_string(unit.resource_count(6)) + " members " +
         std::to_string(unit.members().size());
}

std::string member_lines(const Game_Unit& unit, bool first_turn) {
  std::string text;
  for (const Game_Battler* member : unit.members()) {
    if (!member) continue;
    text += "  " + member->Game_Battler::ToString() + "\n";
    if (!first_turn) continue;
    text += "  battler #" + std::to_string(member->battle_index) + "\n";
    std::vector<std::string> skills;
    for (const RPG::Skill* skill : member->get_skills())
      if (skill) skills.push_back("    " + std::to_string(skill->id) + " " + skill->name);
    std::sort(skills.begin(), skills.end());
    for (const std::string& line : skills) text += line + "\n";
  }
  return text;
}

}  // namespace battle_recording

std::shared_ptr<Game_BattleRecording> Game_BattleRecording::replay_recording;

std::string Game_BattleRecording::Entry::ToString() const {
  return "[" + std::to_string(type) + ":" + std::to_string(value) + "]";
}

Game_BattleRecording::Game_BattleRecording() = default;

Game_BattleRecording::Game_BattleRecording(int32_t seed_, std::shared_ptr<PublicData> opponent,
                                           std::string opponent_name_, bool replayed)
    : opponent_record(std::move(opponent)),
      opponent_name(std::move(opponent_name_)),
      record_version(kRecordVersion),
      data_version(GameConstants::data_version),
      seed(seed_),
      replayed_battle(replayed) {
  reseed(seed);
  own_record = std::make_shared<PublicData>(Net_PublicData::generate_public_data_from_local_state());
  // The ranks the perks draw by travel with the recording: the own one from the ladder, the
  // opponent's as the arena learnt it.
  own_record->rank = SocialUtilities::get_Rank();
  if (!replayed_battle) emulation_log = live_trace_log;
  // The first trace waits for the battle's perks: they set the sides' resources (NewTurnRecording).
}

void Game_BattleRecording::reseed(int32_t value) {
  // In place: the battle engine holds the generators by reference.
  if (Globals::random) *Globals::random = Random(value);
  if (Globals::presentation_random) *Globals::presentation_random = Random(value);
}

void Game_BattleRecording::AddTargetSelection(int32_t battle_index) {
  add(TargetSelection, battle_index);
  NewTurnRecording(false);
}

std::string Game_BattleRecording::file_name_for(const std::string& name) {
  // The name may be another player's: only letters, digits, '-' and '_' reach the file name.
  std::string safe;
  bool changed = name.size() > kMaxNameInFile;
  for (const char c : name) {
    if (safe.size() == kMaxNameInFile) break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    safe += plain ? c : '_';
    changed = changed || !plain;
  }
  // A name that did not pass unchanged is told apart from the others it could now look like by a
  // short digest of the whole name. A plain name keeps its file: it never holds a '_', and a
  // changed one always does.
  if (changed) {
    static constexpr char kHex[] = "0123456789abcdef";
    MD5 md5;
    const std::vector<uint8_t> digest = md5.ComputeHash(std::string_view(name));
    // The name part keeps its length: the digest takes the end of it.
    safe.resize(std::min(safe.size(), kMaxNameInFile - 1 - 2 * kNameDigestBytes));
    safe += '_';
    for (size_t i = 0; i < kNameDigestBytes && i < digest.size(); ++i) {
      safe += kHex[digest[i] >> 4];
      safe += kHex[digest[i] & 15];
    }
  }
  return kFilePrefix + safe + kFileExtension;
}

std::optional<std::string> Game_BattleRecording::AddBattleEnd(int32_t result, FileManager* storage) {
  add(BattleEnd, result);
  std::optional<std::string> written;
  if (replayed_battle) {
    replay_recording.reset();
  } else if (storage) {
    written = file_name_for(opponent_name);
    storage->writeToFile(*written, *this);
  }
  if (emulation_log) {
    emulation_log->log(battle_recording::kEndHeader);
    emulation_log->log(ToString());
    emulation_log->Close();
  }
  // Whatever follows the battle must not be predictable from its seed.
  if (Globals::random) *Globals::random = Random(int32_t(std::random_device{}() & 0x7fffffff));
  return written;
}

std::optional<Game_BattleRecording::Entry> Game_BattleRecording::NextEvent() {
  if (replay_cursor >= entries.size()) return std::nullopt;
  const Entry entry = entries[replay_cursor];
  // The trace closes the turn this event ends: it counts as read.
  if (!in_scene_replay && entry.type == TargetSelection)
    trace(replay_units[0], replay_units[1], false, replay_cursor + 1);
  ++replay_cursor;
  return entry;
}

void Game_BattleRecording::setup_replaying(Common::Log* log, Game_Unit* first, Game_Unit* second) {
  replay_units[0] = first;
  replay_units[1] = second;
  emulation_log = log;
  reseed(seed);
  // As in the battle, the first trace follows the perks (NewTurnEmulating).
}

void Game_BattleRecording::stopReplaying() {
  if (emulation_log) emulation_log->Close();
  if (Globals::random) *Globals::random = Random(int32_t(std::random_device{}() & 0x7fffffff));
}

void Game_BattleRecording::NewTurnRecording(bool first_turn) {
  trace(Globals::game_party.get(), Globals::game_troop.get(), first_turn, entries.size());
}

void Game_BattleRecording::NewTurnEmulating(bool first_turn) {
  trace(replay_units[0], replay_units[1], first_turn, replay_cursor);
}

void Game_BattleRecording::trace(Game_Unit* first, Game_Unit* second, bool first_turn, size_t seen) {
  if (!emulation_log) return;
  std::string text;
  if (first) text += battle_recording::unit_line(*first) + "\n" + battle_recording::member_lines(*first, first_turn);
  text += std::string(battle_recording::kSeparator) + "\n";
  if (second)
    text += battle_recording::unit_line(*second) + "\n" + battle_recording::member_lines(*second, first_turn);
  text += battle_recording::kSeparator;
  emulation_log->log(text);
  // The turn's input: the last two events the battle has made, or the replay has read.
  seen = std::min(seen, entries.size());
  if (seen < 2) return;
  const Entry& command = entries[seen - 2];
  const Entry& target = entries[seen - 1];
  std::string name = std::to_string(command.type);
  if (command.type == ActorCommand) {
    const RPG::Skill* skill = command.value == -1 ? nullptr : BattleRecords::find_skill(command.value);
    name = command.value == -1 ? battle_recording::kAttackName : skill ? skill->name : std::to_string(command.value);
  }
  emulation_log->log("input " + name + " -> " + std::to_string(target.value));
}

std::string Game_BattleRecording::ToString() const {
  std::string text;
  for (const Entry& entry : entries) text += entry.ToString();
  return text;
}

void Game_BattleRecording::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(record_version);
  writer.WriteInt32(data_version);
  writer.WriteInt32(seed);
  writer.WriteString(opponent_name);
  (own_record ? *own_record : PublicData()).binary_write(writer);
  (opponent_record ? *opponent_record : PublicData()).binary_write(writer);
  writer.WriteInt32(int32_t(entries.size()));
  for (const Entry& entry : entries) {
    writer.WriteInt32(entry.type);
    writer.WriteInt32(entry.value);
  }
  // Appended to the first form: what the records do not carry but the battle used. Both ranks, then
  // each side's perk slots as fought (a record whose slots are all empty reads back with the
  // default perks).
  const PublicData& own = own_record ? *own_record : PublicData();
  writer.WriteInt32(own.rank);
  writer.WriteInt32(opponent_record ? opponent_record->rank : 0);
  for (const std::shared_ptr<PublicData>& record : {own_record, opponent_record}) {
    const PublicData& side = record ? *record : PublicData();
    writer.WriteInt32(int32_t(side.equipped_perks.size()));
    for (int32_t id : side.equipped_perks) writer.WriteInt32(id);
  }
}

void Game_BattleRecording::binary_read(Common::BinaryReader& reader) {
  record_version = reader.ReadInt32();
  data_version = reader.ReadInt32();
  seed = reader.ReadInt32();
  opponent_name = reader.ReadString();
  // Each record read into a new one: nothing of the local party may fill what the bytes lack.
  own_record = std::make_shared<PublicData>();
  own_record->binary_read(reader);
  opponent_record = std::make_shared<PublicData>();
  opponent_record->binary_read(reader);
  // Eight bytes an event: a count beyond the bytes left ends the read.
  const int32_t count = std::min(reader.ReadCount(8), kMaxEvents);
  for (int32_t i = 0; i < count; ++i) {
    Entry entry;
    entry.type = reader.ReadInt32();
    entry.value = reader.ReadInt32();
    entries.push_back(entry);
  }
  // The appended fields, read only while data remains: a recording of the first form keeps ranks 0
  // and the perks its own record reads with.
  const auto remains = [&reader](int64_t bytes) {
    const Common::Stream& stream = reader.BaseStream();
    return stream.CanSeek() && stream.Length() - stream.Position() >= bytes;
  };
  if (!remains(8)) return;
  own_record->rank = reader.ReadInt32();
  opponent_record->rank = reader.ReadInt32();
  for (PublicData* record : {own_record.get(), opponent_record.get()}) {
    if (!remains(4)) return;
    const int32_t slots = reader.ReadInt32();
    // Slots of another count than the game's are not this game's perks: the record's stay.
    if (slots != int32_t(record->equipped_perks.size()) || !remains(4 * int64_t{slots})) return;
    for (int32_t& id : record->equipped_perks) id = reader.ReadInt32();
  }
}
