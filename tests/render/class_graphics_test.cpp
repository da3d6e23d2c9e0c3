// The party's class graphics: the shipped sheet copied into a render target that the characters
// lookup serves, each hero's place redrawn with the costume of its class (frames shrunk into the
// 32 x 32 cells), and the class written into the game variables the content reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/graphics_management.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/file_tools.h"
#include "sprite_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "state/world_battle_provider.h"
#include "util/file_manager.h"
#include "util/random.h"

using platform::Color;

namespace {

constexpr Color kSheetGrey{90, 90, 90, 255};
// Only the first two get a picture file; kMissingCostume must stay without one.
constexpr int kCostumeA = 101, kCostumeB = 103, kMissingCostume = 999;

// The colour of frame (column, row) of a test costume: every frame differs, and so do costumes.
Color FrameColour(int costume, int column, int row) {
  // The largest values, 160 for column 2 and 180 for row 3, fit a byte, and the steps are far
  // wider than rounding. Every costume other than kCostumeA gets blue 20, so a third one would
  // look like kCostumeB.
  return {uint8_t(40 + 60 * column), uint8_t(30 + 50 * row), uint8_t(costume == kCostumeA ? 200 : 20), 255};
}

// Builds a small game world for each test: a grey sheet, two costume files, class and actor
// records, then the game objects that stand on them. Nothing is drawn into the sheet yet; a test
// calls MakeClassesGraphics itself when it wants that.
class ClassGraphicsTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // The sheet holds 4 x 2 places of 96 x 128 pixels, each 3 x 4 cells of 32. The flat grey
    // matches no costume frame, so untouched places can be told apart.
    AddPicture(RPG::Cache::kCharactersFolder, GraphicsManagement::kClassesSheet, 384, 256, kSheetGrey);
    AddCostume(kCostumeA);
    AddCostume(kCostumeB);
    Globals::graphics = std::make_shared<GraphicsManagement>(&device());
    for (int32_t id = 1; id <= 40; ++id) {
      auto record = std::make_unique<RPG::Class>();
      record->id = id;
      Globals::data_classes.push_back(std::move(record));
    }
    for (int32_t id = 1; id <= 4; ++id) {
      auto actor = std::make_unique<RPG::Actor>();
      actor->id = id;
      actor->character_name = GraphicsManagement::kClassesSheet;
      actor->character_index = id - 1;
      // Each hero has ten classes of its own: hero 1 starts at class 1, hero 2 at 11, hero 3 at 21
      // and hero 4 at 31.
      actor->class_id = 10 * (id - 1) + 1;
      Globals::data_actors.push_back(std::move(actor));
    }
    Globals::game_variables = std::make_shared<Game_Variables>();
    // A fixed seed keeps runs repeatable.
    Globals::random = std::make_unique<Random>(7);
    Globals::game_classes = std::make_shared<Game_Classes>();
    Globals::game_classes->get_Item(1)->set_costume_id(kCostumeA);
    Globals::game_classes->get_Item(3)->set_costume_id(kCostumeB);
    Globals::game_actors = std::make_shared<Game_Actors>();
    Globals::game_party = std::make_shared<Game_Party>();
    register_world_battle_rules();
  }

  // What SetUp put into globals outlives the fixture, so all of it is undone here, users before
  // what they use. The record lists have to be cleared because SetUp appends to them: a second
  // test would otherwise find 80 classes. The drawn sheet is reset too, as one test expects to be
  // served the plain file.
  void TearDown() override {
    GraphicsManagement::ResetClassesGraphics();
    Globals::game_party.reset();
    Globals::game_actors.reset();
    Globals::game_classes.reset();
    Globals::game_variables.reset();
    Globals::random.reset();
    Globals::data_actors.clear();
    Globals::data_classes.clear();
    Globals::graphics.reset();
    SpriteTest::TearDown();
  }

  // A 96 x 128 walking picture of 32 x 32 frames, each of one colour, as a downloaded file.
  static void AddCostume(int costume) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 96; ++x) {
        // Whole-number division picks the frame: pixel (70, 40) belongs to column 2, row 1.
        const Color c = FrameColour(costume, x / 32, y / 32);
        rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
      }
    const std::string path = std::string(RPG::Cache::kCharactersFolder) + "/" + GraphicsManagement::kCostumePattern +
                             std::to_string(costume) + ".png";
    ASSERT_TRUE(platform::SavePng(RPG::FileTools::Content->getWinPath(path), 96, 128, rgba.data()));
  }

  // Asks the same cache lookup that serves characters, so the result is the drawn target or the
  // plain file, whichever is being served at that moment.
  static std::shared_ptr<platform::Texture2D> Sheet() {
    bool from_battlers = false;
    return RPG::Cache::Character(GraphicsManagement::kClassesSheet, from_battlers);
  }

  // Every frame of the costume stands shrunk to 20 x 20, 6 pixels into its cell of the hero's
  // place, with nothing around it.
  static ::testing::AssertionResult ShowsCostume(const platform::Texture2D& sheet, int hero, int costume) {
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column) {
        // The hero counts from 0 and the place is taken from the sheet's top row: hero 1, column
        // 2, row 3 starts at (160, 96).
        const int x = hero * 96 + column * 32, y = row * 32;
        const Color expected = FrameColour(costume, column, row);
        // A 20 pixel frame centred in a 32 pixel cell covers 6..25. The probes take its two
        // corners and middle, then the pixels just outside at 5 and 26, so a frame off by one
        // pixel or wrongly scaled fails.
        const struct {
          int dx, dy;
          Color colour;
        } probes[] = {{6, 6, expected},  {16, 16, expected}, {25, 25, expected}, {5, 16, Color::Transparent()},
                      {26, 16, Color::Transparent()}, {16, 26, Color::Transparent()}};
        for (const auto& p : probes) {
          ::testing::AssertionResult near = Near(Texel(sheet, x + p.dx, y + p.dy), p.colour);
          if (!near) return near << " at (" << x + p.dx << ", " << y + p.dy << ")";
        }
      }
    return ::testing::AssertionSuccess();
  }

  static Game_Actor& Hero(int32_t id) { return *Globals::game_actors->get_Item(id); }
  static Game_Variables& Variables() { return *Globals::game_variables; }
};

