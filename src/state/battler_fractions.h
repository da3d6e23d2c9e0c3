#pragma once
// Hp and mp as fractions of a maximum, and back, as the party's members keep them across changes
// of their maxima. Fractions are single precision.
#include <cstdint>

#include "util/ext_generic.h"

namespace BattlerFractions {

// value / maximum; without a maximum, 1 when anything is left and 0 otherwise (never NaN).
inline float Fraction(int32_t value, int32_t maximum) {
  if (maximum <= 0) return value > 0 ? 1.0f : 0.0f;
  return static_cast<float>(value) / static_cast<float>(maximum);
}

// trunc(fraction * maximum + offset); an offset of 0.5 rounds half up.
inline int32_t Scaled(float fraction, int32_t maximum, double offset = 0.0) {
  return Ext_Generic::truncate_to_int(static_cast<double>(fraction * static_cast<float>(maximum)) + offset);
}

}  // namespace BattlerFractions
