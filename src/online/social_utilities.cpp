#include "online/social_utilities.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "data/preferences.h"

namespace SocialUtilities {

bool get_is_registered() {
  const std::string name = RPG::Preferences::get_username();
  return std::any_of(name.begin(), name.end(), [](unsigned char c) { return !std::isspace(c); });
}

}  // namespace SocialUtilities
