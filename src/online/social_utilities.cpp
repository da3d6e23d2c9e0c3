#include "online/social_utilities.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/globals.h"
#include "data/preferences.h"
#include "state/game_variables.h"

namespace SocialUtilities {

bool get_is_registered() {
  const std::string name = RPG::Preferences::get_username();
  return std::any_of(name.begin(), name.end(), [](unsigned char c) { return !std::isspace(c); });
}

int32_t get_Rank() { return Globals::game_variables ? Globals::game_variables->get_Item(kRankVariable) : 0; }

void set_Rank(int32_t rank) {
  if (Globals::game_variables) Globals::game_variables->set_Item(kRankVariable, rank);
}

}  // namespace SocialUtilities
