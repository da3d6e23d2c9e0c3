/*
 * Advances a map character by one frame and turns its state into sprite coordinates, depth and
 * saved data. A move or jump sets the target tile x, y at once; update() then brings real_x,
 * real_y to it over later frames, and the gap between the two is what counts as moving. Routes and
 * self-movement run after that motion, and the animation comes last, so it sees the counters they
 * changed. Saving and loading share one field order.
 */
#include "map/game_character.h"

#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "data/move_route.h"
#include "map/game_player.h"
#include "map/game_set.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/random.h"

namespace {

// Screen placement of the sprite's bottom centre: real units to pixels with the game's offsets.
constexpr int32_t kScreenBias = 8007;
constexpr int32_t kScreenXOffset = 984;
constexpr int32_t kScreenYOffsetObject = 968;
constexpr int32_t kScreenYOffset = 972;

}  // namespace

Game_Character::Game_Character() { initialize(); }

void Game_Character::initialize() {
  character_name.clear();
  move_route.reset();
  saved_move_route.reset();
  id = x = y = z_override = real_x = real_y = tile_id = character_index = 0;
  opacity = 255;
  blend_type = 0;
  direction = 2;
  pattern = 1;
  move_route_forcing = false;
  priority_type = 1;
  through = false;
  bush_depth = animation_id = balloon_id = 0;
  transparent = false;
  base_direction = 2;
  base_pattern = 1;
  move_type = 0;
  move_speed = 4;
  move_frequency = 6;
  move_route_index = saved_move_route_index = 0;
  walk_anime = true;
  step_anime = false;
  direction_fix = false;
  anime_count = 0;
  stop_count = jump_count = jump_peak = wait_count = 0;
  locked = false;
  prelock_direction = 0;
  move_failed = false;
}

void Game_Character::set_graphic(const std::string& name, int32_t index) {
  // A leftover tile id would keep get_object() and get_screen_z() treating the new sheet graphic
  // as a tile.
  tile_id = 0;
  character_name = name;
  character_index = index;
}

bool Game_Character::get_object() const {
  return !character_name.empty() && (tile_id > 0 || character_name[0] == '!');
}

void Game_Character::straighten() {
  // With both animations off the pattern is kept, so a fixed pose survives a move or jump.
  if (walk_anime || step_anime) pattern = 1;
  anime_count = 0;
}

void Game_Character::update() {
  // Tested before get_moving(), which is also true in a jump because the landing tile is already
  // set.
  if (jump_count > 0) {
    update_jump();
  } else if (get_moving()) {
    update_move();
  } else {
    update_stop();
  }
  if (wait_count > 0) {
    wait_count -= 1;
  } else if (move_route_forcing) {
    move_type_custom();
  } else if (!locked && stop_count > 30 * (5 - move_frequency)) {
    // Higher frequencies shorten the rest: at 3 the count must pass 60, at 5 it must only pass 0.
    update_self_movement();
  }
  update_animation();
}

void Game_Character::update_jump() {
  // Counting down first makes the last frame land exactly on the tile. From 0 to 256 with a count
  // of 4, the positions are 64, 128, 192 and 256.
  jump_count -= 1;
  // Products in 64 bits: the result is the same position, with no overflow on large maps.
  real_x = static_cast<int32_t>((int64_t{real_x} * jump_count + int64_t{x} * kTile) / (jump_count + 1));
  real_y = static_cast<int32_t>((int64_t{real_y} * jump_count + int64_t{y} * kTile) / (jump_count + 1));
  update_bush_depth();
}

void Game_Character::update_move() {
  // Each speed level doubles the step: speed 4 gives 16 units, or 2 pixels, so a tile takes 16
  // frames. The cap of 29 leaves room for the dash doubling in 32 bits.
  int32_t distance = move_speed < 0 ? 0 : 1 << std::min(move_speed, 29);
  if (get_dash()) distance *= 2;
  const int32_t target_x = x * kTile;
  const int32_t target_y = y * kTile;
  // Each step stops at the target, because get_moving() compares for equality and an overshoot
  // would keep the character moving.
  if (target_x < real_x) real_x = std::max(real_x - distance, target_x);
  if (real_x < target_x) real_x = std::min(real_x + distance, target_x);
  if (target_y < real_y) real_y = std::max(real_y - distance, target_y);
  if (real_y < target_y) real_y = std::min(real_y + distance, target_y);
  if (!get_moving()) update_bush_depth();
  if (walk_anime) {
    anime_count += 1.5;
  } else if (step_anime) {
    anime_count += 1;
  }
}

void Game_Character::update_stop() {
  if (step_anime) {
    anime_count += 1;
  } else if (pattern != base_pattern) {
    // Keeps counting after a walk until update_animation() puts the resting pattern back.
    anime_count += 1.5;
  }
  if (!locked) stop_count += 1;
}

void Game_Character::update_self_movement() {
  switch (move_type) {
    case 1:
      move_type_random();
      break;
    case 2:
      move_type_toward_player();
      break;
    case 3:
      move_type_custom();
      break;
    default:
      break;
  }
}

void Game_Character::move_type_random() {
  switch (Globals::random->Next(6)) {
    case 0:
    case 1:
      move_random();
      break;
    case 2:
    case 4:
      move_forward();
      break;
    case 5:
      // Restarts the whole rest period, whereas a draw of 3 leaves the count alone and allows
      // another draw next frame.
      stop_count = 0;
      break;
    default:
      break;  // 3: stands this time
  }
}

