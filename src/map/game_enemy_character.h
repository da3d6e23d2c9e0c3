#pragma once
// The battle graphic of an enemy: the sheet it is drawn from, the second graphic drawn with it, the
// cell on the sheet, and an offset (0, 0) when made. The troop makes one for every enemy.
#include <cstdint>
#include <string>
#include <utility>

class Game_EnemyCharacter {
 public:
  Game_EnemyCharacter(std::string name, int32_t index, std::string second)
      : character_name(std::move(name)), second_name(std::move(second)), character_index(index) {}

  std::string character_name;
  std::string second_name;
  int32_t character_index = 0;
  int32_t offset_x = 0;
  int32_t offset_y = 0;
};
