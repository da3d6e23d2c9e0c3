// Character sprites: the cell chosen from the sheet's naming rules, the walking cells drawn per
// direction and step, tile graphics, animations, balloons and event clones.
#include <gtest/gtest.h>

#include <memory>

#include "data/animation.h"
#include "map/game_character.h"
#include "map/game_event_clone.h"
#include "map/game_map.h"
#include "render/sprite_character.h"
#include "render/sprite_event_clone.h"
#include "render/tilemap.h"
#include "sprite_fixture.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

// Each test writes fields of the one shared character, then lets the sprite's constructor or
// update() turn them into a texture, cell and position. Checks read either the sprite's fields or
// the pixels it leaves in the fixture's target. A field changed after construction needs another
// update() before anything is compared.
class SpriteCharacterTest : public SpriteTest {
 protected:
  // The base set-up comes first because it creates the device, the cache and the cleared target.
  // The character's tile has to leave room inside the 192 x 160 target for a balloon reaching 80
  // pixels above its feet and for a clone two tiles to the right.
  void SetUp() override {
    SpriteTest::SetUp();
    Globals::game_map = std::make_shared<Game_Map>();
    character.moveto(2, 2);
  }
  // These globals and static texture slots outlive the test object. A leftover animation, for one,
  // would shift the entries that the animation test finds by position.
  void TearDown() override {
    Globals::game_map.reset();
    Globals::data_animations.clear();
    TileMap2D::bitmaps = {};
    SpriteTest::TearDown();
  }

  // A sprite of the character showing that sheet.
  std::unique_ptr<Sprite_Character> Showing(const std::string& name, int32_t index = 0) {
    // Name and index are set before construction because the constructor already picks the cell.
    // Several tests check it without calling update().
    character.character_name = name;
    character.character_index = index;
    return std::make_unique<Sprite_Character>(Rectangle(0, 0, 544, 416), &character);
  }
  // Where the cell's top-left corner lands: the sprite stands on its bottom centre.
  static Point CellCorner(const Sprite& s) { return {s.x - s.src_rect.Width / 2, s.y - s.src_rect.Height}; }

  // Sprites keep this object's address, so every sprite made in one test follows the same
  // character.
  Game_Character character;
};

TEST_F(SpriteCharacterTest, CellSizeFollowsTheSheetName) {
  struct Case {
    const char* folder;
    const char* name;
    int w, h;
    int cw, ch;
  };
  // Picture size, then expected cell size. golem_large has 192 / 3 = 64 by 256 / 4 = 64, and
  // $ghost has 120 / 3 = 40 by 200 / 4 = 50.
  const Case cases[] = {
      {"graphics/characters", "townsfolk", 384, 256, 32, 32},     // 12 x 8 cells
      {"graphics/characters", "golem_large", 192, 256, 64, 64},   // large suffix
      {"graphics/characters", "mouse_small", 384, 256, 32, 32},   // small suffix
      {"graphics/characters", "knight_tall", 96, 192, 32, 48},    // tall suffix
      {"graphics/characters", "$ghost", 120, 200, 40, 50},        // one-character prefix
      {"graphics/characters", "ghost_single_b", 90, 100, 30, 25}, // one-character marker
      {"graphics/battlers", "wyvern", 150, 130, 150, 130},        // a single image
  };
  for (const Case& c : cases) {
    // The resource cache reads "$" as "_".
    std::string file = c.name;
    // Only the file name changes; the character keeps the "$", which the sprite needs to see the
    // prefix.
    if (file[0] == '$') file[0] = '_';
    AddPicture(c.folder, file, c.w, c.h, Color::White());
    auto sprite = Showing(c.name);
    EXPECT_EQ(Point(sprite->cw, sprite->ch), Point(c.cw, c.ch)) << c.name;
    EXPECT_EQ(sprite->origin, platform::Vector2(float(c.cw / 2), float(c.ch))) << c.name;
    EXPECT_EQ(sprite->src_rect, Rectangle(c.cw, 0, c.cw, c.ch)) << c.name;  // pattern 1, facing down
  }
  // The sample's sheets: people, the object sheet and the one-character statue.
  EXPECT_EQ(Showing("actors")->src_rect.Height, 48);
  EXPECT_EQ(Showing("!objects")->src_rect, Rectangle(32, 0, 32, 32));
  EXPECT_EQ(Showing("$statue")->src_rect, Rectangle(32, 0, 32, 48));
}

