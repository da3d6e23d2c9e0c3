// What a hero's class shows: its costume in the hero's place of the party's class graphics, and
// the class in the game variables the content reads.
#include "app/globals.h"
#include "app/graphics_management.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_variables.h"

namespace {
// Variable 49 + hero id holds the position (1..10) of the hero's class among its own.
constexpr int32_t kClassPositionBase = 49;
constexpr int32_t kClassesPerHero = 10;
}  // namespace

void Game_Actor::RefreshActorGraphics() {
  if (actor_id > kLastHero) return;
  if (Globals::graphics && Globals::sprite_batch)
    Globals::graphics->CopyClassGraphics(*Globals::sprite_batch, get_game_class()->get_costume_id(), actor_id - 1);
  Game_Variables& variables = *Globals::game_variables;
  variables.set_Item(kClassPositionBase + actor_id, class_id - kClassesPerHero * actor_id + kClassesPerHero);
  const Game_Party* party = Globals::game_party.get();
  if (party && !party->actors.empty() && party->actors.front() == actor_id) variables.set_party_leader_class(class_id);
}
