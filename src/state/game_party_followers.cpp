// The followers behind the player and the list of the player's recent steps they repeat:
// follower i repeats the step the player made i + 1 steps earlier.
#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "map/game_follower.h"
#include "map/game_player.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_variables.h"

namespace {
// While on, no follower is shown.
constexpr int32_t kHideFollowersSwitch = 2;
// Total seconds at which the extra follower of variable 54 leaves; 0 for never.
constexpr int32_t kExtraFollowerExpiryVariable = 188;

// Repeats one recorded step. The bool is read through a lambda because only the four straight
// moves carry one; diagonal steps never touch the parameter, and a jump holds a list of offsets
// instead. Reading the wrong kind would throw.
void perform(Game_Follower& follower, const Game_MoveListElement& step) {
  const auto flag = [&step] { return std::get<bool>(step.parameter); };
  switch (step.code) {
    case 1: follower.move_lower_left(); break;
    case 2: follower.move_down(flag()); break;
    case 3: follower.move_lower_right(); break;
    case 4: follower.move_left(flag()); break;
    case Game_MoveListElement::kJump: {
      // A saved jump without its two offsets is skipped rather than read past its end.
      const auto& offsets = std::get<std::vector<int32_t>>(step.parameter);
      if (offsets.size() >= 2) follower.jump(offsets[0], offsets[1]);
      break;
    }
    case 6: follower.move_right(flag()); break;
    case 7: follower.move_upper_left(); break;
    case 8: follower.move_up(flag()); break;
    case 9: follower.move_upper_right(); break;
    default: break;
  }
}
}  // namespace

// The leader does not follow, so four members and an extra follower make 4. An empty party can
// give -1, which update_followers raises to 0 before converting to an unsigned size.
int32_t Game_Party::calc_follower_count() const {
  const Game_Variables& variables = *Globals::game_variables;
  const bool extra = variables.contains(54) && variables.get_extra_follower() > 0;
  return static_cast<int32_t>(actors.size()) - 1 + (extra ? 1 : 0);
}

// Puts all followers on the player's tile and forgets the recorded steps, which would lead them
// wrong from their new place. The list is left empty; the reserve only sets room aside.
void Game_Party::gather_followers(size_t count) {
  const Game_Player& player = *Globals::game_player;
  for (auto& follower : followers) {
    if (!follower) continue;
    follower->x = player.x;
    follower->y = player.y;
  }
  move_list.clear();
  move_list.reserve(count);
}

// The extra follower stands last, so dropping the back removes it. `count` was worked out while it
// was still there and must shrink too, or update_followers would create a replacement at once.
void Game_Party::expire_extra_follower(size_t& count) {
  Game_Variables& variables = *Globals::game_variables;
  const int32_t expiry = variables.get_Item(kExtraFollowerExpiryVariable);
  // An expiry equal to the current total has not passed yet; the follower leaves once the total is
  // greater.
  if (variables.get_extra_follower() <= 0 || expiry == 0 || expiry >= Globals::getTotalTimeSeconds()) return;
  if (!followers.empty()) followers.pop_back();
  if (count > 0) --count;
  variables.set_extra_follower(0);
  variables.set_Item(kExtraFollowerExpiryVariable, 0);
  variables.set_extra_follower(-1);
}

// Brings the followers in line with the party, then adjusts the step list and updates each
// follower. Expiry comes first, so that the sizes compared below already leave out a departed
// extra follower.
void Game_Party::update_followers() {
  size_t count = static_cast<size_t>(std::max(0, calc_follower_count()));
  expire_extra_follower(count);
  if (followers.size() != count) {
    const Game_Player& player = *Globals::game_player;
    while (followers.size() < count) {
      followers.push_back(std::make_unique<Game_Follower>());
      Game_Follower& joined = *followers.back();
      joined.setup();
      // A member who joins on the map steps out from the leader, not across the map from its corner.
      joined.moveto(player.x, player.y);
      joined.direction = player.direction;
    }
    followers.resize(count);
    gather_followers(count);
  }
  // The list moves towards one entry per follower by one entry a call. With three followers,
  // update_move makes it four long and the next call drops the oldest step. After a clear, nulls
  // fill it up, and a null makes its follower stand still.
  if (move_list.size() < followers.size()) {
    move_list.push_back(nullptr);
  } else if (move_list.size() > followers.size()) {
    move_list.pop_back();
  }
  const Game_Player& player = *Globals::game_player;
  const bool hidden = player.get_transparent() || Globals::game_switches->get_Item(kHideFollowersSwitch);
  for (size_t k = 0; k < followers.size(); ++k) {
    Game_Follower* follower = followers[k].get();
    if (!follower) continue;
    // Follower 0 shows the second member, as the first is the leader. A follower beyond the
    // members is the extra one and takes its actor from the variable.
    const bool member = k + 1 < actors.size();
    follower->set_actor(member ? actors[k + 1] : Globals::game_variables->get_extra_follower());
    follower->move_speed = player.move_speed + (player.get_dash() ? 1 : 0);
    follower->update();
    follower->transparent = hidden;
  }
}

void Game_Party::moveto_party(int32_t x, int32_t y) {
  for (auto& follower : followers) {
    if (follower) follower->moveto(x, y);
  }
  // Steps made before the move no longer fit the new position, so they go before the followers are
  // updated.
  move_list.clear();
  update_followers();
}

// Followers move first, on the older steps; the new one then goes to the front, for follower 0 to
// repeat at the player's next step. With an empty list the step is not recorded, as when nobody
// follows.
void Game_Party::update_move(int32_t code, Game_MoveListElement::Parameter param) {
  move_party();
  if (!move_list.empty()) move_list.insert(move_list.begin(), std::make_unique<Game_MoveListElement>(code, std::move(param)));
}

void Game_Party::move_party() {
  for (size_t i = 0; i < followers.size() && i < move_list.size(); ++i) {
    if (!followers[i]) {
      // A gap in the line also blanks the steps of those behind it, so they stand still in this
      // pass instead of walking on.
      for (size_t j = i; j < move_list.size(); ++j) move_list[j].reset();
    } else if (move_list[i]) {
      perform(*followers[i], *move_list[i]);
    }
  }
}
