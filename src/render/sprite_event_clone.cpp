/*
 * Each position is read from the original's sprite at the time of the call, so a clone follows its
 * original and needs that sprite updated first.
 */
#include "render/sprite_event_clone.h"

#include "map/game_character.h"
#include "map/game_event_clone.h"
#include "map/game_set.h"
#include "render/sprite_character.h"

// The distance is taken once, in tiles: a clone at x 12 of an original at x 5 keeps dx at 7 *
// kTilePixels.
Sprite_EventClone::Sprite_EventClone(Game_EventClone* clone_, Sprite_Character* original)
    : clone(clone_),
      sprite(original),
      dx((clone_->x - original->character->x) * Game_Set::kTilePixels),
      dy((clone_->y - original->character->y) * Game_Set::kTilePixels) {}

int32_t Sprite_EventClone::get_x() const { return sprite->x + dx; }
int32_t Sprite_EventClone::get_y() const { return sprite->y + dy; }
int32_t Sprite_EventClone::get_width() const { return sprite->get_width(); }
int32_t Sprite_EventClone::get_height() const { return sprite->get_height(); }

void Sprite_EventClone::Draw(int32_t offset_x) {
  sprite->DrawClone(platform::Vector2(float(offset_x + sprite->x + dx), float(sprite->y + dy)), 0,
                    sprite->get_opacity());
}