void Game_Character::move_type_toward_player() {
  const Game_Player& player = *Globals::game_player;
  // Offsets of 12 and 7 tiles still lead to a chase; 12 and 8 make it wander.
  if (std::abs(x - player.x) + std::abs(y - player.y) > 19) {
    move_random();
    return;
  }
  const int32_t r = Globals::random->Next(6);
  if (r <= 3) {
    move_toward_player();
  } else if (r == 4) {
    move_random();
  } else {
    move_forward();
  }
}

void Game_Character::update_animation() {
  const int32_t speed = get_dash() ? move_speed + 1 : move_speed;
  // At speed 4 the limit is 10: walking adds 1.5 a frame and changes pattern on the 7th, stepping
  // adds 1 and changes on the 11th.
  if (anime_count > 18 - 2 * speed) {
    pattern = (step_anime || stop_count <= 0) ? (pattern + 1) % 4 : base_pattern;
    anime_count = 0;
  }
}

void Game_Character::update_bush_depth() {
  if (get_object() || priority_type != 1 || jump_count > 0) {
    bush_depth = 0;
  } else if (Game_Set::current().bush(x, y)) {
    // While sliding, the old depth stays, so a character sinks on arrival but rises as soon as it
    // leaves.
    if (!get_moving()) bush_depth = 8;
  } else {
    bush_depth = 0;
  }
}

int32_t Game_Character::get_screen_x() const {
  // An adjusted position of 0 gives 16, half a tile, and 1 gives 17: part pixels round up. The
  // bias also keeps the dividend positive a little left of the screen, where division would round
  // the other way.
  return (Game_Set::current().adjust_x(real_x) + kScreenBias) / 8 - kScreenXOffset;
}

int32_t Game_Character::get_screen_y() const {
  // jump() starts the count at twice the peak, so n falls from the peak to 0 and rises again,
  // tracing a parabola. A peak of 10 rises 50 pixels halfway; with the count at 0 the height is 0,
  // whatever peak remains.
  const int32_t n = std::abs(jump_count - jump_peak);
  const int32_t jump_height = (jump_peak * jump_peak - n * n) / 2;
  const int32_t offset = get_object() ? kScreenYOffsetObject : kScreenYOffset;
  return (Game_Set::current().adjust_y(real_y) + kScreenBias) / 8 - offset - jump_height;
}

int32_t Game_Character::get_screen_z() const {
  if (priority_type == 2) return 160;
  if (priority_type == 0) return 60;
  // Reached only at character level, so z_override affects neither tile graphics nor characters
  // drawn below or above.
  if (tile_id > 0) return (Game_Set::current().passage(tile_id) & Passage::kStar) ? 150 : 40;
  return z_override != 0 ? z_override : 103;
}

void Game_Character::binary_write(Common::BinaryWriter& writer) const {
  for (int32_t v : {id, x, y, z_override, real_x, real_y, tile_id}) writer.WriteInt32(v);
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  writer.WriteByte(static_cast<uint8_t>(opacity));
  for (int32_t v : {blend_type, direction, pattern}) writer.WriteInt32(v);
  writer.WriteBoolean(move_route_forcing);
  writer.WriteInt32(priority_type);
  writer.WriteBoolean(through);
  for (int32_t v : {bush_depth, animation_id, balloon_id}) writer.WriteInt32(v);
  writer.WriteBoolean(get_transparent());
  for (int32_t v : {base_direction, base_pattern, move_type, move_speed, move_frequency}) writer.WriteInt32(v);
  // The flag tells the reader whether route data follows; without it the next fields would be
  // misread.
  writer.WriteBoolean(move_route != nullptr);
  if (move_route) move_route->binary_write(writer);
  writer.WriteInt32(move_route_index);
  writer.WriteBoolean(walk_anime);
  writer.WriteBoolean(step_anime);
  writer.WriteBoolean(direction_fix);
  writer.WriteDouble(anime_count);
  for (int32_t v : {stop_count, jump_count, jump_peak, wait_count}) writer.WriteInt32(v);
  writer.WriteBoolean(locked);
  writer.WriteInt32(prelock_direction);
  writer.WriteBoolean(move_failed);
}

void Game_Character::binary_read(Common::BinaryReader& reader) {
  for (int32_t* v : {&id, &x, &y, &z_override, &real_x, &real_y, &tile_id}) *v = reader.ReadInt32();
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  opacity = reader.ReadByte();
  for (int32_t* v : {&blend_type, &direction, &pattern}) *v = reader.ReadInt32();
  move_route_forcing = reader.ReadBoolean();
  priority_type = reader.ReadInt32();
  through = reader.ReadBoolean();
  for (int32_t* v : {&bush_depth, &animation_id, &balloon_id}) *v = reader.ReadInt32();
  transparent = reader.ReadBoolean();
  for (int32_t* v : {&base_direction, &base_pattern, &move_type, &move_speed, &move_frequency}) *v = reader.ReadInt32();
  move_route.reset();
  if (reader.ReadBoolean()) {
    auto route = std::make_shared<RPG::MoveRoute>(reader);
    // Done before the route is stored, since move_route gives only const access.
    route->DigestParameters();
    move_route = std::move(route);
  }
  move_route_index = reader.ReadInt32();
  walk_anime = reader.ReadBoolean();
  step_anime = reader.ReadBoolean();
  direction_fix = reader.ReadBoolean();
  anime_count = reader.ReadDouble();
  for (int32_t* v : {&stop_count, &jump_count, &jump_peak, &wait_count}) *v = reader.ReadInt32();
  locked = reader.ReadBoolean();
  prelock_direction = reader.ReadInt32();
  move_failed = reader.ReadBoolean();
}
