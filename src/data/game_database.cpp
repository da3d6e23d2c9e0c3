/*
 * Defines the database's special members where every record type is complete. The header only
 * forward-declares those types, and a unique_ptr needs the full type to delete its object, so a
 * new record type needs its include here too.
 */
#include "data/game_database.h"

#include "data/actor.h"
#include "data/animation.h"
#include "data/area.h"
#include "data/battle_graphics.h"
#include "data/class.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/perk.h"
#include "data/rpg_map.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "util/local_dictionary.h"

Game_Database::Game_Database() = default;
Game_Database::~Game_Database() = default;
Game_Database::Game_Database(Game_Database&&) noexcept = default;
Game_Database& Game_Database::operator=(Game_Database&&) noexcept = default;
