/*
 * Draws six stand-alone pictures in memory and writes them as PNG files under a content root.
 * WriteCachePictures drives it: each picture is a fresh Canvas, drawn on or left blank, that goes
 * to Save with a path built from the RPG::Cache constants. The pictures share no state, so their
 * order is free. The first failed write throws and ends the run, leaving the files already saved
 * on disk.
 */
#include "cache_pictures.h"

#include <filesystem>
#include <stdexcept>

#include "canvas.h"
#include "data/cache.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

// Walking sheets: three steps by four directions of 32 x 32 cells. Battlers: 96 x 96.
constexpr int kCell = 32;
constexpr int kSheetColumns = 3;
constexpr int kSheetRows = 4;
constexpr int kBattlerSide = 96;
constexpr int kFaceSide = 96;
constexpr int kMissingSide = 64;

constexpr Color kShadow{0, 0, 0, 96};
constexpr Color kSilhouette{46, 40, 60};
constexpr Color kSilhouetteRim{120, 110, 150};
constexpr Color kMagenta{230, 40, 200};
constexpr Color kBlack{20, 20, 24};

// Folders that already exist are no error for create_directories. If it fails it throws
// filesystem_error, which is also a std::runtime_error, so callers need to catch only that type.
void Save(const Canvas& canvas, const fs::path& path) {
  fs::create_directories(path.parent_path());
  if (!canvas.SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
}

fs::path InFolder(const std::string& root, const char* folder, const std::string& name) {
  return fs::path(root) / folder / (name + ".png");
}

Canvas Sheet() { return Canvas(kCell * kSheetColumns, kCell * kSheetRows); }

// A flat ellipse at the feet of every cell.
Canvas ShadowSheet() {
  Canvas canvas = Sheet();
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column) {
      // For row 0, column 1 the centre is (48, 27) and the bounds cover x 32 to 63 and y 22 to 31.
      // The radii of 11 and 4 keep the ellipse inside its own cell.
      const Vector2 centre{column * kCell + kCell / 2.0f, row * kCell + kCell - 5.0f};
      const Rectangle bounds{column * kCell, row * kCell + kCell - 10, kCell, 10};
      canvas.FillShape(bounds, [centre](Vector2 p) {
        const float dx = (p.X - centre.X) / 11, dy = (p.Y - centre.Y) / 4;
        return dx * dx + dy * dy <= 1;
      }, kShadow);
    }
  }
  return canvas;
}

// Head and shoulders, for a face or a foe not met yet.
void Bust(Canvas& canvas, int side, Color fill, Color rim) {
  // All measures scale with side. At 96 the rim body starts at x 17 and is 61 wide, the fill at 20
  // and 55 wide, which leaves 3 pixels of rim on each side. The body ends at y 107, below the
  // canvas, so its lower round corners are cut off.
  const float s = float(side);
  canvas.FillRoundedRect({int(s * 0.18f), int(s * 0.62f), int(s * 0.64f), int(s * 0.5f)}, s * 0.2f, rim);
  canvas.FillRoundedRect({int(s * 0.2f) + 1, int(s * 0.64f), int(s * 0.6f) - 2, int(s * 0.5f)}, s * 0.18f, fill);
  canvas.FillCircle({s / 2, s * 0.38f}, s * 0.2f, rim);
  canvas.FillCircle({s / 2, s * 0.38f}, s * 0.2f - 1.5f, fill);
}

Canvas DefaultFace() {
  Canvas canvas(kFaceSide, kFaceSide);
  canvas.FillVerticalGradient({0, 0, kFaceSide, kFaceSide}, {90, 100, 130}, {50, 56, 80});
  Bust(canvas, kFaceSide, {150, 160, 185}, {200, 205, 225});
  return canvas;
}

Canvas UnknownBattler() {
  Canvas canvas(kBattlerSide, kBattlerSide);
  Bust(canvas, kBattlerSide, kSilhouette, kSilhouetteRim);
  return canvas;
}

// A checkerboard that nobody takes for a real picture.
Canvas MissingPicture() {
  Canvas canvas(kMissingSide, kMissingSide);
  constexpr int kSquare = 8;
  for (int y = 0; y < kMissingSide; y += kSquare) {
    for (int x = 0; x < kMissingSide; x += kSquare) {
      // The parity of column plus row alternates the colours: square (0, 0) is black, (1, 0)
      // magenta and (1, 1) black again.
      canvas.FillRect({x, y, kSquare, kSquare}, (x / kSquare + y / kSquare) % 2 ? kMagenta : kBlack);
    }
  }
  return canvas;
}

}  // namespace

void WriteCachePictures(const std::string& content_root) {
  using RPG::Cache;
  Save(DefaultFace(), InFolder(content_root, Cache::kFacesFolder, Cache::kDefaultFace));
  Save(MissingPicture(), fs::path(content_root) / (std::string(Cache::kFallbackPicture) + ".png"));
  Save(ShadowSheet(), InFolder(content_root, Cache::kSystemFolder, Cache::kShadowCharacterPicture));
  // A new Canvas is fully transparent, so this sheet and the next picture need no drawing; only
  // their sizes count, 96 x 128 and 96 x 96.
  Save(Sheet(), InFolder(content_root, Cache::kSystemFolder, Cache::kEmptyCharacterPicture));
  Save(Canvas(kBattlerSide, kBattlerSide), InFolder(content_root, Cache::kSystemFolder, Cache::kEmptyBattlerPicture));
  Save(UnknownBattler(), InFolder(content_root, Cache::kSystemFolder, Cache::kUnknownBattlerPicture));
}

}  // namespace samplegame
