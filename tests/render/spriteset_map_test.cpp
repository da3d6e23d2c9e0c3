// The map sprite set: which events get which sprites, the tile sheets it loads, events drawn with
// the tiles, and the margins outside which sprites are not drawn.
#include <gtest/gtest.h>

#include "map/game_event.h"
#include "platform/texture.h"
#include "render/sprite.h"
#include "render/sprite_character.h"
#include "sample_map_fixture.h"

namespace {

class SpritesetMapTest : public SampleMapTest {};

}  // namespace

TEST_F(SpritesetMapTest, LoadsTheNineSheetsOfTheTileSet) {
  Show(kHarbour);
  for (int slot = 0; slot < TileMap2D::kSheetCount; ++slot) {
    ASSERT_TRUE(spriteset->get_bitmap(slot)) << "slot " << slot;
    EXPECT_FALSE(spriteset->get_bitmap(slot)->IsDisposed());
  }
  EXPECT_EQ(spriteset->get_bitmap(0)->Width(), 512);
  EXPECT_EQ(spriteset->get_bitmap(4)->Height(), 512);
  EXPECT_EQ(Spriteset_Map::SheetName(1, 0), "tiles_a2");
  EXPECT_EQ(Spriteset_Map::SheetName(5, 3), "tiles_b3");
}

TEST_F(SpritesetMapTest, TileMapEventsAreDrawnWithTheTilesNotAsCharacters) {
  Show(kHarbour);
  const Game_Event* signpost = Globals::game_map->events.at(1).get();
  ASSERT_EQ(spriteset->tilemap->baked_sprites.size(), 1u);
  EXPECT_EQ(spriteset->tilemap->baked_sprites[0]->character, signpost);
  EXPECT_EQ(spriteset->get_sprite_for_event(signpost), nullptr);
  // Its sprite was updated once at creation: it shows its tile.
  EXPECT_EQ(spriteset->tilemap->baked_sprites[0]->tile_id, 9);
  ASSERT_FALSE(spriteset->character_sprites.empty());
  EXPECT_EQ(spriteset->character_sprites.back()->character, Globals::game_player.get());

  // Making the lists again replaces the tile-map sprite instead of adding a second one.
  spriteset->create_characters();
  EXPECT_EQ(spriteset->tilemap->baked_sprites.size(), 1u);
}

TEST_F(SpritesetMapTest, SpritesJustOutsideTheMarginsAreNotDrawn) {
  Sprite sprite;
  sprite.src_rect = {0, 0, 48, 48};
  const struct {
    int x, y;
    bool in_view;
  } cases[] = {
      {-23, 100, true}, {-24, 100, false},                                      // half the width at the left
      {Globals::screen_width + 23, 100, true}, {Globals::screen_width + 24, 100, false},
      {100, -47, true}, {100, -48, false},                                      // the height above
      {100, Globals::screen_height + 47, true}, {100, Globals::screen_height + 48, false},
  };
  for (const auto& c : cases) {
    sprite.x = c.x;
    sprite.y = c.y;
    EXPECT_EQ(Spriteset_Map::inView(sprite), c.in_view) << c.x << ", " << c.y;
  }
}
