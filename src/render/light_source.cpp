#include "render/light_source.h"

#include "app/globals.h"
#include "state/game_variables.h"

LightSource::LightSource(platform::Vector2 position, float radius, DecayMode decay, platform::Color color,
                         int32_t index, Game_Character* character)
    : LightSource(position, radius, decay, color, -1, index, character) {}

LightSource::LightSource(platform::Vector2 position, float radius, DecayMode decay, platform::Color color,
                         int32_t radius_variable, int32_t index, Game_Character* character)
    : character(character),
      color(color),
      decay(decay),
      position(position),
      radius(radius),
      radius_variable(radius_variable),
      index(index) {}

float LightSource::RadiusOfVariable(int32_t variable) {
  const int32_t value = Globals::game_variables ? Globals::game_variables->get_Item(variable) : 0;
  return static_cast<float>(value) * kRadiusVariableScale;
}

bool LightSource::get_changed() {
  if (radius_variable <= 0) return false;
  const float r = RadiusOfVariable(radius_variable);
  if (r == radius) return false;
  radius = r;
  return true;
}
