/*
 * Draws the fixed set of start-up pictures in code and saves them as PNG files under the content
 * root. Small painters each return a finished Canvas, and WriteStartupPictures pairs each one with
 * a file name and hands both to Write. The names come from the constants of Scene_StartupBase and
 * Window_Language, so a change there also changes the files written here. The painters share only
 * constant colours and may run in any order, but the folder must exist before the first save.
 */
#include "samplegame/startup_pictures.h"

#include <filesystem>
#include <stdexcept>

#include "samplegame/canvas.h"
#include "ui/scene_startup_base.h"
#include "ui/window_language.h"
#include "util/ext_generic.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

const Color kGold{230, 190, 90, 255};
const Color kNight{30, 40, 80, 255};

// `name` comes without an extension. A false result from SavePng becomes an exception, so the
// first failure ends the whole run and leaves the pictures already saved in place.
void Write(const Canvas& canvas, const fs::path& folder, const std::string& name) {
  const fs::path path = folder / (name + ".png");
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

Canvas Plate(int w, int h, Color fill, Color rim) {
  Canvas c(w, h);
  // The fill goes first so that the rim, drawn over the same rectangle, stays visible.
  c.FillRoundedRect({0, 0, w, h}, 12.0f, fill);
  c.StrokeRoundedRect({0, 0, w, h}, 12.0f, 3.0f, rim);
  return c;
}

Canvas Tile() {
  Canvas c(96, 96);
  // The points lie 28 pixels from the centre (48, 48), which leaves 20 pixels free on each side,
  // so diamonds of neighbouring tiles never touch.
  const Vector2 diamond[] = {{48, 20}, {76, 48}, {48, 76}, {20, 48}};
  c.FillPolygon(diamond, Color{60, 70, 120, 90});
  return c;
}

// Layer i of the title: a shadow, the plate, a bar of "letters" and a gleam.
Canvas TitleLayer(int i) {
  Canvas c(320, 96);
  switch (i) {
    // Shadow and plate are both 314 x 90. The shadow's offset of 6 takes it exactly to the 320 x
    // 96 edge, and it shows right of and below the plate once the layers are stacked.
    case 0: c.FillRoundedRect({6, 6, 314, 90}, 16.0f, Color{0, 0, 0, 120}); break;
    case 1: c.FillRoundedRect({0, 0, 314, 90}, 16.0f, kNight); break;
    case 2:
      // The last bar starts at 24 + 8 * 31 = 272 and ends at 296, inside the plate's 314.
      for (int k = 0; k < 9; ++k) c.FillRoundedRect({24 + k * 31, 28, 24, 36}, 5.0f, kGold);
      break;
    default: c.FillVerticalGradient({8, 6, 298, 20}, Color{255, 255, 255, 110}, Color{255, 255, 255, 0}); break;
  }
  return c;
}

// `i` indexes the four colours unchecked, so it must be 0 to 3.
Canvas Emblem(int i) {
  static const Color kColours[] = {{200, 70, 70, 255}, {70, 160, 90, 255}, {70, 110, 200, 255}, {200, 170, 60, 255}};
  Canvas c(40, 40);
  c.FillCircle({20, 20}, 18.0f, kColours[i]);
  c.StrokeCircle({20, 20}, 18.0f, 2.0f, Color{255, 255, 255, 255});
  return c;
}

// The studio's card, the first thing the game shows: a white plate with a round mark and a bar of
// "letters", so that it reads as a name card and not as an empty window.
Canvas StudioCard() {
  Canvas c = Plate(240, 64, Color{250, 250, 250, 255}, kNight);
  c.FillCircle({36, 32}, 18.0f, kNight);
  c.FillCircle({36, 32}, 9.0f, kGold);
  for (int k = 0; k < 7; ++k) c.FillRoundedRect({66 + k * 22, 22, 16, 20}, 4.0f, kNight);
  return c;
}

// As with Emblem, `i` must be 0 to 3. The head reaches down to y = 38 + 22 = 60, just where the
// robe begins.
Canvas ClassFigure(int i) {
  static const Color kRobes[] = {{170, 50, 50, 255}, {50, 120, 70, 255}, {60, 80, 170, 255}, {150, 110, 40, 255}};
  Canvas c(96, 160);
  c.FillRoundedRect({20, 60, 56, 96}, 14.0f, kRobes[i]);
  c.FillCircle({48, 38}, 22.0f, Color{240, 205, 170, 255});
  c.OutlineBehind({0, 0, 96, 160}, Color{20, 20, 30, 255});
  return c;
}

// Three bands, vertical or horizontal, in the language's colours.
Canvas Flag(const Color (&bands)[3], bool vertical) {
  Canvas c(144, 96);
  // Three bands fill the canvas exactly: 3 * 48 = 144 across or 3 * 32 = 96 down.
  for (int k = 0; k < 3; ++k)
    c.FillRect(vertical ? Rectangle{k * 48, 0, 48, 96} : Rectangle{0, k * 32, 144, 32}, bands[k]);
  return c;
}

// Painted from back to front, as later shapes cover earlier ones: field, diagonals, white cross,
// red cross. The white bar spans y 36 to 60 and the red one 40 to 56, leaving a white edge of 4
// pixels on either side.
Canvas EnglishFlag() {
  Canvas c(144, 96);
  c.FillRect({0, 0, 144, 96}, Color{20, 40, 120, 255});
  c.DrawLine({0, 0}, {144, 96}, 14.0f, Color{255, 255, 255, 255});
  c.DrawLine({144, 0}, {0, 96}, 14.0f, Color{255, 255, 255, 255});
  c.FillRect({0, 36, 144, 24}, Color{255, 255, 255, 255});
  c.FillRect({60, 0, 24, 96}, Color{255, 255, 255, 255});
  c.FillRect({0, 40, 144, 16}, Color{200, 30, 40, 255});
  c.FillRect({64, 0, 16, 96}, Color{200, 30, 40, 255});
  return c;
}

std::string Filled(const char* pattern, const std::string& value) { return Ext_Generic::MyReplace(pattern, "{0}", value); }

}  // namespace

