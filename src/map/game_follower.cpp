/*
 * Gives a follower the look of an actor and ties its drawing level to the player's. setup() copies
 * the sheet graphic once, so a later change of the actor's graphic shows only after another
 * setup() or set_actor().
 */
#include "map/game_follower.h"

#include "app/globals.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

Game_Follower::Game_Follower() { through = true; }

Game_Follower::Game_Follower(int32_t actor_id) : Game_Follower() {
  actor = actor_id;
  setup();
}

void Game_Follower::setup() {
  if (actor == -1) {
    character_name.clear();
    character_index = 0;
  } else {
    const Game_Actor& shown = *Globals::game_actors->get_Item(actor);
    character_name = shown.character_name;
    character_index = shown.character_index;
  }
  opacity = 255;
  blend_type = 0;
  priority_type = 0;
}

void Game_Follower::set_actor(int32_t actor_id) {
  actor = actor_id;
  setup();
}

void Game_Follower::update_bush_depth() {
  if (get_object() || get_jumping()) {
    bush_depth = 0;
  } else if (Globals::game_map && Globals::game_map->bush(x, y)) {
    // A follower still moving keeps its earlier depth and sinks by 8 only once it stands.
    if (!get_moving()) bush_depth = 8;
  } else {
    bush_depth = 0;
  }
}

int32_t Game_Follower::get_screen_z() const {
  return Globals::game_player ? Globals::game_player->get_screen_z() : Game_Character::get_screen_z();
}

int32_t Game_Follower::get_screen_y() const { return Game_Character::get_screen_y() - 1; }

void Game_Follower::binary_write(Common::BinaryWriter& writer) const {
  Game_Character::binary_write(writer);
  writer.WriteInt32(actor);
}

void Game_Follower::binary_read(Common::BinaryReader& reader) {
  Game_Character::binary_read(reader);
  // setup() is not run here, so the graphic stays as the base class's read left it.
  actor = reader.ReadInt32();
}
