#pragma once
// The saved system state of a game: the event timer, the save, menu and encounter permissions, the
// save counter, the database version of the last save, the battle music, and the map events added
// while playing (by scripts, or from the network as other players' messages).
#include <cstdint>
#include <optional>
#include <vector>

#include "data/audio_file.h"
#include "util/ibinarizable.h"
#include "util/ordered_map.h"

namespace RPG {
class Event;
}

class Game_System : public IBinarizable {
 public:
  // The variable holding the common event that the timer reserves when it runs out.
  static constexpr int32_t kTimerCommonEventVariable = 440;

  Game_System();
  explicit Game_System(Common::BinaryReader& reader);
  ~Game_System() override;

  // Absent until set or read from a save.
  const std::optional<RPG::BGM>& get_battle_bgm() const { return battle_bgm_; }
  void set_battle_bgm(RPG::BGM bgm) { battle_bgm_ = std::move(bgm); }
  // The battle-end jingle lives in the database's system record (Globals::data_system); null
  // while there is none.
  static RPG::ME* get_battle_end_me();
  static void set_battle_end_me(RPG::ME me);

  // One frame of the event timer. When it runs out, the common event in variable 440 (when
  // positive) is reserved, and a running battle is asked to return to the map.
  void update();
  // Whether the map and the battle show the timer: while it works and has time left. A timer that
  // ran out keeps working (events still test it) but is no longer shown at zero.
  bool timer_shown() const { return timer_working && timer > 0; }

  // Appends the event to the map's run-time events.
  void add_event(int32_t map_id, RPG::Event event);
  // The same, remembering that the event came from the network.
  void add_event_net(int32_t map_id, RPG::Event event);
  // The map's run-time events; an empty list when it has none.
  const std::vector<RPG::Event>& get_events(int32_t map_id) const;
  // Removes every run-time event of that id from the map; a map left without any loses its entry.
  void remove_event(int32_t map_id, int32_t event_id);
  // Removes the events that came from the network (a map may keep an empty list) and forgets them.
  // Const because writing a record runs it on the live tables.
  void remove_net_events() const;
  // The maps with run-time events, in the order they were added.
  const Common::OrderedMap<int32_t, std::vector<RPG::Event>>& run_time_events() const { return events_; }

  // Removes the network events first, so they are never saved.
  void binary_write(Common::BinaryWriter& writer) const override;
  // The battle-end jingle read replaces that of Globals::data_system.
  void binary_read(Common::BinaryReader& reader) override;

  int32_t timer = 0;  // frames
  bool timer_working = false;
  bool timer_paused = false;
  bool save_disabled = false;
  bool menu_disabled = false;
  bool encounter_disabled = false;
  int32_t save_count = 0;
  int32_t version_id = 0;

 private:
  std::optional<RPG::BGM> battle_bgm_;
  // Mutable because writing a record removes the network events from the live tables.
  mutable Common::OrderedMap<int32_t, std::vector<RPG::Event>> events_;
  mutable Common::OrderedMap<int32_t, std::vector<int32_t>> net_event_ids_;
};
