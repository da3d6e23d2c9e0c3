#pragma once
// The shared sampler and blend states of the game's drawing.
#include "platform/graphics_states.h"

class GraphicStates {
 public:
  // Wrapping in both directions: the sampler every drawing context uses.
  static const platform::SamplerState sampler;

  // Colour and alpha blends, named colour function first; all but Multiply blend one with one.
  static const platform::BlendState Max;                           // max / max
  static const platform::BlendState MinColorMaxAlpha;              // min / max
  static const platform::BlendState AddColorReverseSubtractAlpha;  // add / reverse subtract
  static const platform::BlendState Add;                           // add / add
  static const platform::BlendState MaxColorMinAlpha;              // max / min
  static const platform::BlendState Min;                           // min / min
  static const platform::BlendState ReverseSubtract;               // reverse subtract / reverse subtract
  static const platform::BlendState Multiply;                      // zero, source colour: add / add
};
