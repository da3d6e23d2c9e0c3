/*
 * Counts down the event timer, keeps the run-time events of each map and moves the state through a
 * binary record. A second table remembers which event ids came from the network, so that those
 * events can be taken out before a write. The record carries no field names, so binary_read must
 * take the fields in exactly the order binary_write puts them.
 */
#include "state/game_system.h"

#include <algorithm>

#include "app/globals.h"
#include "data/event.h"
#include "data/system.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

// An absent record still fills its place, because binary_read takes one there unconditionally.
void WriteAudio(Common::BinaryWriter& writer, const RPG::AudioFile* audio) {
  if (audio)
    audio->binary_write(writer);
  else
    RPG::AudioFile::WriteEmpty(writer);
}

}  // namespace

Game_System::Game_System() = default;
Game_System::Game_System(Common::BinaryReader& reader) { binary_read(reader); }
Game_System::~Game_System() = default;

RPG::ME* Game_System::get_battle_end_me() {
  return Globals::data_system ? &Globals::data_system->battle_end_me : nullptr;
}

void Game_System::set_battle_end_me(RPG::ME me) {
  if (Globals::data_system) Globals::data_system->battle_end_me = std::move(me);
}

void Game_System::update() {
  // Once the timer has reached 0, later calls return here, so the steps below run on one frame
  // only although timer_working stays true.
  if (!timer_working || timer <= 0) return;
  if (!timer_paused) --timer;
  if (timer != 0) return;
  const Game_Variables& variables = *Globals::game_variables;
  if (variables.contains(kTimerCommonEventVariable) && variables.get_Item(kTimerCommonEventVariable) > 0)
    Globals::game_temp->reserved_common_event = variables.get_Item(kTimerCommonEventVariable);
  if (Globals::game_temp->get_in_battle()) Globals::game_temp->set_next_scene(Game_Temp::kMapSceneRequest);
}

void Game_System::add_event(int32_t map_id, RPG::Event event) { events_[map_id].push_back(std::move(event)); }

void Game_System::add_event_net(int32_t map_id, RPG::Event event) {
  // The id is taken first because the event is moved away on the next line.
  const int32_t event_id = event.id;
  add_event(map_id, std::move(event));
  net_event_ids_[map_id].push_back(event_id);
}

const std::vector<RPG::Event>& Game_System::get_events(int32_t map_id) const {
  // The list is static so that the returned reference outlives the call.
  static const std::vector<RPG::Event> kNone;
  auto it = events_.find(map_id);
  return it == events_.end() ? kNone : it->second;
}

void Game_System::remove_event(int32_t map_id, int32_t event_id) {
  // A removed sign of the public records is no longer theirs to take down.
  if (auto ids = net_event_ids_.find(map_id); ids != net_event_ids_.end()) std::erase(ids->second, event_id);
  auto it = events_.find(map_id);
  if (it == events_.end()) return;
  std::erase_if(it->second, [event_id](const RPG::Event& event) { return event.id == event_id; });
  if (it->second.empty()) events_.erase(map_id);
}

void Game_System::remove_net_events() const {
  for (const auto& [map_id, ids] : net_event_ids_) {
    auto it = events_.find(map_id);
    // remove_event can erase a map's events while its emptied id list stays behind.
    if (it == events_.end()) continue;
    // Only ids were remembered, so another event with the same id on that map is removed too.
    std::erase_if(it->second, [&ids](const RPG::Event& event) { return std::ranges::count(ids, event.id) != 0; });
  }
  net_event_ids_.clear();
}

void Game_System::binary_write(Common::BinaryWriter& writer) const {
  remove_net_events();
  writer.WriteInt32(timer);
  writer.WriteBoolean(timer_working);
  writer.WriteBoolean(timer_paused);
  writer.WriteBoolean(save_disabled);
  writer.WriteBoolean(menu_disabled);
  writer.WriteBoolean(encounter_disabled);
  writer.WriteInt32(save_count);
  writer.WriteInt32(version_id);
  WriteAudio(writer, battle_bgm_ ? &*battle_bgm_ : nullptr);
  WriteAudio(writer, get_battle_end_me());
  writer.WriteInt32(static_cast<int32_t>(events_.size()));
  for (const auto& [map_id, events] : events_) {
    writer.WriteInt32(map_id);
    // The count is 0 for a map whose events all came from the network and were just removed.
    writer.WriteInt32(static_cast<int32_t>(events.size()));
    for (const RPG::Event& event : events) event.binary_write(writer);
  }
}

void Game_System::binary_read(Common::BinaryReader& reader) {
  timer = reader.ReadInt32();
  timer_working = reader.ReadBoolean();
  timer_paused = reader.ReadBoolean();
  save_disabled = reader.ReadBoolean();
  menu_disabled = reader.ReadBoolean();
  encounter_disabled = reader.ReadBoolean();
  save_count = reader.ReadInt32();
  version_id = reader.ReadInt32();
  // After a read the battle music is present, even if there was none at the write.
  battle_bgm_.emplace(reader);
  // The jingle is read even when there is no system record to take it, which keeps the reader at
  // the right place for the counts that follow.
  set_battle_end_me(RPG::ME(reader));
  events_.clear();
  net_event_ids_.clear();
  const int32_t maps = reader.ReadCount();
  for (int32_t m = 0; m < maps; ++m) {
    // Looking up the id makes the map's entry, so a map saved with no events gets an empty list.
    std::vector<RPG::Event>& events = events_[reader.ReadInt32()];
    const int32_t count = reader.ReadCount();
    for (int32_t i = 0; i < count; ++i) {
      RPG::Event& event = events.emplace_back(reader);
      event.DigestParameters();
    }
  }
}
