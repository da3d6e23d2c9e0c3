#include "battle/token.h"

#include <cstdio>

#include "battle/battle_records.h"
#include "battle/game_battler.h"
#include "battle/wrap32.h"
#include "data/state.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

// States 25, 64 and 65 hold at most one power; every other state up to 65 holds ten.
std::vector<int32_t> DefaultLimits() {
  std::vector<int32_t> limits(66, Token::kDefaultLimit);
  limits[0] = 0;
  for (int32_t id : {25, 64, 65}) limits[static_cast<size_t>(id)] = 1;
  return limits;
}

// The counter never goes back, so an expiry or tick filed for one token can never reach another
// token that holds an old id, whether it came from an earlier battle or from a save.
uint32_t next_token_id = 0;

}  // namespace

std::vector<int32_t> Token::token_limit = DefaultLimits();

int32_t Token::take_id() { return static_cast<int32_t>(next_token_id++); }

Token::Token(int32_t state_id_, int32_t power_, const Game_Battler* caster)
    : id(take_id()), state_id(state_id_), power(power_) {
  const RPG::State& record = get_state();
  const float base = static_cast<float>(record.duration) / 10.0f;
  if (!record.battler_duration) {
    duration = base;
    return;
  }
  const float level = caster ? 2.0f * static_cast<float>(caster->get_level()) : 0.0f;
  duration = base * Game_Battler::calc_speed_f(level) + 0.01f;
  interval = duration / 6.0f;
  tick_amount = Wrap32::mul(Wrap32::mul(power_, Game_Battler::calc_damage_f(level)), 3) / 6;
}

const RPG::State& Token::get_state() const { return BattleRecords::state_in_place(state_id); }

std::string Token::ToString() const {
  char text[64];
  std::snprintf(text, sizeof text, "%dx %g", power, static_cast<double>(duration));
  return text;
}

void Token::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(state_id);
  writer.WriteInt32(power);
  writer.WriteInt32(tick_amount);
  writer.WriteSingle(duration);
  writer.WriteSingle(interval);
  writer.WriteBoolean(from_passive);
}

void Token::binary_read(Common::BinaryReader& reader) {
  id = take_id();
  state_id = reader.ReadInt32();
  power = reader.ReadInt32();
  tick_amount = reader.ReadInt32();
  duration = reader.ReadSingle();
  interval = reader.ReadSingle();
  from_passive = reader.ReadBoolean();
}
