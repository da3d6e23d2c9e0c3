#pragma once
// The player's standing with the online services: whether this device has an account and whether
// the game is connected to the services now. The online code keeps `connesso` up to date; until it
// connects, the game plays offline.
#include <cstdint>

namespace SocialUtilities {

// True while the game is connected to the online services.
inline bool connesso = false;

// An account with a user name that is not blank.
bool get_is_registered();

// The player's arena rank, kept in game variable 97; 0 while none is known or no game is loaded.
inline constexpr int32_t kRankVariable = 97;
int32_t get_Rank();
void set_Rank(int32_t rank);

}  // namespace SocialUtilities
