#pragma once
// A second place where an existing event shows: the clone has no state of its own, and lookups at
// its tile find the source event.
#include <cstdint>
#include <memory>
#include <string>

#include "util/ibinarizable.h"

class Game_Event;
class Game_Set;

class Game_EventClone : public IBinarizable {
 public:
  Game_EventClone() = default;
  Game_EventClone(int32_t event_id_, int32_t x_, int32_t y_) : event_id(event_id_), x(x_), y(y_) {}

  // Finds the source event among the events of `set`; a clone whose source is absent stays missing.
  void refresh(const Game_Set& set);
  bool pos(int32_t px, int32_t py) const { return x == px && y == py; }
  std::string debug_text() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::shared_ptr<Game_Event> event;
  int32_t event_id = 0;
  int32_t x = 0;
  int32_t y = 0;
  bool missing = false;
};
