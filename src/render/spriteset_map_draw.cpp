// Drawing the map's sprite set: tiles, characters in view, event clones, the light map, pictures
// and the parallax.
#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "map/game_map.h"
#include "render/particle_engine.h"
#include "render/sprite_character.h"
#include "render/sprite_event_clone.h"
#include "render/sprite_minimap.h"
#include "render/sprite_picture.h"
#include "render/sprite_wrapped.h"
#include "render/spriteset_map.h"
#include "render/tilemap.h"

namespace {

// A sprite of that place and size shows at least partly: it may stick out by its height above
// and below and by half its width at the sides.
bool Visible(int32_t x, int32_t y, int32_t w, int32_t h) {
  return y > -h && x > -(w / 2) && y < Globals::screen_height + h && x < Globals::screen_width + w / 2;
}

}  // namespace

bool Spriteset_Map::inView(const Sprite& sprite) {
  return Visible(sprite.x, sprite.y, sprite.get_width(), sprite.get_height());
}

bool Spriteset_Map::inView(const Sprite_EventClone& clone) {
  return Visible(clone.get_x(), clone.get_y(), clone.get_width(), clone.get_height());
}

void Spriteset_Map::draw_tiles() {
  tilemap->DrawTiles();
  if (tilemap->minimap) tilemap->minimap->Draw(0);
}

void Spriteset_Map::draw_characters(int32_t offset_x) {
  for (const auto& sprite : character_sprites)
    if (inView(*sprite)) sprite->Draw(offset_x);
}

void Spriteset_Map::draw_clones(int32_t offset_x) {
  for (const auto& clone : clone_sprites)
    if (inView(*clone)) clone->Draw(offset_x);
}

void Spriteset_Map::draw_pictures(int32_t offset_x) {
  if (TileMap2D::InBattle()) return;
  for (const auto& sprite : picture_sprites)
    if (sprite->bitmap) sprite->Draw(offset_x);
}

void Spriteset_Map::draw(std::optional<int32_t> offset_x) {
  draw_tiles();
  const int32_t offset = offset_x.value_or(TileMap2D::ShakeOf(&Game_Set::current()));
  draw_characters(offset);
  draw_clones(offset);
  Particle_Engine::Draw(offset);
  // The light map darkens everything drawn so far, and none of the pictures.
  tilemap->DrawLight();
  draw_pictures(offset);
}

void Spriteset_Map::DrawNoLight() {
  draw_tiles();
  const int32_t offset = TileMap2D::ShakeOf(&Game_Set::current());
  draw_characters(offset);
  draw_pictures(offset);
  draw_clones(offset);
}

void Spriteset_Map::DrawParallax(bool skip) {
  if (skip) return;
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Deferred);
  parallax->Draw(TileMap2D::ShakeOf(Globals::game_map.get()));
  if (Globals::sprite_batch->drawing()) Globals::sprite_batch->End();
}
