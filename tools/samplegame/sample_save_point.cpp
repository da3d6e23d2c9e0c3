/*
 * Makes the event commands that store a save point in game variables, and draws the pictures for
 * the game-over and save screens. The two jobs share no state. Each picture is drawn in memory by
 * its own function and saved under a name built from the constants of the screens and loaders that
 * use it, so a renamed constant carries over when the pictures are written again.
 */
#include "samplegame/sample_save_point.h"

#include <cmath>
#include <numbers>

#include "canvas.h"
#include "data/cache.h"
#include "sprite_content.h"
#include "state/save_load_utilities.h"
#include "ui/scene_gameover.h"
#include "ui/window_fileinfo.h"
#include "util/ext_generic.h"

namespace samplegame {

namespace {

// The save point's variables: x, y, map id and direction.
constexpr int32_t kSaveX = 56, kSaveY = 57, kSaveMap = 58, kSaveDirection = 59;
constexpr int32_t kFacingUp = 8;
constexpr int kEmblemSide = 96;
// The figure sheet: the figure's cell at (1, 0, 25, 48), the caption's at (0, 48, 145, 12).
constexpr int kSheetWidth = 145, kSheetHeight = 60;
// Must stay above 1, since ChapterPicture divides by the count less one.
constexpr int kChapterCount = 7;
constexpr int kChapterWidth = 192, kChapterHeight = 108;
constexpr float kPi = std::numbers::pi_v<float>;
// The party's classes, ten for each of the three heroes, as the save headers name them.
constexpr int32_t kHeroCount = 3;
constexpr int32_t kClassesPerHero = 10;

// The id appears twice because the command takes a first and a last variable; the two zeros mean
// "set" and "from a constant".
RPG::EventCommand SetVariable(int32_t id, int32_t value) {
  return Command(kControlVariables, 0, {id, id, int32_t{0}, int32_t{0}, value});
}

// A ring with eight spikes: it turns on the game-over screen.
Canvas Emblem() {
  Canvas canvas(kEmblemSide, kEmblemSide);
  const Vector2 centre{kEmblemSide / 2.0f, kEmblemSide / 2.0f};
  // The spikes stand 45 degrees apart. Tips reach 46 pixels from the centre at 48, so the first
  // ends at x 94, inside the 96-pixel canvas. The ring comes afterwards and lies over their bases,
  // which share its radius of 30.
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * kPi / 4;
    const Vector2 tip{centre.X + std::cos(a) * 46, centre.Y + std::sin(a) * 46};
    const Vector2 left{centre.X + std::cos(a - 0.25f) * 30, centre.Y + std::sin(a - 0.25f) * 30};
    const Vector2 right{centre.X + std::cos(a + 0.25f) * 30, centre.Y + std::sin(a + 0.25f) * 30};
    const Vector2 spike[] = {left, tip, right};
    canvas.FillPolygon(spike, {150, 30, 40});
  }
  canvas.StrokeCircle(centre, 30, 6, {200, 60, 60});
  canvas.FillCircle(centre, 12, {90, 10, 20});
  return canvas;
}

// A fallen hero and, under it, the caption strip.
Canvas FigureSheet() {
  Canvas canvas(kSheetWidth, kSheetHeight);
  canvas.FillCircle({13.5f, 9}, 7, {230, 200, 170});
  canvas.FillRoundedRect({5, 17, 17, 22}, 4, {60, 90, 170});
  canvas.DrawLine({9, 38}, {8, 47}, 3, {50, 40, 40});
  canvas.DrawLine({18, 38}, {19, 47}, 3, {50, 40, 40});
  canvas.FillVerticalGradient({0, 48, kSheetWidth, 12}, {220, 40, 40}, {120, 10, 20});
  // Eleven marks, 8 wide with gaps of 4: the first starts at x 8 and the last at 128, ending
  // before 136.
  for (int x = 8; x < kSheetWidth - 8; x += 12) canvas.FillRect({x, 51, 8, 6}, {255, 230, 220});
  return canvas;
}

// A landscape under a sky that darkens chapter by chapter.
Canvas ChapterPicture(int chapter) {
  Canvas canvas(kChapterWidth, kChapterHeight);
  // Runs from 0 for chapter 1 through 0.5 for chapter 4 to 1 for chapter 7.
  const float t = float(chapter - 1) / float(kChapterCount - 1);
  canvas.FillVerticalGradient({0, 0, kChapterWidth, kChapterHeight}, Mix({120, 180, 240}, {40, 30, 90}, t),
                              Mix({240, 220, 180}, {120, 60, 80}, t));
  canvas.FillCircle({150, 30}, 14, Mix({255, 240, 160}, {230, 230, 250}, t));
  const Vector2 hills[] = {{0, 80}, {50, 55}, {100, 75}, {150, 50}, {192, 70}, {192, 108}, {0, 108}};
  canvas.FillPolygon(hills, Mix({70, 140, 60}, {30, 60, 50}, t));
  return canvas;
}

// The walking sheet of a class: the hero's colours, the robe lighter along the hero's path.
Canvas ClassSheet(int32_t class_id) {
  const Color bodies[kHeroCount] = {{60, 90, 200}, {200, 60, 60}, {60, 160, 80}};
  const Color hairs[kHeroCount] = {{90, 60, 30}, {230, 200, 90}, {40, 40, 40}};
  // Ids count from 1, hence the subtraction: class 10 is hero 0, step 9, and class 11 is hero 1,
  // step 0. An id outside 1 to 30 would index past the colour arrays.
  const int32_t hero = (class_id - 1) / kClassesPerHero, step = (class_id - 1) % kClassesPerHero;
  const Color body = Shade(bodies[hero], 0.05f * float(step));
  return PersonSheet(body, hairs[hero], Shade(body, -0.5f));
}

}  // namespace

Commands SavePointCommands(int32_t map_id, int32_t x, int32_t y) {
  // One tile below the crystal, facing up towards it: a crystal at (5, 7) stores x 5, y 8 and
  // direction 8.
  return {SetVariable(kSaveX, x), SetVariable(kSaveY, y + 1), SetVariable(kSaveMap, map_id),
          SetVariable(kSaveDirection, kFacingUp)};
}

void WriteSavePointPictures(const std::string& content_root) {
  const auto in = [](const char* folder, const std::string& name) { return std::string(folder) + "/" + name + ".png"; };
  SaveSpritePicture(Emblem(), content_root, in(RPG::Cache::kSystemFolder, Scene_Gameover::kEmblemPicture));
  SaveSpritePicture(FigureSheet(), content_root, in(RPG::Cache::kSystemFolder, Scene_Gameover::kFigurePicture));
  for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
    const std::string name = Ext_Generic::MyReplace(Window_FileInfo::kPictureFormat, "{0}", std::to_string(chapter));
    SaveSpritePicture(ChapterPicture(chapter), content_root, in(RPG::Cache::kPicturesFolder, name));
  }
  for (int32_t id = 1; id <= kHeroCount * kClassesPerHero; ++id) {
    // The id is added without leading zeros, so the names end in 1 to 30.
    const std::string name =
        std::string(Window_Base::kClassGraphicPrefix) + LoadSaveUtilities::kClassTextPrefix + std::to_string(id);
    SaveSpritePicture(ClassSheet(id), content_root, in(RPG::Cache::kCharactersFolder, name));
  }
}

}  // namespace samplegame
