#include "state/game_actors.h"

#include <stdexcept>
#include <string>

#include "state/game_actor.h"
#include "util/binary_extensions.h"

const std::array<std::vector<std::pair<int32_t, int32_t>>, 5> Game_Actors::hero_stat_pairs = {{
    {},
    {{2, 5}, {2, 6}, {0, 3}},
    {{1, 5}, {1, 3}, {2, 4}},
    {{0, 4}, {0, 6}, {5, 7}},
    {{7, 3}, {7, 6}, {1, 4}},
}};

Game_Actors::Game_Actors() : actors(kSlotCount) {}
Game_Actors::~Game_Actors() = default;
Game_Actors::Game_Actors(Game_Actors&&) noexcept = default;
Game_Actors& Game_Actors::operator=(Game_Actors&&) noexcept = default;

Game_Actor* Game_Actors::make_Item(int32_t actor_id) {
  if (actor_id < 1 || static_cast<size_t>(actor_id) >= actors.size()) {
    throw std::out_of_range("actor table id " + std::to_string(actor_id));
  }
  auto& slot = actors[static_cast<size_t>(actor_id)];
  if (slot) return slot.get();
  // The actor is in its slot before its set-up: the set-up can reach the party, whose members
  // include this actor, and must find it rather than create it again.
  slot = std::make_unique<Game_Actor>();
  try {
    slot->initialize(actor_id);
  } catch (...) {
    slot.reset();
    throw;
  }
  return slot.get();
}

void Game_Actors::binary_write(Common::BinaryWriter& writer) const {
  BinaryExtensions::binary_write(actors, writer);
}

void Game_Actors::binary_read(Common::BinaryReader& reader) {
  actors = BinaryExtensions::ReadRecordList<Game_Actor>(reader);
}
