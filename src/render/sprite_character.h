#pragma once
// The sprite of one map character: picks the character's texture and cell, follows its screen
// place, level, opacity, blend type and bush band every frame, plays the database animations and
// balloon icons the character asks for, and draws the balloon above itself.
//
// Sheet names choose the cell size: the large, small and tall suffixes give 64 x 64, 32 x 32 and
// 32 x 48 cells; a name with the one-character marker or prefix holds one character of 3 x 4 cells;
// any other sheet holds 4 x 2 characters of 3 x 4 cells each (a single image from the battlers
// folder is shown whole). Rows of a character are down, left, right, up.
#include <cstdint>
#include <memory>
#include <string>

#include "render/sprite_base.h"

class Game_Character;

class Sprite_Character : public Sprite_Base {
 public:
  // Content names of the sheets.
  static constexpr const char* kLargeCellSuffix = "_large";
  static constexpr const char* kSmallCellSuffix = "_small";
  static constexpr const char* kTallCellSuffix = "_tall";
  static constexpr const char* kOneCharacterMarker = "_single";
  static constexpr const char* kOneCharacterPrefix = "$";
  // The balloon icons, in the system folder: rows of 8 cells of 32 x 32, one row per balloon.
  static constexpr const char* kBalloonTexture = "balloon";
  // One character on a sheet: 3 steps across by 4 directions down.
  static constexpr int32_t kSheetSteps = 3;
  static constexpr int32_t kSheetDirections = 4;

  // Frames that the last balloon cell stays.
  static constexpr int32_t balloon_wait = 12;

  // The character is the map's; it outlives the sprite.
  Sprite_Character(const platform::Rectangle& viewport, Game_Character* c);
  ~Sprite_Character() override;

  void initialize(const platform::Rectangle& viewport, Game_Character* c);
  void update() override;
  void dispose() override;
  void Draw(int32_t offset_x) override;
  bool get_isAnimation() const override { return animation != nullptr; }

  void update_bitmap();
  void update_src_rect();
  void start_balloon();
  void update_balloon();
  void dispose_balloon();
  // The tile-sheet texture that draws a tile id on a character; null for slots below 0.
  static std::shared_ptr<platform::Texture2D> tileset_bitmap(int32_t tile_id);
  // The character's centre in tiles.
  platform::Vector2 get_GlobalPos() const;
  std::string ToString() const;

  Game_Character* character = nullptr;
  std::string character_name;
  std::unique_ptr<Sprite> balloon_sprite;
  int32_t balloon_duration = 0;
  int32_t cw = 0;
  int32_t ch = 0;
  int32_t tile_id = 0;
  int32_t character_index = 0;
  // The texture is one image, not a sheet.
  bool single_image = false;
  int32_t balloon_id = 0;
};
