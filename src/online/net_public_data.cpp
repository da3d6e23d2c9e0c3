/*
 * Keeps this player's public record and the friends' records, and exchanges them with the server.
 * On the way out, commit rebuilds my_data, compares it with the last sent copy, uploads it and
 * then sends a short summary. On the way in, refresh_net_data fetches the friends list, which
 * fills queue_; the records are downloaded one name at a time into incoming_data_, and
 * finish_refresh moves them into friends_data, the map events and the game variables. Download
 * callbacks hold weak pointers, and the steps that change game state wait for the next game
 * update.
 */
#include "online/net_public_data.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/game_battle_configurations.h"
#include "arena/opponent_records.h"
#include "battle/game_perks.h"
#include "data/class.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "map/game_map.h"
#include "online/event_factory.h"
#include "online/game_icon_log.h"
#include "online/md5.h"
#include "online/proc_factory.h"
#include "online/procedure.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ext_enumerable.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/memory_stream.h"
#include "util/random.h"

namespace net_public_data {

void LogLine(const std::string& line) {
  if (const auto log = Procedure::get_log()) log->log(line);
}

// The text of a friend's sign: who left it, then what they wrote.
std::string SignText(const std::string& name, const std::string& text) {
  return Ext_Generic::Format(Vocab::net_message_sign_format, {name, text});
}

// Copies pairs [first, last] of the record's shared values into the local variables they map to.
// A pair the record lacks, or whose id is not a published one, is skipped.
void CopyPairs(const PublicData& record, size_t first, size_t last) {
  if (!Globals::game_variables) return;
  for (size_t i = first; i <= last && i < record.shared_variables.size(); ++i) {
    const auto [id, value] = record.shared_variables[i];
    const auto* begin = Net_PublicData::published_variables.begin();
    const auto* found = std::find(begin, Net_PublicData::published_variables.end(), id);
    if (found == Net_PublicData::published_variables.end()) continue;
    // The two id tables run in parallel, so the position found in one selects the entry of the
    // other: id 120 is at position 2 and lands in variable 4903.
    Globals::game_variables->set_Item(Net_PublicData::received_variables[static_cast<size_t>(found - begin)], value);
  }
}

}  // namespace net_public_data

// The arena's rank, the story's progress and the crafted items a friend's game may pass on: the
// first pair marks a record with primary values, pairs 2 to 9 the secondary ones.
const std::array<int32_t, Net_PublicData::kSharedCount> Net_PublicData::published_variables = {
    97, 98, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135};
// Must keep the length and order of published_variables. The separate ids keep a friend's values
// from overwriting this player's own.
const std::array<int32_t, Net_PublicData::kSharedCount> Net_PublicData::received_variables = {
    4901, 4902, 4903, 4904, 4905, 4906, 4907, 4908, 4909, 4910, 4911, 4912, 4913, 4914, 4915, 4916, 4917, 4918};

// Held by a shared pointer because the download steps call weak_from_this, which needs an owner to
// give a usable pointer.
Net_PublicData& Net_PublicData::instance() {
  if (!Globals::net_public_data) Globals::net_public_data = std::make_shared<Net_PublicData>();
  return *Globals::net_public_data;
}

// ---- The save-header block ----

void Net_PublicData::binary_write(Common::BinaryWriter& writer) const {
  my_data.binary_write(writer);
  writer.WriteInt32(0);  // reserved
  writer.WriteInt32(static_cast<int32_t>(friends_data.size()));
  for (const auto& [name, record] : friends_data) {
    writer.WriteString(name);
    record.binary_write(writer);
  }
}

