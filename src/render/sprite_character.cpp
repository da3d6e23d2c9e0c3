/*
 * Copies a Game_Character's state into a sprite on each update: texture and cell first, then place
 * and look, and last the one-shot requests for an animation or balloon, which are cleared on the
 * character once taken. That order matters, because a starting animation or balloon is positioned
 * from the x, y and cell height just set. The texture is looked up again only when the tile id,
 * name or index changes. The balloon is a separate Sprite with its own countdown.
 */
#include "render/sprite_character.h"

#include <string_view>

#include "app/globals.h"
#include "data/animation.h"
#include "data/cache.h"
#include "map/game_character.h"
#include "platform/texture.h"
#include "render/tilemap.h"

using platform::Rectangle;
using platform::Vector2;

namespace {

// Tile graphics: 32 x 32 cells of a tile sheet, standing a little above the cell's bottom.
constexpr int32_t kTileCell = 32;
constexpr Vector2 kTileOrigin{16, 28};
// Sheets of several characters hold 4 x 2 of them.
constexpr int32_t kCharactersPerRow = 4;
constexpr int32_t kSheetColumns = kCharactersPerRow * Sprite_Character::kSheetSteps;
constexpr int32_t kSheetRows = 2 * Sprite_Character::kSheetDirections;
// Balloons: 8 cells of 32 x 32 a row; the first seven show for 8 frames each.
constexpr int32_t kBalloonCell = 32;
constexpr int32_t kBalloonCells = 8;
constexpr int32_t kBalloonCellFrames = 8;
// Below the animation cells, which start at level 180.
constexpr int32_t kBalloonLevel = 161;
constexpr Vector2 kBalloonOrigin{16, 32};

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: for a shorter string the subtraction would wrap around.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Sprite_Character::Sprite_Character(const Rectangle& viewport_, Game_Character* c) { initialize(viewport_, c); }

Sprite_Character::~Sprite_Character() = default;

void Sprite_Character::initialize(const Rectangle& r, Game_Character* c) {
  viewport = r;
  use_sprite = true;
  ani_duration = 0;
  character = c;
  balloon_duration = 0;
  // Reads the character at once, so `c` must not be null.
  update();
}

void Sprite_Character::update() {
  Sprite_Base::update();
  update_bitmap();
  visible = !character->get_transparent();
  // A tile keeps the rectangle set by update_bitmap; only sheet characters step and turn.
  if (tile_id <= 0) update_src_rect();
  x = character->get_screen_x();
  y = character->get_screen_y();
  z = character->get_screen_z();
  set_opacity(uint8_t(character->opacity));
  blend_type = character->blend_type;
  bush_depth = character->bush_depth;
  update_balloon();
  if (character->animation_id != 0) {
    const size_t index = size_t(character->animation_id - 1);
    // An id beyond the database is the content's mistake: nothing is shown.
    if (character->animation_id > 0 && index < Globals::data_animations.size())
      start_animation(Globals::data_animations[index].get(), false);
    // Cleared even for an id that matched nothing, so it is not tried again on the next update.
    character->animation_id = 0;
  }
  if (character->balloon_id != 0) {
    balloon_id = character->balloon_id;
    start_balloon();
    character->balloon_id = 0;
  }
}

void Sprite_Character::update_src_rect() {
  // Pattern 3 reuses the middle step, giving the walk 0, 1, 2, 1.
  const int32_t p = character->pattern > 2 ? 1 : character->pattern;
  const int32_t i = character_index;
  const int32_t d = character->direction;
  // Directions 2, 4, 6, 8 become rows 0 to 3. Index 5, direction 6 and step 1 with 32 x 32 cells
  // give x = (1 * 3 + 1) * 32 = 128 and y = (1 * 4 + 2) * 32 = 192.
  src_rect = Rectangle((i % kCharactersPerRow * kSheetSteps + p) * cw,
                       (i / kCharactersPerRow * kSheetDirections + (d - 2) / 2) * ch, cw, ch);
}

void Sprite_Character::update_bitmap() {
  // single_image is not compared, so changing it takes effect only with the next change of tile,
  // name or index.
  if (tile_id == character->tile_id && character_name == character->character_name &&
      character_index == character->character_index)
    return;
  tile_id = character->tile_id;
  character_name = character->character_name;
  character_index = character->character_index;
  if (tile_id >= 1) {
    bitmap = tileset_bitmap(tile_id);
    // A sheet holds 256 tiles in two halves, each 8 wide and 16 high. Tile 200 is in the right
    // half: column 8 + 0, row 25 % 16 = 9, so the cell is at (256, 288).
    src_rect = Rectangle(((tile_id / 128) % 2 * 8 + tile_id % 8) * kTileCell, ((tile_id % 256) / 8 % 16) * kTileCell,
                         kTileCell, kTileCell);
    origin = kTileOrigin;
    return;
  }
  bitmap = RPG::Cache::Character(character_name, single_image);
  if (bitmap) {
    const std::string_view name = character_name;
    // The size suffixes are tested first, so they win over the one-character marker and prefix.
    if (EndsWith(name, kLargeCellSuffix)) {
      cw = ch = 64;
    } else if (EndsWith(name, kSmallCellSuffix)) {
      cw = ch = 32;
    } else if (EndsWith(name, kTallCellSuffix)) {
      cw = 32;
      ch = 48;
    } else if (name.find(kOneCharacterMarker) != std::string_view::npos || name.starts_with(kOneCharacterPrefix)) {
      cw = bitmap->Width() / kSheetSteps;
      ch = bitmap->Height() / kSheetDirections;
    } else if (single_image) {
      cw = bitmap->Width();
      ch = bitmap->Height();
    } else {
      cw = bitmap->Width() / kSheetColumns;
      ch = bitmap->Height() / kSheetRows;
    }
  }
  src_rect.Width = cw;
  src_rect.Height = ch;
  // Bottom centre: the character's screen position is where its feet stand.
  origin = Vector2(float(cw / 2), float(ch));
}

std::shared_ptr<platform::Texture2D> Sprite_Character::tileset_bitmap(int32_t tile_id) {
  // Each run of 256 ids uses the next sheet, starting at kSheetB.
  const int32_t slot = tile_id / 256 + TileMap2D::kSheetB;
  if (slot < 0 || slot >= TileMap2D::kSheetCount) return nullptr;
  return TileMap2D::bitmaps[size_t(slot)];
}

void Sprite_Character::start_balloon() {
  dispose_balloon();
  balloon_duration = balloon_wait + kBalloonCells * kBalloonCellFrames;
  balloon_sprite = std::make_unique<Sprite>(viewport);
  balloon_sprite->bitmap = RPG::Cache::System(kBalloonTexture);
  balloon_sprite->origin = kBalloonOrigin;
  // Places the balloon before its first draw and already uses up one count, from 76 to 75.
  update_balloon();
}

void Sprite_Character::update_balloon() {
  if (balloon_duration <= 0) return;
  --balloon_duration;
  if (balloon_duration == 0) {
    dispose_balloon();
    return;
  }
  balloon_sprite->x = x;
  // The balloon's origin is its bottom, so it rests on the top edge of the character's cell.
  balloon_sprite->y = y - get_height();
  balloon_sprite->z = kBalloonLevel;
  // Count 75 gives 7 - 63 / 8 = 0, and count 67 gives 7 - 55 / 8 = 1. Below balloon_wait the
  // difference is negative, and count 1 would give cell 8, past the row's end, so the last cell is
  // held instead.
  const int32_t cell = balloon_duration < balloon_wait
                           ? kBalloonCells - 1
                           : kBalloonCells - 1 - (balloon_duration - balloon_wait) / kBalloonCellFrames;
  balloon_sprite->src_rect = Rectangle(cell * kBalloonCell, (balloon_id - 1) * kBalloonCell, kBalloonCell, kBalloonCell);
}

void Sprite_Character::dispose_balloon() {
  if (!balloon_sprite) return;
  balloon_sprite->dispose();
  balloon_sprite.reset();
}

void Sprite_Character::Draw(int32_t offset_x) {
  Sprite_Base::Draw(offset_x);
  if (balloon_sprite) balloon_sprite->Draw(offset_x);
}

void Sprite_Character::dispose() {
  dispose_balloon();
  Sprite_Base::dispose();
}

Vector2 Sprite_Character::get_GlobalPos() const {
  // real_x counts 256 to a tile: 1280 is tile 5, with its centre at 5.5.
  return {float(character->real_x) / 256.0f + 0.5f, float(character->real_y) / 256.0f + 0.5f};
}

std::string Sprite_Character::ToString() const {
  return "Sprite_Character " + character_name + " #" + std::to_string(character_index) + " at (" +
         std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}
