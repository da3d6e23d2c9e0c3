#pragma once
// One timed instance of a state on a battler. A battler holds a state as a list of tokens; each
// carries a power (its number of stacks) and, on the battle timeline, runs out on its own and may
// tick damage over time. The timeline names tokens by their id.
#include <cstdint>
#include <string>
#include <vector>

#include "util/ibinarizable.h"

class Game_Battler;
namespace RPG {
class State;
}

class Token : public IBinarizable {
 public:
  // The most total power a state may hold, by state id; ids at or past the end hold up to
  // kDefaultLimit.
  static std::vector<int32_t> token_limit;
  static constexpr int32_t kDefaultLimit = 10;

  // Every field 0, no id taken.
  Token() = default;
  // A new token of a state, its duration and tick scaled by the caster's level when the state
  // says so (the caster may be null). Takes the next unique id.
  Token(int32_t state_id, int32_t power, const Game_Battler* caster);

  // The id is not stored: reading gives the token a fresh unique id.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  const RPG::State& get_state() const;
  std::string ToString() const;

  // Unique for the life of the process, across battles and loaded saves.
  int32_t id = 0;
  int32_t state_id = 0;
  // A token with power below 1 is worn out.
  int32_t power = 0;
  // Base amount of each damage-over-time tick.
  int32_t tick_amount = 0;
  // Time units on the battle timeline until the token ends, and between two ticks.
  float duration = 0;
  float interval = 0;
  bool from_passive = false;

 private:
  static int32_t take_id();
};