void Net_PublicData::binary_read(Common::BinaryReader& reader) {
  my_data.binary_read(reader);
  // The record keeps its read error in a field; throwing it here stops the load before the
  // following bytes are taken for something else.
  if (my_data.read_error) throw Common::FormatError(*my_data.read_error);
  reader.ReadInt32();  // reserved
  const int32_t count = reader.ReadCount(1);
  // With no saved friends the method ends here and friends_data keeps what it held.
  if (count < 1) return;
  // Friends are collected aside and moved in at the end, so a broken record halfway leaves
  // friends_data unchanged. The own record has already been replaced by then.
  std::map<std::string, PublicData> read;
  for (int32_t i = 0; i < count; ++i) {
    std::string name = reader.ReadString();
    PublicData record;
    record.binary_read(reader);
    if (record.read_error) throw Common::FormatError(*record.read_error);
    read.insert_or_assign(std::move(name), std::move(record));
  }
  friends_data = std::move(read);
}

// Gives the same bytes that binary_write puts into the save, but in memory.
std::vector<uint8_t> Net_PublicData::saved_block() const {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  binary_write(writer);
  return stream.ToArray();
}

// ---- The own record ----

PublicData Net_PublicData::unbuilt_record() {
  PublicData record;
  record.equipped_perks[0] = 1;
  record.equipped_perks[1] = 2;
  return record;
}

PublicData Net_PublicData::generate_public_data_from_local_state() {
  PublicData record = *OpponentRecords::own_party_record();
  // Dropping the pairs that came with the party record leaves one pair per published id, in table
  // order. Receivers rely on that order, since CopyPairs selects by position. Without game
  // variables the values are 0.
  record.shared_variables.clear();
  for (int32_t id : published_variables) {
    record.shared_variables.emplace_back(id, Globals::game_variables ? Globals::game_variables->get_Item(id) : 0);
  }
  record.setup();
  for (size_t i = 0; i < record.resource_max.size(); ++i) {
    int32_t value = 0;
    if (Globals::game_party) {
      const auto& table = Globals::game_party->max_counts;
      if (auto it = table.find(static_cast<int32_t>(i)); it != table.end()) value = it->second;
    }
    // An entry without a maximum in the party's table is written as 0.
    record.resource_max[i] = value;
  }
  return record;
}

// Lays a battle configuration over a record already built from the game state. What the
// configuration does not supply, such as an actor part that is empty, stays as the record had it;
// perk slots are the exception and are always rewritten.
void Net_PublicData::ApplyBattleConfigOnPublicData(const SingleBattleConfiguration& config, PublicData& record) {
  record.battleback_id = config.battleback_id;
  // The configuration may name skills and perks the game's database no longer has: they are left
  // out, as if the slots were empty.
  for (size_t i = 0; i < record.equipped_perks.size(); ++i) {
    const int32_t id = i < config.perks.size() ? config.perks[i] : 0;
    // Slots past the end of the configuration's list also become 0, so no perk of the current
    // party shows through.
    record.equipped_perks[i] = id > 0 && Game_Perks::find_perk(id) ? id : 0;
  }
  for (size_t j = 0; j < config.actors.size() && j < record.actors.size(); ++j) {
    // An empty part leaves the hero as the game has it.
    if (!config.actors[j]) continue;
    const ActorBattleConfig& part = *config.actors[j];
    std::vector<RPG::Enemy_Action> actions;
    part.get_all_used_slots().for_each([&](int32_t skill) {
      // Returning here skips just this skill; the walk over the slots goes on. A skill placed in
      // two slots is taken once, at its first position.
      if (skill < 1 || !Game_Troop::skill_known(skill)) return;
      if (std::any_of(actions.begin(), actions.end(), [skill](const auto& a) { return a.skill_id == skill; })) return;
      const auto own = std::find_if(part.auto_actions.begin(), part.auto_actions.end(),
                                    [skill](const auto& a) { return a && a->skill_id == skill; });
      if (own != part.auto_actions.end()) {
        // The player's own settings for the skill are copied as a clone, so the record does not
        // share them with the configuration. A skill without settings gets the plain action built
        // below.
        actions.push_back((*own)->clone());
        return;
      }
      RPG::Enemy_Action action;
      action.kind = 1;
      action.skill_id = skill;
      action.int_e = -1;
      actions.push_back(action);
    });
    PublicData::PublicActorData& actor = record.actors[j];
    actor.class_id = part.class_id;
    actor.auto_actions = std::move(actions);
    actor.costume_id = part.costume_id;
    const auto& classes = Globals::data_classes;
    // Class ids start at 1 and the list at 0, so class 3 is classes[2]. An id outside the list
    // leaves the earlier class name in place.
    if (part.class_id >= 1 && static_cast<size_t>(part.class_id) <= classes.size() && classes[part.class_id - 1]) {
      actor.class_name = classes[part.class_id - 1]->name;
    }
    if (Globals::game_classes) {
      // Weapon and armour come from the game's state of that class; if it has none, the record
      // keeps the equipment it was built with.
      if (const Game_Class* game_class = Globals::game_classes->get_Item(part.class_id)) {
        actor.weapon_id = game_class->weapon_id;
        actor.armor_ids = {game_class->armor1_id, game_class->armor2_id, game_class->armor3_id, game_class->armor4_id};
      }
    }
  }
}