TEST_F(SpriteCharacterTest, CellsByIndexDirectionAndPattern) {
  AddPicture("graphics/characters", "townsfolk", 384, 256, Color::White());
  auto sprite = Showing("townsfolk", 5);
  struct Case {
    int32_t direction, pattern;
    Point cell;  // column, row
  };
  // Index 5 starts at column 3, row 4; pattern 3 shows the middle column.
  for (const Case c : {Case{2, 0, {3, 4}}, Case{4, 1, {4, 5}}, Case{6, 2, {5, 6}}, Case{8, 3, {4, 7}}}) {
    // Direction adds direction / 2 - 1 rows and pattern adds columns: direction 8 with pattern 3
    // gives row 4 + 3 = 7 and column 3 + 1 = 4.
    character.direction = c.direction;
    character.pattern = c.pattern;
    sprite->update();
    EXPECT_EQ(sprite->src_rect, Rectangle(c.cell.X * 32, c.cell.Y * 32, 32, 32)) << c.direction << "/" << c.pattern;
  }
  // Another index on the same sheet: the same texture, the next cell.
  const auto texture = sprite->bitmap;
  // The sheet name stays the same here, so the sprite must notice a change of index alone.
  character.character_index = 6;
  sprite->update();
  EXPECT_EQ(sprite->bitmap, texture);
  // Pattern 3 is still set from the loop, hence the + 1: column 2 * 3 + 1 = 7, so X is 224.
  EXPECT_EQ(sprite->src_rect.X, (6 % 4 * 3 + 1) * 32);
}

TEST_F(SpriteCharacterTest, WalkingActorShowsItsCellForEveryDirectionAndStep) {
  auto sprite = Showing("actors", 1);
  ASSERT_TRUE(sprite->bitmap);
  for (int32_t direction : {2, 4, 6, 8}) {
    for (int32_t pattern : {0, 1, 2, 3}) {
      character.direction = direction;
      character.pattern = pattern;
      sprite->update();
      // The target is cleared on each pass, so pixels from the previous step cannot satisfy the
      // comparison.
      DrawAlone(*sprite);
      // Index 1 starts at column 3. Direction 6 with pattern 3 therefore reads column 4, row 2,
      // which is the texel corner (128, 96).
      const int32_t column = 3 + (pattern == 3 ? 1 : pattern);
      const int32_t row = (direction - 2) / 2;
      EXPECT_TRUE(Shows(*sprite->bitmap, Rectangle(column * 32, row * 48, 32, 48), CellCorner(*sprite)))
          << "direction " << direction << " pattern " << pattern;
    }
  }
  // The place, level, opacity and blend come from the character.
  EXPECT_EQ(Point(sprite->x, sprite->y), Point(character.get_screen_x(), character.get_screen_y()));
  EXPECT_EQ(sprite->z, character.get_screen_z());
  character.opacity = 100;
  character.bush_depth = 12;
  sprite->update();
  EXPECT_EQ(sprite->get_opacity(), 100);
  EXPECT_EQ(sprite->bush_depth, 12);
}

TEST_F(SpriteCharacterTest, TileGraphicUsesTheTileSheetSlot) {
  // The slot is filled before the sprite exists, since the constructor looks the sheet up.
  TileMap2D::bitmaps[6] = Solid(512, 512, Color::White());
  character.tile_id = 300;
  auto sprite = Showing("");
  EXPECT_EQ(sprite->bitmap, TileMap2D::bitmaps[6]);
  // 300 - 256 = 44, and with eight tiles to a row that is column 44 % 8 = 4, row 44 / 8 = 5.
  EXPECT_EQ(sprite->src_rect, Rectangle(4 * 32, 5 * 32, 32, 32));
  // With 28 instead of the full height of 32, the tile sits four pixels lower against y than a
  // walking cell would.
  EXPECT_EQ(sprite->origin, platform::Vector2(16, 28));
  // Ids beyond either end of the sheets give a null texture.
  EXPECT_FALSE(Sprite_Character::tileset_bitmap(-2000));
  EXPECT_FALSE(Sprite_Character::tileset_bitmap(5000));
}

TEST_F(SpriteCharacterTest, MissingSheetDrawsNothingAndKeepsTheCellSize) {
  // A real sheet is loaded first so that there is a 32 x 48 cell size to keep.
  auto sprite = Showing("actors");
  character.character_name = "";
  sprite->update();
  EXPECT_FALSE(sprite->bitmap);
  EXPECT_EQ(Point(sprite->cw, sprite->ch), Point(32, 48));
  DrawAlone(*sprite);
  // The batch is new for each test and counts from its creation, so zero means nothing at all was
  // handed to it.
  EXPECT_EQ(SpritesDrawn(), 0);
}

