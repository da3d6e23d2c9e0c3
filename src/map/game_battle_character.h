#pragma once
// The graphic of a battler as the battle stage draws it: the character sheet, the character on it,
// opacity, blending and the pattern. The sprite takes the cell's column from the pattern (columns
// above 2 show column 1) and its row from the character index.
#include <cstdint>
#include <string>

#include "util/ibinarizable.h"

class Game_EnemyCharacter;

class Game_BattleCharacter : public IBinarizable {
 public:
  // Opaque, normal blending, the standing pattern.
  Game_BattleCharacter(std::string name, int32_t index);
  // The sheet and character of an enemy's graphic; opacity, blending and pattern stay 0 until
  // initialize().
  explicit Game_BattleCharacter(const Game_EnemyCharacter& enemy);

  // Opaque, normal blending, the standing pattern again.
  void initialize();

  // The column of the sheet the pattern draws.
  int32_t cell_column() const { return pattern > 2 ? 1 : pattern; }

  // The opacity is kept in one byte: values outside 0 to 255 are written as the nearest of them.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string character_name;
  int32_t character_index = 0;
  int32_t opacity = 0;
  int32_t blend_type = 0;
  int32_t pattern = 0;
};