// Discards the previous my_data completely. The first configuration marked public is applied and
// later ones are ignored; without one, the record shows the party as it is.
void Net_PublicData::refreshMyData() {
  my_data = generate_public_data_from_local_state();
  if (!Globals::game_battle_configurations) return;
  for (const auto& config : Globals::game_battle_configurations->configurations) {
    if (config && config->is_public) {
      ApplyBattleConfigOnPublicData(*config, my_data);
      return;
    }
  }
}

// ---- Publishing ----

std::optional<std::string> Net_PublicData::getMd5(FileManager& files, const std::string& name) {
  // A missing file gives no digest, which differs from any real one. Before the first upload there
  // is no sent copy, so commit sees a change.
  if (!files.FileExists(name)) return std::nullopt;
  const std::vector<uint8_t> bytes = files.getBytes(name);
  MD5 md5;
  std::string hex;
  for (uint8_t byte : md5.ComputeHash(bytes)) {
    // Two hex digits and the terminating zero; the leading zero matters, as byte 5 must give "05"
    // to keep the digest at 32 characters.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

// Without registration or a save folder it returns at once and the callback is not called.
// Otherwise the record passes through three file names: new when written, upload while it is being
// sent, and sent once the server has accepted both calls.
void Net_PublicData::commit(std::function<void(bool)> done) {
  if (!SocialUtilities::get_is_registered() || !RPG::FileTools::Saves) return;
  refreshMyData();
  FileManager& files = *RPG::FileTools::Saves;
  try {
    files.writeToFile(kNewRecordFile, my_data);
    // Equal digests mean the server was last sent this same content, so both server calls are
    // spared.
    if (getMd5(files, kNewRecordFile) == getMd5(files, kSentFile)) {
      completedCommit(std::string(Wire::kSuccess));
      if (done) done(true);
      return;
    }
    files.RenameFile(kNewRecordFile, kUploadFile, true);
  } catch (const std::exception& error) {
    net_public_data::LogLine(std::string("The public record could not be stored: ") + error.what());
    if (done) done(false);
    return;
  }
  // The summary goes only after the record itself arrived: a failed upload leaves the last-sent
  // copy as it was, so the next commit tries again.
  const std::string name = RPG::Preferences::get_displayname();
  // Name, level and classes are read now and captured by value, so the later summary describes the
  // moment the record was made, whatever the game has done since.
  const int32_t level = Globals::game_party ? static_cast<int32_t>(Globals::game_party->get_avg_level()) : 0;
  const int32_t classes = Globals::game_actors ? Game_Party::get_packed_class_preview() : 0;
  // The callback captures no pointer to this object, so it still works if another save replaces
  // the object before the reply.
  RUVev::WebServices::SendPublicBlob(files, kUploadFile, [name, level, classes, done](const std::string& reply) {
    if (!reply.starts_with(Wire::kSuccess)) {
      net_public_data::LogLine("The public record could not be uploaded: " + reply);
      if (done) done(false);
      return;
    }
    RUVev::WebServices::SendPublicGameData(name, level, classes, [done](const std::string& summary) {
      const bool sent = completedCommit(summary);
      if (done) done(sent);
    });
  });
}

// Returns true only when the server accepted the data and the local files are in order. If the
// rename fails, the next commit still compares with the older sent copy.
bool Net_PublicData::completedCommit(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    net_public_data::LogLine("The public record was not published: " + reply);
    return false;
  }
  net_public_data::LogLine("The public record is up to date");
  const auto files = RPG::FileTools::Saves;
  if (!files) return false;
  try {
    if (files->FileExists(kUploadFile)) files->RenameFile(kUploadFile, kSentFile, true);
  } catch (const std::exception& error) {
    net_public_data::LogLine(std::string("The sent public record could not be kept: ") + error.what());
    return false;
  }
  return true;
}

// Both ids have to match. When nothing was removed, no upload is started.
void Net_PublicData::remove_message(int32_t map_id, int32_t event_id) {
  const auto removed = std::erase_if(my_data.messages, [&](const Net_Message& message) {
    return message.map_id == map_id && message.event_id == event_id;
  });
  if (removed > 0) commit();
}

// ---- The friends' records ----

void Net_PublicData::refresh_net_data(std::function<void()> done) {
  // The exchange tests and sets the flag in one step. A call made while the friends list is being
  // fetched is dropped together with its callback.
  if (refreshing_.exchange(true)) return;
  on_refreshed_ = std::move(done);
  // The reply may come after this object was replaced; the weak pointer then fails to lock and the
  // reply is ignored.
  std::weak_ptr<Net_PublicData> self = weak_from_this();
  ProcFactory::Friends_Total_List_Proc([self](bool ok, const std::shared_ptr<ProcedureData>& data) {
    if (auto me = self.lock()) me->totalListReceived(ok, data);
  })->run();
}

void Net_PublicData::totalListReceived(bool ok, const std::shared_ptr<ProcedureData>& data) {
  if (!ok) {
    const auto reply = data ? data->get<std::string>(ProcedureData::kReplyText) : std::nullopt;
    net_public_data::LogLine("The friends list could not be refreshed: " + reply.value_or("no reply"));
    // Clearing the flag lets a later call try again; the friends' records from before stay in use.
    refreshing_ = false;
    return;
  }
  // The list was applied on the game thread before this completion ran.
  Globals::RunOnNextUpdate([self = weak_from_this()] {
    auto me = self.lock();
    if (!me) return;
    // Leftovers of an earlier refresh are removed before the new names go in.
    me->queue_.clear();
    me->incoming_data_.clear();
    for (const FriendConnection& entry : SocialUtilities::friend_list) {
      if (entry.type == FriendConnection::Friend && !entry.name.empty()) me->queue_.push_back(entry.name);
    }
    me->refreshing_ = false;
    if (me->queue_.empty()) {
      // The member is emptied before the call, so a callback that starts another refresh can store
      // its own without losing it.
      if (auto done = std::exchange(me->on_refreshed_, nullptr)) done();
      return;
    }
    me->download_next();
  });
}

// Needs a non-empty queue. The name stays at the front until its reply arrives, because
// on_PublicDataReceived reads it from there.
void Net_PublicData::download_next() {
  std::weak_ptr<Net_PublicData> self = weak_from_this();
  ProcFactory::PublicData_GetBlob_Proc(queue_.front(), [self](bool ok, const std::shared_ptr<ProcedureData>& data) {
    if (auto me = self.lock()) me->on_PublicDataReceived(ok, data);
  })->run();
}

void Net_PublicData::on_PublicDataReceived(bool ok, const std::shared_ptr<ProcedureData>& data) {
  // With nothing queued the reply belongs to no name, and front() on an empty queue would be
  // undefined.
  if (queue_.empty()) return;
  const std::string name = queue_.front();
  const auto reply = data ? data->get<std::string>(ProcedureData::kReplyText) : std::nullopt;
  // A failed download does not stop the others. That friend gets no entry in incoming_data_ and so
  // disappears from friends_data when the refresh finishes.
  if (ok && reply && reply->starts_with(Wire::kSuccess)) {
    // A later download of the same name replaces the earlier one.
    if (auto record = ProcFactory::ReadDownloadedRecord(name)) {
      // Such a record is logged and still stored; update_net_messages and update_net_variables are
      // the ones that pass it over.
      if (record->get_cheater()) net_public_data::LogLine("The public record of " + name + " breaks the game's rules");
      incoming_data_.insert_or_assign(name, std::move(*record));
    }
  }
  queue_.pop_front();
  if (!queue_.empty()) {
    download_next();
    return;
  }
  // The last step changes map events and game variables, so it waits for the game's next update
  // instead of running inside the download's completion.
  Globals::RunOnNextUpdate([self = weak_from_this()] {
    if (auto me = self.lock()) me->finish_refresh();
  });
}

// The old signs go first, then the records are swapped, and only then are signs and variables made
// from the new ones. The callback runs last and sees the finished state.
void Net_PublicData::finish_refresh() {
  remove_net_messages();
  friends_data = std::move(incoming_data_);
  // A moved-from map has no guaranteed content, so it is emptied explicitly for the next refresh.
  incoming_data_.clear();
  update_net_messages();
  update_net_variables();
  if (auto done = std::exchange(on_refreshed_, nullptr)) done();
}

void Net_PublicData::remove_net_messages() {
  if (Globals::game_system) Globals::game_system->remove_net_events();
}

void Net_PublicData::update_net_messages() {
  if (!Globals::game_system) return;
  for (const auto& [name, record] : friends_data) {
    if (record.get_cheater()) continue;
    for (const Net_Message& message : record.messages) {
      RPG::Event event = Factories::EventFactory::CreateNetMessage(net_public_data::SignText(name, message.text),
                                                                   message.x, message.y);
      // The id is set before the event is handed on, so the game system and the current map know
      // the sign by the same number.
      event.id = next_event_id_++;
      Globals::game_system->add_event_net(message.map_id, event);
      // The map the player is on gets the sign directly as well, so it is there without entering
      // the map again.
      if (Globals::game_map && Globals::game_map->get_map_id() == message.map_id) Globals::game_map->add_event(event);
    }
  }
}

void Net_PublicData::update_net_variables() {
  // The pointers refer into friends_data, which must not change while this method runs.
  std::vector<const PublicData*> records;
  for (const auto& [name, record] : friends_data) {
    if (!record.get_cheater()) records.push_back(&record);
  }
  // The friend is drawn with a generator of its own: a refresh may run during a battle whose
  // recording replays the game's generator.
  static Random draw(int32_t(std::random_device{}() & 0x7fffffff));
  // Takes the first record in shuffled order that carries the wanted kind of values, or null when
  // no friend has them.
  const auto pick = [&records](bool primary) -> const PublicData* {
    for (const PublicData* record : Ext_Enumerable::shuffle(records, &draw)) {
      if (primary ? record->has_primary_shared_values : record->has_secondary_shared_values) return record;
    }
    return nullptr;
  };
  // The two groups are drawn separately and may come from different friends. Positions 0 and 1 are
  // ids 97 and 98, positions 2 to 17 are ids 120 to 135. When no record fits, the received
  // variables keep their earlier values.
  if (const PublicData* record = pick(true)) net_public_data::CopyPairs(*record, 0, 1);
  if (const PublicData* record = pick(false)) net_public_data::CopyPairs(*record, 2, kSharedCount - 1);
}
