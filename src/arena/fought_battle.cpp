/*
 * Turns one diary record into a FoughtBattle, reading all numbers before filling anything, so the
 * caller gets a whole entry or none.
 */
#include "arena/fought_battle.h"

#include "online/social_utilities.h"
#include "online/wire_protocol.h"

std::optional<FoughtBattle> FoughtBattle::Parse(const std::string& text) {
  const std::vector<std::string> fields = SocialUtilities::SplitFields(text, Wire::kFieldSeparator);
  // Surplus fields are refused too: a stray separator in a name would shift the numbers behind it.
  if (fields.size() != size_t(kFieldCount)) return std::nullopt;
  const auto result = SocialUtilities::ParseInt(fields[3]);
  const auto challenger_rank = SocialUtilities::ParseInt(fields[4]);
  const auto defender_rank = SocialUtilities::ParseInt(fields[5]);
  const auto time = SocialUtilities::ParseInt(fields[6]);
  if (!result || !challenger_rank || !defender_rank || !time) return std::nullopt;
  FoughtBattle battle;
  battle.battle_id = fields[0];
  battle.first_name = fields[1];
  battle.second_name = fields[2];
  // Kept from the challenger's view, matching first_name and first_rank.
  battle.result = *result;
  battle.first_rank = *challenger_rank;
  battle.second_rank = *defender_rank;
  battle.date = *time;
  return battle;
}
