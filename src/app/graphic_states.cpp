/*
 * Defines the shared sampler and the fixed blend states as program-wide constants. One helper
 * makes the states that weigh source and destination equally; Multiply is built directly because
 * its factors differ.
 */
#include "app/graphic_states.h"

using platform::Blend;
using platform::BlendFunction;
using platform::BlendState;
using platform::SamplerState;

namespace {

// Make takes one function, the colour's, so the alpha function is set afterwards. With both
// factors one nothing is scaled: reverse subtract of source 50 from destination 200 leaves 150.
BlendState OneOne(BlendFunction colour, BlendFunction alpha) {
  BlendState state = BlendState::Make(Blend::One, Blend::One, colour);
  state.AlphaBlendFunction = alpha;
  return state;
}

}  // namespace

const SamplerState GraphicStates::sampler = SamplerState::LinearWrap();

const BlendState GraphicStates::Max = OneOne(BlendFunction::Max, BlendFunction::Max);
const BlendState GraphicStates::MinColorMaxAlpha = OneOne(BlendFunction::Min, BlendFunction::Max);
const BlendState GraphicStates::AddColorReverseSubtractAlpha =
    OneOne(BlendFunction::Add, BlendFunction::ReverseSubtract);
const BlendState GraphicStates::Add = OneOne(BlendFunction::Add, BlendFunction::Add);
const BlendState GraphicStates::MaxColorMinAlpha = OneOne(BlendFunction::Max, BlendFunction::Min);
const BlendState GraphicStates::Min = OneOne(BlendFunction::Min, BlendFunction::Min);
const BlendState GraphicStates::ReverseSubtract =
    OneOne(BlendFunction::ReverseSubtract, BlendFunction::ReverseSubtract);
// Zero drops the source term and the source colour scales the destination: white keeps the
// picture, black blackens it.
const BlendState GraphicStates::Multiply = BlendState::Make(Blend::Zero, Blend::SourceColor, BlendFunction::Add);
