#pragma once
// Every actor of a game by id, set up from the database the first time it is asked for.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "util/ibinarizable.h"

class Game_Actor;

class Game_Actors : public IBinarizable {
 public:
  static constexpr int32_t kSlotCount = 50;
  // Per hero 1..4 (entry 0 empty): three pairs of characteristic indices.
  static const std::array<std::vector<std::pair<int32_t, int32_t>>, 5> hero_stat_pairs;

  Game_Actors();
  ~Game_Actors() override;
  Game_Actors(Game_Actors&&) noexcept;
  Game_Actors& operator=(Game_Actors&&) noexcept;

  // Asked at every look at the party in battle: an actor made already is found without a call.
  Game_Actor* get_Item(int32_t actor_id) {
    if (actor_id >= 1 && static_cast<size_t>(actor_id) < actors.size()) {
      if (Game_Actor* made = actors[static_cast<size_t>(actor_id)].get()) return made;
    }
    return make_Item(actor_id);
  }
  Game_Actor* operator[](int32_t actor_id) { return get_Item(actor_id); }

  // Slot count, then per slot a presence flag and the actor record.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<std::unique_ptr<Game_Actor>> actors;

 private:
  // get_Item for an id out of the table (throws) or an actor not made yet.
  Game_Actor* make_Item(int32_t actor_id);
};
