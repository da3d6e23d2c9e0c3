#pragma once
// The player's standing with the online services: whether this device has an account and whether
// the game is connected to the services now. The online code keeps `connesso` up to date; until it
// connects, the game plays offline.
namespace SocialUtilities {

// True while the game is connected to the online services.
inline bool connesso = false;

// An account with a user name that is not blank.
bool get_is_registered();

}  // namespace SocialUtilities