TEST_F(SpriteCharacterTest, AnimationRequestsStartOnceAndUnknownIdsAreDropped) {
  auto animation = std::make_unique<RPG::Animation>();
  animation->animation1_name = "anim_slash";
  Globals::data_animations.push_back(std::move(animation));
  auto sprite = Showing("actors");
  // Ids count from one: id 1 is entry 0, and id 2 below lies past the only entry.
  character.animation_id = 1;
  sprite->update();
  EXPECT_TRUE(sprite->get_isAnimation());
  EXPECT_EQ(sprite->animation, Globals::data_animations[0].get());
  // The request is cleared once taken, otherwise the next update would start the animation again.
  EXPECT_EQ(character.animation_id, 0);
  character.animation_id = 2;
  sprite->update();
  EXPECT_EQ(character.animation_id, 0);
  // The unknown id is cleared too, but the animation already running stays in place.
  EXPECT_EQ(sprite->animation, Globals::data_animations[0].get());
}

TEST_F(SpriteCharacterTest, BalloonShowsSeventySixFramesAndOutlivesTransparency) {
  auto sprite = Showing("actors");
  const auto balloons = RPG::Cache::System(Sprite_Character::kBalloonTexture);
  ASSERT_TRUE(balloons);
  character.balloon_id = 2;
  for (int update = 1; update <= 75; ++update) {
    sprite->update();
    ASSERT_TRUE(sprite->balloon_sprite) << "update " << update;
    // Cells 0 to 6 last eight updates each, and cell 7 holds from update 57 to 75. Update 56 gives
    // 55 / 8 = 6.
    const int32_t cell = update <= 56 ? (update - 1) / 8 : 7;
    // The row is the balloon id less one, so id 2 reads from Y = 32.
    const Rectangle source(cell * 32, 32, 32, 32);
    EXPECT_EQ(sprite->balloon_sprite->src_rect, source) << "update " << update;
    // Pixels are compared at updates 1, 9, 17 and so on, which include the first update of each
    // cell, and at the last one.
    if (update % 8 == 1 || update == 75) {
      // Above the character's head, standing on its bottom centre.
      DrawAlone(*sprite);
      EXPECT_TRUE(Shows(*balloons, source, Point(sprite->x - 16, sprite->y - 48 - 32))) << "update " << update;
    }
  }
  // The id is already cleared at update 75 while the balloon still shows; the next update removes
  // its sprite.
  EXPECT_EQ(character.balloon_id, 0);
  sprite->update();
  EXPECT_FALSE(sprite->balloon_sprite);
  EXPECT_EQ(sprite->balloon_duration, 0);

  // A transparent character is not drawn, but its balloon is.
  character.transparent = true;
  character.balloon_id = 1;
  sprite->update();
  EXPECT_FALSE(sprite->visible);
  DrawAlone(*sprite);
  EXPECT_TRUE(Shows(*balloons, Rectangle(0, 0, 32, 32), Point(sprite->x - 16, sprite->y - 80)));
  const Point body = CellCorner(*sprite);
  // This is the middle of the 32 x 48 body cell. The balloon ends where that cell begins, so it
  // cannot colour this pixel.
  EXPECT_EQ(Pixel(body.X + 16, body.Y + 24), Color::Transparent());
}

TEST_F(SpriteCharacterTest, EventCloneDrawsTheOriginalsCellTilesAway) {
  auto sprite = Showing("npc_elder");
  Game_EventClone clone(1, 4, 3);
  // The clone sprite borrows the original's sprite, which must outlive it.
  Sprite_EventClone clone_sprite(&clone, sprite.get());
  // The offset is the distance in tiles from the original at (2, 2): (4 - 2) * 32 = 64 and (3 - 2)
  // * 32 = 32.
  EXPECT_EQ(Point(clone_sprite.dx, clone_sprite.dy), Point(64, 32));
  EXPECT_EQ(Point(clone_sprite.get_x(), clone_sprite.get_y()), Point(sprite->x + 64, sprite->y + 32));
  EXPECT_EQ(clone_sprite.get_height(), 48);
  Begin();
  clone_sprite.Draw(0);
  End();
  const Point corner = CellCorner(*sprite);
  EXPECT_TRUE(Shows(*sprite->bitmap, sprite->src_rect, Point(corner.X + 64, corner.Y + 32)));
  // The clone's cell starts 64 pixels to the right and the cells are 32 wide, so an empty pixel
  // here shows that the original was not drawn as well.
  EXPECT_EQ(Pixel(corner.X + 16, corner.Y + 24), Color::Transparent());
}
