#pragma once
// Brookvale's post box: the first visit leaves a welcome mail, and every visit opens the mail page.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kPostBoxId = 40;
inline constexpr int32_t kPostBoxX = 26, kPostBoxY = 15;
// The data text of the welcome mail: title, subject, recipient and body.
inline constexpr const char* kWelcomeMailKey = "post_welcome";

RPG::Event TownPostBox();

}  // namespace samplegame
