/*
 * Sets up, resets and serializes the graphic of a battler. Building it from a name and index also
 * resets its drawing state, while copying from a map enemy takes only sheet and index. The writer
 * and reader handle the same five fields in one order, so they must change together.
 */
#include "map/game_battle_character.h"

#include <algorithm>
#include <utility>

#include "map/game_enemy_character.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

constexpr int32_t kOpaque = 255;
// The pattern of a battler standing still: the middle column.
constexpr int32_t kStandingPattern = 1;

}  // namespace

Game_BattleCharacter::Game_BattleCharacter(std::string name, int32_t index)
    : character_name(std::move(name)), character_index(index) {
  initialize();
}

Game_BattleCharacter::Game_BattleCharacter(const Game_EnemyCharacter& enemy)
    : character_name(enemy.character_name), character_index(enemy.character_index) {}

void Game_BattleCharacter::initialize() {
  opacity = kOpaque;
  blend_type = 0;
  pattern = kStandingPattern;
}

void Game_BattleCharacter::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(character_name);
  writer.WriteInt32(character_index);
  // Clamping comes before the narrowing cast: 300 is stored as 255, where the cast alone would
  // give 44.
  writer.WriteByte(static_cast<uint8_t>(std::clamp(opacity, 0, kOpaque)));
  writer.WriteInt32(blend_type);
  writer.WriteInt32(pattern);
}

void Game_BattleCharacter::binary_read(Common::BinaryReader& reader) {
  character_name = reader.ReadString();
  character_index = reader.ReadInt32();
  opacity = reader.ReadByte();
  blend_type = reader.ReadInt32();
  pattern = reader.ReadInt32();
}
