/*
 * Binds an id and a tile to the event of that id in a set. Only the id and the tile are saved, so
 * refresh() has to run after a load to fill `event`.
 */
#include "map/game_event_clone.h"

#include "map/game_event.h"
#include "map/game_set.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

void Game_EventClone::refresh(const Game_Set& set) {
  const Game_Set::EventMap& events = set.events;
  auto it = events.find(event_id);
  event = it == events.end() ? nullptr : it->second;
  // Not lowered again when a later refresh() finds the source.
  if (!event) missing = true;
}

std::string Game_EventClone::debug_text() const {
  return "clone of event " + std::to_string(event_id) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
         ")" + (event ? ": " + event->name() : missing ? ": missing" : "");
}

void Game_EventClone::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(event_id);
  writer.WriteInt32(x);
  writer.WriteInt32(y);
}

void Game_EventClone::binary_read(Common::BinaryReader& reader) {
  event_id = reader.ReadInt32();
  x = reader.ReadInt32();
  y = reader.ReadInt32();
}
