/*
 * Builds the sprites of the current set and refreshes them every frame. The tile map comes first
 * because static event sprites and minimap pins are handed to it, while moving characters stay in
 * a list owned here. Clones and the follower bookkeeping hold bare pointers into that list; its
 * sprites are owned through unique pointers, so they keep their addresses when the list grows or
 * shifts. Each update first matches followers to the party, then passes the scroll to the tiles,
 * and only then updates backgrounds, characters, lights and pictures.
 */
#include "render/spriteset_map.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "app/globals.h"
#include "data/cache.h"
#include "data/rpg_map.h"
#include "map/game_event.h"
#include "map/game_event_clone.h"
#include "map/game_follower.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/particle_engine.h"
#include "render/sprite_character.h"
#include "render/sprite_event_clone.h"
#include "render/sprite_minimap.h"
#include "render/sprite_picture.h"
#include "render/sprite_wrapped.h"
#include "render/tilemap.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "state/party_unlocks.h"

const std::array<const char*, 9> Spriteset_Map::sheet_names = {"a1", "a2", "a3", "a4", "a5", "b", "c", "d", "e"};

namespace {

// The number after a name's prefix, when the whole rest is one.
bool NumberAfter(const std::string& name, std::string_view prefix, int32_t& number) {
  // For prefix "map", "map12" gives 12, while "map", "map12b" and a number too large for the type
  // fail. A minus sign is accepted, so callers must check the range. The number may have been
  // written even when the result is false.
  if (name.rfind(prefix, 0) != 0) return false;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, number);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

Spriteset_Map::Spriteset_Map() {
  // The viewport is copied into the sprites made below, and both characters and pins need the tile
  // map, so this order matters. The closing update gives the sprites their state before the first
  // draw.
  create_viewports();
  create_tilemap();
  create_parallax();
  create_characters();
  create_pictures();
  if (Game_Set::current().map_id == Game_Map::kOverworldMapId) create_minimap_pins();
  update();
}

// Runs before the members are destroyed, while the sprites still exist.
Spriteset_Map::~Spriteset_Map() { Particle_Engine::forget_spriteset(this); }

std::string Spriteset_Map::SheetSuffix(int32_t number) { return number >= 1 ? std::to_string(number) : kDefaultSuffix; }

std::string Spriteset_Map::SheetName(int32_t slot, int32_t number) {
  // Slot 0 with number 2 gives "tiles_a12". A slot outside the nine names throws.
  return std::string(kSheetPrefix) + sheet_names.at(slot) + SheetSuffix(number);
}

void Spriteset_Map::create_viewports() { viewport = {0, 0, Globals::screen_width, Globals::screen_height}; }

void Spriteset_Map::create_tilemap() {
  tilemap = std::make_unique<TileMap2D>(viewport);
  PrepareBitmapTiles();
  Game_Set& set = Game_Set::current();
  RPG::Map* map = set.get_map();
  // The tile map keeps pointers to the map's data and, below, to the set's passages, so both must
  // stay alive while it uses them.
  tilemap->map_data = map ? &map->data : nullptr;
  const auto* game_map = dynamic_cast<const Game_Map*>(&set);
  // A set that is not a Game_Map has no camera bounds and gets an empty rectangle.
  tilemap->camera_bounds = game_map ? game_map->camera_bounds : platform::Rectangle();
  tilemap->reptiles(&TileMap2D::tile_replacements);
  tilemap->passages = &set.passages;
  if (map) {
    const int32_t size = TileMap2D::maxi_tile_size;
    // Rounded up, so a partly filled block at the edge still counts: with a size of 10, 25 columns
    // make 3 blocks.
    tilemap->maxi_count_x = (map->data.xsize() + size - 1) / size;
    tilemap->maxi_count_y = (map->data.ysize() + size - 1) / size;
  }
  if (set.map_id == Game_Map::kOverworldMapId) tilemap->CreateMiniMap();
}

void Spriteset_Map::PrepareBitmapTiles() {
  for (int32_t slot = 0; slot < TileMap2D::kSheetCount; ++slot) {
    const int32_t number = Globals::game_variables ? Globals::game_variables->get_tilemap_index(slot) : 0;
    // Only the last slot has a fallback; the others build their name even when the suffix is
    // empty.
    const bool named = slot < TileMap2D::kSheetCount - 1 || !SheetSuffix(number).empty();
    tilemap->SetBitmap(slot, RPG::Cache::System(named ? SheetName(slot, number) : kFallbackSheet));
  }
}

void Spriteset_Map::create_parallax() {
  parallax = std::make_unique<Sprite_Wrapped>(viewport);
  parallax->visible = true;
  parallax->z = 1;
}

void Spriteset_Map::create_characters() {
  // Clones point at character sprites, so they go before the sprites do.
  clone_sprites.clear();
  character_sprites.clear();
  // Tile-map sprites of an earlier call are replaced, not kept twice.
  tilemap->baked_sprites.clear();
  Game_Set& set = Game_Set::current();
  for (const auto& [id, event] : set.events) {
    if (!event || !event->event || !event->event->needs_update) continue;
    auto sprite = std::make_unique<Sprite_Character>(viewport, event.get());
    // Static events are updated once here and handed to the tile map; update() does not visit them
    // again.
    if (event->event->static_event) {
      sprite->update();
      tilemap->baked_sprites.push_back(std::move(sprite));
    } else {
      character_sprites.push_back(std::move(sprite));
    }
  }
  for (const auto& [id, clone] : set.event_clones) {
    if (!clone || !clone->event || !clone->event->event || !clone->event->event->needs_update) continue;
    // An original drawn with the tiles has no character sprite to copy; such clones are not shown.
    if (Sprite_Character* original = get_sprite_for_event(clone->event.get()))
      clone_sprites.push_back(std::make_unique<Sprite_EventClone>(clone.get(), original));
  }
  // Runs before vehicles, followers and the player are added, so the light textures are prepared
  // from event sprites only.
  if (Globals::autolight_settings && Globals::autolight_settings->get_enabled() && !set.events.empty())
    tilemap->CreateLightSubTextures(character_sprites);
  // These still point at sprites freed above. Emptying them also makes the sync below see the
  // party's followers as not yet drawn.
  drawn_followers.clear();
  follower_sprites.clear();
  // Must be set before the sync, which asks it whether followers may be shown.
  followers_here = !TileMap2D::InBattle() && set.map_id != Game_Map::kOverworldMapId;
  if (TileMap2D::InBattle()) return;
  if (Globals::game_map)
    for (const auto& vehicle : Globals::game_map->vehicles)
      if (vehicle) character_sprites.push_back(std::make_unique<Sprite_Character>(viewport, vehicle.get()));
  if (Globals::game_player)
    character_sprites.push_back(std::make_unique<Sprite_Character>(viewport, Globals::game_player.get()));
  sync_follower_sprites();
}

bool Spriteset_Map::shows_followers() const {
  const bool hidden = Globals::game_switches && Globals::game_switches->get_Item(kHideFollowersSwitch);
  return followers_here && !hidden && Globals::game_party;
}

bool Spriteset_Map::followers_in_line() const {
  size_t drawn = 0;
  if (shows_followers()) {
    for (const auto& follower : Globals::game_party->followers) {
      if (!follower) continue;
      // The size test comes first to keep the index in range. With A and B drawn, a party of A and
      // C fails here at the second place, and a party of A alone fails the final count.
      if (drawn == drawn_followers.size() || drawn_followers[drawn] != follower.get()) return false;
      ++drawn;
    }
  }
  return drawn == drawn_followers.size();
}

void Spriteset_Map::sync_follower_sprites() {
  if (followers_in_line()) return;
  std::vector<Game_Follower*> shown;
  if (shows_followers())
    for (const auto& follower : Globals::game_party->followers)
      if (follower) shown.push_back(follower.get());
  const auto is_follower_sprite = [this](const Sprite* sprite) {
    return std::ranges::find(follower_sprites, sprite) != follower_sprites.end();
  };
  // Generators are looked up by sprite, so they are removed while the sprites still exist.
  for (const Sprite_Character* sprite : follower_sprites) Particle_Engine::remove_generator(sprite);
  std::erase_if(character_sprites, [&](const auto& sprite) { return is_follower_sprite(sprite.get()); });
  // Emptied only after the erase, whose test searches this list.
  follower_sprites.clear();
  // Followers walk behind the player, whose sprite comes last.
  auto at = character_sprites.end();
  if (!character_sprites.empty() && character_sprites.back()->character == Globals::game_player.get()) --at;
  for (Game_Follower* follower : shown) {
    auto sprite = std::make_unique<Sprite_Character>(viewport, follower);
    follower->z_override = 0;
    follower_sprites.push_back(sprite.get());
    // Inserting may move the vector's storage, so the position is taken anew from the result.
    // Stepping past the new sprite keeps the party's order: event, player becomes event, A, player
    // and then event, A, B, player.
    at = std::next(character_sprites.insert(at, std::move(sprite)));
  }
  // Recorded last, so the next check compares against what was really built.
  drawn_followers.assign(shown.begin(), shown.end());
}

void Spriteset_Map::create_pictures() {
  picture_sprites.clear();
  const Game_Screen* screen = Globals::game_map ? Globals::game_map->screen.get() : nullptr;
  for (int32_t i = 0; i < kPictureCount; ++i) {
    Game_Picture* picture =
        (screen && i < static_cast<int32_t>(screen->pictures.size())) ? screen->pictures[i].get() : nullptr;
    auto sprite = std::make_unique<Sprite_Picture>(viewport, picture);
    sprite->update();
    picture_sprites.push_back(std::move(sprite));
  }
}

void Spriteset_Map::create_minimap_pins() {
  const RPG::Map* map = Game_Set::current().get_map();
  if (!map || !tilemap->minimap) return;
  const Party_Unlocks* unlocks =
      Globals::game_party ? Globals::game_party->party_unlocks.get() : nullptr;
  // Reads the events of the map's record, so a pin marks the recorded tile and not where the event
  // has moved since. The conditions are tested once, when the set is built.
  for (const auto& [id, event] : map->events) {
    int32_t number = 0;
    bool pinned = false;
    // The number comes from a name typed in the map data, so it is checked against the list before
    // indexing.
    if (NumberAfter(event.name, kVisitedMapPin, number)) {
      pinned = unlocks && number >= 0 && number < static_cast<int32_t>(unlocks->visited_maps.size()) &&
               unlocks->visited_maps[number];
    } else if (NumberAfter(event.name, kSwitchPin, number)) {
      pinned = Globals::game_switches && Globals::game_switches->get_Item(number);
    }
    if (pinned) tilemap->minimap->add_pin(event.x, event.y);
  }
}

void Spriteset_Map::update() {
  sync_follower_sprites();
  update_tilemap();
  update_parallax();
  for (const auto& sprite : character_sprites) sprite->update();
  // Follows the character updates so that the lights are given this frame's sprites.
  tilemap->UpdateLights(character_sprites);
  for (const auto& sprite : picture_sprites) sprite->update();
}

void Spriteset_Map::update_tilemap() {
  const Game_Set& set = Game_Set::current();
  // The set's scroll counts eighths of a pixel: 2568 becomes 321.
  ox = set.display_x / 8;
  oy = set.display_y / 8;
  tilemap->view_x = ox;
  tilemap->view_y = oy;
  tilemap->Update();
}

void Spriteset_Map::update_parallax() {
  const Game_Set& set = Game_Set::current();
  // The texture is fetched only when the name changes, but the origin is worked out at every
  // update because it follows the scroll.
  if (set.parallax_name != parallax_name) {
    parallax_name = set.parallax_name;
    if (!parallax_name.empty()) parallax->bitmap = RPG::Cache::Parallax(parallax_name);
  }
  parallax->origin = platform::Vector2(static_cast<float>(set.calc_parallax_x(parallax->bitmap.get())),
                                       static_cast<float>(set.calc_parallax_y(parallax->bitmap.get())));
  parallax->update();
}

void Spriteset_Map::pre_draw() { tilemap->pre_draw(); }

std::shared_ptr<platform::Texture2D> Spriteset_Map::get_bitmap(int32_t slot) const {
  // The sheets are a static table of TileMap2D, not part of this set's own tile map.
  return TileMap2D::bitmaps.at(slot);
}

Sprite_Character* Spriteset_Map::get_sprite_for_event(const Game_Event* e) const {
  // Static events are not in this list, so they give null.
  for (const auto& sprite : character_sprites)
    if (sprite->character == e) return sprite.get();
  return nullptr;
}

// Ends the set's use: update() and DrawParallax() both need the parallax that is released here.
void Spriteset_Map::Dispose() {
  dispose_tilemap();
  dispose_characters();
  dispose_pictures();
  clone_sprites.clear();
  parallax.reset();
}

void Spriteset_Map::dispose_tilemap() { tilemap->Dispose(); }

void Spriteset_Map::dispose_characters() {
  for (const auto& sprite : character_sprites) sprite->dispose();
}

void Spriteset_Map::dispose_pictures() {
  for (const auto& sprite : picture_sprites) sprite->dispose();
}