// Joining the party is enough to draw a hero's costume and set its variable; a class change then
// redraws the place within the same texture, which is why the sheet fetched once at the start can
// be probed throughout.
TEST_F(ClassGraphicsTest, AClassChangeRedrawsTheHerosPlaceAndItsVariables) {
  Globals::graphics->MakeClassesGraphics(*Globals::sprite_batch);
  const auto sheet = Sheet();
  // A failed cast means the lookup still serves the file, and the later probes would then say
  // nothing about drawing.
  ASSERT_TRUE(std::dynamic_pointer_cast<platform::RenderTarget2D>(sheet)) << "the drawn sheet, not the file";
  ASSERT_EQ(sheet->Width(), 384);
  ASSERT_EQ(sheet->Height(), 256);
  // Hero 1 joins first and so leads the party, which decides whose class variable 60 follows.
  Globals::game_party->add_actor(1);
  Globals::game_party->add_actor(2);
  EXPECT_TRUE(ShowsCostume(*sheet, 0, kCostumeA));
  EXPECT_EQ(Variables().get_Item(50), 1);

  Hero(1).set_class_id(3);
  EXPECT_TRUE(ShowsCostume(*sheet, 0, kCostumeB));
  EXPECT_EQ(Variables().get_Item(50), 3);
  EXPECT_EQ(Variables().get_Item(60), 3) << "the leader's class";
  // The rest of the sheet is the shipped one.
  EXPECT_TRUE(Near(Texel(*sheet, 200, 40), kSheetGrey));
  // This point lies in the lower row of places, from y 128 on; the one before it lies in the third
  // place of the upper row, whose hero has not joined.
  EXPECT_TRUE(Near(Texel(*sheet, 300, 200), kSheetGrey));

  Hero(2).set_class_id(14);
  // Variable 51 counts within the hero's own ten classes: 14 - 10 = 4.
  EXPECT_EQ(Variables().get_Item(51), 4);
  EXPECT_EQ(Variables().get_Item(60), 3) << "only the leader sets the leader's class";

  // Making the graphics again keeps the drawn costumes, and ageing the cache keeps the sheet.
  Globals::graphics->MakeClassesGraphics(*Globals::sprite_batch);
  for (int i = 0; i < 3; ++i) RPG::Cache::Step();
  // Compares the pointers, so a new sheet with the same pixels would fail too.
  EXPECT_EQ(Sheet(), sheet);
  EXPECT_TRUE(ShowsCostume(*sheet, 0, kCostumeB));
}

TEST_F(ClassGraphicsTest, AMissingCostumeLeavesTheHerosPlaceEmpty) {
  Globals::graphics->MakeClassesGraphics(*Globals::sprite_batch);
  Globals::game_party->add_actor(1);
  // Joining has already drawn costume A here, so clear pixels afterwards prove that the refresh
  // wiped the old costume and did not merely skip the drawing.
  Globals::game_classes->get_Item(1)->set_costume_id(kMissingCostume);
  Hero(1).RefreshActorGraphics();
  const auto sheet = Sheet();
  // One point inside the first frame, one in its margin and one in the last cell, to cover the
  // place from end to end.
  for (const platform::Point p : {platform::Point{16, 16}, platform::Point{2, 2}, platform::Point{80, 112}})
    EXPECT_TRUE(Near(Texel(*sheet, p.X, p.Y), Color::Transparent())) << p.X << ", " << p.Y;
  // The second hero's place starts at x 96, so this point would catch clearing that runs too wide.
  EXPECT_TRUE(Near(Texel(*sheet, 100, 16), kSheetGrey)) << "the next place is untouched";
}

TEST_F(ClassGraphicsTest, BeforeTheGraphicsAreMadeOnlyTheVariablesChange) {
  Globals::game_party->add_actor(2);
  Hero(2).set_class_id(12);
  EXPECT_EQ(Variables().get_Item(51), 2);
  // Hero 2 is alone in the party and therefore leads it. Variable 60 takes the whole class id, 12,
  // where variable 51 takes the number within the hero's ten, 2.
  EXPECT_EQ(Variables().get_Item(60), 12);
  const auto sheet = Sheet();
  EXPECT_FALSE(std::dynamic_pointer_cast<platform::RenderTarget2D>(sheet)) << "the plain file";
}

}  // namespace
