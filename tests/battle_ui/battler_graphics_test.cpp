// How battler sprites cut their sheets, which cell they show, and how they draw: the display
// values of the graphics registry, a dead actor lying on its side, the shadow, the after-image
// trail and the fading copy of a fallen foe.
#include <algorithm>
#include <string>
#include <vector>

#include "app/system_pictures.h"
#include "battler_sprite_fixture.h"
#include "data/battle_graphics.h"

using battler_sprite_fixture::BattlerSpriteTest;
using battler_sprite_fixture::Clip;
using battler_sprite_fixture::Event;

namespace {

// The same values the fixture paints "fighter" with, so one colour check serves that sheet and the
// ones added here.
const platform::Color kSheetColour(200, 60, 60, 255);

// The box of the pixels drawn (alpha above 0) in the target; empty when none.
platform::Rectangle DrawnBox(const platform::RenderTarget2D& target) {
  const int w = target.Width(), h = target.Height();
  const auto pixels = target.GetData(platform::Rectangle(0, 0, w, h));
  // The bounds start inside out, so the first drawn pixel sets all four. If none is found, right
  // stays at -1, which marks the empty box below.
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (pixels[size_t(y * w + x)].A == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Both edges are inclusive, hence the + 1: columns 80 to 111 make a width of 32.
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

TEST_F(BattlerSpriteTest, SheetNamesDecideTheCellSize) {
  struct Case {
    std::string name, file;
    int width, height;
    platform::Point cell;
  };
  // The name picks the grid the sheet is divided by. 256 x 256 in 4 x 4 cells gives 64 x 64, 120 x
  // 40 in 3 x 1 gives 40 x 40, and 160 x 320 in 4 x 8 gives 40 x 40. A leading $ in the name
  // becomes _ in the file name.
  const Case cases[] = {{"hero_large", "hero_large", 256, 256, {64, 64}},
                        {"$imp", "_imp", 96, 128, {32, 32}},
                        {"slime_small", "slime_small", 96, 128, {32, 32}},
                        {"ghost_tall", "ghost_tall", 96, 192, {32, 48}},
                        {"bat_strip", "bat_strip", 120, 40, {40, 40}},
                        {"party_classes", "party_classes", 160, 320, {40, 40}},
                        {"fighter", "fighter", 96, 192, {32, 48}}};
  for (const Case& c : cases) {
    // SetUp has already painted "fighter".
    if (c.file != "fighter") AddPicture("graphics/battlers", c.file, c.width, c.height, kSheetColour);
    Sprite_BattleCharacter& sprite = Add(troop, 100, 100, c.name, 2);
    EXPECT_EQ(sprite.get_cell_size(), c.cell) << c.name;
    // The origin is the middle of the cell's bottom edge, (16, 48) for a 32 x 48 cell, so a
    // sprite's x and y are where its feet stand.
    EXPECT_EQ(sprite.origin, platform::Vector2(float(c.cell.X / 2), float(c.cell.Y))) << c.name;
  }
}

TEST_F(BattlerSpriteTest, LivingBattlersShowTheSharedPoseAndTheDeadTheirFallenCell) {
  AddPicture("graphics/battlers", "_imp", 96, 128, kSheetColour);
  Sprite_BattleCharacter& imp = Add(troop, 100, 100, "$imp", 3);
  Sprite_BattleCharacter& hero = Add(party, 200, 100, "fighter", 2);
  // A single-character sheet always shows its character 1.
  EXPECT_EQ(imp.get_graphic().character_index, 1);
  // The column is static and shared by both sprites, while the row comes from each one's character
  // index. Column 2 gives the hero (2 x 32, 2 x 48) and the imp (2 x 32, 1 x 32).
  Sprite_BattleCharacter::pose_column = 2;
  imp.update();
  hero.update();
  EXPECT_EQ(hero.src_rect, platform::Rectangle(64, 96, 32, 48));
  EXPECT_EQ(imp.src_rect, platform::Rectangle(64, 32, 32, 32));
  imp.get_battler()->hp = 0;
  hero.get_battler()->hp = 0;
  imp.update();
  hero.update();
  // The shared column no longer counts for the dead. The imp takes column 1 of row 3, (32, 96);
  // the hero keeps its own row 2 and takes column 3, (96, 96).
  EXPECT_EQ(imp.src_rect, platform::Rectangle(32, 96, 32, 32));
  EXPECT_EQ(hero.src_rect, platform::Rectangle(96, 96, 32, 48));
  // A fallen foe vanishes; a fallen actor stays to be seen.
  static_cast<battler_fixture::TestBattler*>(hero.get_battler())->actor = true;
  imp.update();
  hero.update();
  EXPECT_FALSE(imp.visible);
  EXPECT_TRUE(hero.visible);
  // Static, so the value would otherwise carry over into later tests.
  Sprite_BattleCharacter::pose_column = 0;
}

TEST_F(BattlerSpriteTest, TheGraphicsRegistryGivesPointerFaceAndShadowByBaseName) {
  auto record = std::make_shared<RPG::BattleGraphics>();
  record->point_a = {3, -40};
  record->point_b = {15, 12};
  record->point_c = {0, -8};
  record->float_a = 1.5f;
  record->float_b = 0.5f;
  Globals::battle_graphics["fighter"] = record;
  AddPicture("graphics/battlers", "Fighter_battler", 96, 192, kSheetColour);
  AddPicture("graphics/battlers", "fighter_02", 96, 192, kSheetColour);
  AddPicture("graphics/battlers", "stranger", 96, 192, kSheetColour);
  // All three names find the one record filed under "fighter": case and the endings _battler and
  // _02 do not count in the lookup.
  for (const char* name : {"fighter", "Fighter_battler", "fighter_02"}) {
    Sprite_BattleCharacter& sprite = Add(troop, 100, 100, name);
    EXPECT_EQ(sprite.get_pointer_offset(), platform::Point(3, -40)) << name;
    // The record's point is the middle of a 22 x 20 box: (15 - 11, 12 - 10) gives (4, 2). Without
    // a record the point is (0, 0), hence the (-11, -10) of the stranger.
    EXPECT_EQ(sprite.get_face_rect(), platform::Rectangle(4, 2, 22, 20)) << name;
    EXPECT_EQ(sprite.get_shadow_scale(), platform::Vector2(1.5f, 0.5f)) << name;
  }
  Sprite_BattleCharacter& stranger = Add(troop, 100, 100, "stranger");
  EXPECT_EQ(stranger.get_pointer_offset(), platform::Point(0, 0));
  EXPECT_EQ(stranger.get_face_rect(), platform::Rectangle(-11, -10, 22, 20));
  EXPECT_EQ(stranger.get_shadow_scale(), platform::Vector2(0, 0));
}

TEST_F(BattlerSpriteTest, TheShadowLiesUnderTheFeetUnlessTheGraphicHasNoRecord) {
  auto record = std::make_shared<RPG::BattleGraphics>();
  record->point_c = {0, -8};
  Globals::battle_graphics["fighter"] = record;
  SystemPictures::battler_shadow = Solid(32, 8, platform::Color(0, 0, 0, 255));
  AddPicture("graphics/battlers", "stranger", 96, 192, kSheetColour);
  for (const char* name : {"fighter", "stranger"}) {
    Sprite_BattleCharacter& sprite = Add(troop, 96, 100, name);
    sprite.update();
    DrawAlone(sprite);
    // The feet stand at y 100 and the cell covers rows 52 to 99, so anything drawn at row 104
    // comes from the shadow. Row 90 lies inside the cell and shows the sheet.
    const bool shadowed = Pixel(96, 104).A > 0;
    EXPECT_EQ(shadowed, std::string(name) == "fighter") << name;
    EXPECT_EQ(Pixel(96, 90), kSheetColour) << name;
  }
  SystemPictures::battler_shadow.reset();
}

TEST_F(BattlerSpriteTest, ADeadActorLiesOnItsSideSixteenPixelsLower) {
  Sprite_BattleCharacter& hero = Add(party, 96, 100);
  static_cast<battler_fixture::TestBattler*>(hero.get_battler())->actor = true;
  hero.update();
  DrawAlone(hero);
  // Standing, the 32 x 48 cell hangs from its origin (16, 48) at (96, 100), which puts its corner
  // at (80, 52).
  EXPECT_EQ(DrawnBox(*target_), platform::Rectangle(80, 52, 32, 48));
  hero.get_battler()->hp = 0;
  hero.update();
  DrawAlone(hero);
  const platform::Rectangle lying = DrawnBox(*target_);
  // Width and height change places because the drawing turns the cell a quarter, though the
  // sprite's own angle stays 0.
  EXPECT_EQ(lying.Width, 48);
  EXPECT_EQ(lying.Height, 32);
  // Only reaching below the old foot line is checked here, not by how many pixels.
  EXPECT_GT(lying.Bottom(), 100);
  // Drawing leaves the sprite where it stood.
  EXPECT_EQ(hero.y, 100);
  EXPECT_EQ(hero.z, 103);
  EXPECT_EQ(hero.get_angle(), 0);
}

TEST_F(BattlerSpriteTest, AFallenFoesAnimationPlaysOutAndItsCopyFadesOnTheStage) {
  Sprite_BattleCharacter& foe = Add(troop, 96, 100);
  std::vector<std::unique_ptr<Sprite>> collapsed;
  // The sink takes ownership of the copy. It is static and captures a local vector, so it must not
  // be called after this test; TearDown clears it.
  Sprite_BattleCharacter::collapse_sink = [&](std::unique_ptr<Sprite> copy) { collapsed.push_back(std::move(copy)); };
  foe.get_battler()->hp = 0;
  foe.Collapse();
  ASSERT_EQ(collapsed.size(), 1u);
  const Sprite& copy = *collapsed.front();
  ASSERT_TRUE(copy.bitmap);
  // The copy's bitmap is three cells wide but only the first holds the battler: x 16 shows the
  // sheet, while x 64, where the third cell begins, is transparent. Sharing the foe's x and origin
  // puts that first cell where the foe stood.
  EXPECT_EQ(copy.bitmap->Width(), 3 * kCellWidth);
  EXPECT_EQ(copy.bitmap->Height(), kCellHeight);
  EXPECT_EQ(Texel(*copy.bitmap, kCellWidth / 2, kCellHeight / 2), kSheetColour);
  EXPECT_EQ(Texel(*copy.bitmap, 2 * kCellWidth, kCellHeight / 2).A, 0);
  EXPECT_EQ(copy.x, 96);
  EXPECT_EQ(copy.origin, foe.origin);
  // The foe itself is gone, but the animation that struck it still draws.
  foe.Sprite_Base::start_animation(Globals::data_animations[0].get(), false);
  foe.update();
  EXPECT_FALSE(foe.visible);
  Begin();
  foe.Draw(0);
  End();
  // The foe is invisible by now and its copy is not drawn here, so a count above zero comes from
  // the animation.
  const long long with_animation = SpritesDrawn();
  EXPECT_GT(with_animation, 0);
}

TEST_F(BattlerSpriteTest, TheTrailKeepsTheEightNewestPlacesNewestFirst) {
  Sprite_BattleCharacter& foe = Add(troop, 96, 100);
  foe.start_animation(Clip({Event(RPG::EventType::Trail, 0, 0),
                            Event(RPG::EventType::Move, 0, 1.0f, RPG::RelativeTo::Self, RPG::RelativeTo::Self, {},
                                  {60, 0, 0})}),
                      {});
  // Twelve rounds make more places than the eight kept, so the oldest must have dropped out.
  for (int frame = 0; frame < 12; ++frame) {
    foe.update();
    DrawAlone(foe);
  }
  ASSERT_TRUE(foe.get_trail_on());
  const auto& trail = foe.get_trail_positions();
  ASSERT_EQ(trail.size(), 8u);
  EXPECT_EQ(trail.front().X, float(foe.x));
  // Read backwards the list runs from oldest to newest, and a troop battler moves right here, so X
  // may not fall. Equal neighbours pass, as the comparison is strict.
  EXPECT_TRUE(std::is_sorted(trail.rbegin(), trail.rend(),
                             [](platform::Vector2 a, platform::Vector2 b) { return a.X < b.X; }));
}