void WriteStartupPictures(const std::string& content_root) {
  const fs::path folder = fs::path(content_root) / "graphics/system";
  fs::create_directories(folder);
  Write(Plate(360, 160, Color{20, 24, 48, 255}, kGold), folder, Scene_StartupBase::kLogoPicture);
  // A fill with alpha 0 leaves the middle see-through, so only the rim shows.
  Write(Plate(360, 160, Color{0, 0, 0, 0}, Color{150, 160, 210, 255}), folder, Scene_StartupBase::kFramePicture);
  Write(Tile(), folder, Scene_StartupBase::kTilePicture);
  // `i` is a table position, not always the number in the file name: titles and classes look their
  // id up, while emblems use `i` itself.
  for (int i = 0; i < 4; ++i) {
    Write(TitleLayer(i), folder, Scene_StartupBase::PictureName(Scene_StartupBase::kTitlePattern,
                                                               Scene_StartupBase::kTitleIds[size_t(i)]));
    Write(Emblem(i), folder, Scene_StartupBase::PictureName(Scene_StartupBase::kEmblemPattern, i));
    Write(ClassFigure(i), folder, Scene_StartupBase::PictureName(Scene_StartupBase::kClassPattern,
                                                                Scene_StartupBase::kDefaultClassIds[size_t(i)]));
  }
  Write(StudioCard(), folder, Scene_StartupBase::kStudioPicture);
  const Color italian[] = {{0, 140, 70, 255}, {250, 250, 250, 255}, {205, 33, 42, 255}};
  const Color spanish[] = {{170, 21, 27, 255}, {241, 191, 0, 255}, {170, 21, 27, 255}};
  Write(EnglishFlag(), folder, Filled(Window_Language::kFlagPattern, "en"));
  Write(Flag(italian, true), folder, Filled(Window_Language::kFlagPattern, "it"));
  Write(Flag(spanish, false), folder, Filled(Window_Language::kFlagPattern, "es"));
}

}  // namespace samplegame
