#pragma once
// One light of a map: where it is (map pixels), how far it reaches (tiles), its colour, and the
// event (or the player) it belongs to. A radius may follow a game variable, in 32nds of a tile.
#include <cstdint>

#include "platform/math_types.h"

class Game_Character;

// How a light fades; read from its definition and kept, but every light is drawn the same.
enum class DecayMode : int32_t { None = 0, Linear = 1, Quadratic = 2, Smooth = 3 };

struct LightSource {
  // A map event is a light when its name starts with the prefix; the rest, split at blanks, is
  //   prefix [decay [radius [colour]]]  or  prefix decay var VARIABLE [colour]
  // with a decay keyword (none, smooth, linear, quadratic), the radius in tiles (5 when missing)
  // or the game variable holding it in 32nds of a tile, and a colour "(r,g,b,a)".
  static constexpr const char* kLightPrefix = "light";
  static constexpr const char* kDecayKeywords[4] = {"none", "smooth", "linear", "quadratic"};
  static constexpr const char* kVariableKeyword = "var";
  static constexpr const char* kColorPrefix = "(";
  // Events of this name cast shadows like wall tops.
  static constexpr const char* kObstacleName = "obstacle";
  static constexpr float kDefaultRadius = 5;
  static constexpr float kRadiusVariableScale = 0.03125f;

  LightSource() = default;
  LightSource(platform::Vector2 position, float radius, DecayMode decay, platform::Color color, int32_t index,
              Game_Character* character);
  LightSource(platform::Vector2 position, float radius, DecayMode decay, platform::Color color,
              int32_t radius_variable, int32_t index, Game_Character* character);

  // Takes the radius from the radius variable (0 while it has no value); true when it changed.
  bool get_changed();
  // The radius a radius variable gives now.
  static float RadiusOfVariable(int32_t variable);
  void Dispose() { character = nullptr; }

  Game_Character* character = nullptr;
  platform::Color color;
  DecayMode decay = DecayMode::None;
  platform::Vector2 position;
  float radius = 0;
  int32_t radius_variable = -1;
  int32_t index = 0;
};
