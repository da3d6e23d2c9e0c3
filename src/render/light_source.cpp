/*
 * Builds a light with a fixed radius or one that follows a game variable, and lets the owner poll
 * whether that variable has changed the radius.
 */
#include "render/light_source.h"

#include "app/globals.h"
#include "state/game_variables.h"

LightSource::LightSource(platform::Vector2 position_, float radius_, DecayMode decay_, platform::Color color_,
                         int32_t index_, Game_Character* character_)
    : LightSource(position_, radius_, decay_, color_, -1, index_, character_) {}

LightSource::LightSource(platform::Vector2 position_, float radius_, DecayMode decay_, platform::Color color_,
                         int32_t radius_variable_, int32_t index_, Game_Character* character_)
    : character(character_),
      color(color_),
      decay(decay_),
      position(position_),
      radius(radius_),
      radius_variable(radius_variable_),
      index(index_) {}

float LightSource::RadiusOfVariable(int32_t variable) {
  // Without a variable store the value counts as 0; a value of 48 gives 48 * 0.03125 = 1.5 tiles.
  const int32_t value = Globals::game_variables ? Globals::game_variables->get_Item(variable) : 0;
  return static_cast<float>(value) * kRadiusVariableScale;
}

bool LightSource::get_changed() {
  // The shorter constructor passes -1, so a light with a fixed radius keeps it and reports no
  // change.
  if (radius_variable <= 0) return false;
  const float r = RadiusOfVariable(radius_variable);
  if (r == radius) return false;
  radius = r;
  return true;
}
