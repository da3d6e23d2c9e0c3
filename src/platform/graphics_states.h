/*
 * Small value types that describe how drawing is blended, sampled, depth-tested and clipped. Each
 * state is a plain aggregate with defaults, named presets and a memberwise equality, so callers
 * copy a preset, pass it to GraphicsDevice and can compare it with another. Nothing here touches
 * OpenGL.
 */
#pragma once
// Blend, sampler, depth and rasteriser states of the drawing layer, plus sprite sort modes and effects.
#include "platform/math_types.h"

namespace platform {

enum class Blend {
  One,
  Zero,
  SourceColor,
  InverseSourceColor,
  SourceAlpha,
  InverseSourceAlpha,
  DestinationColor,
  InverseDestinationColor,
  DestinationAlpha,
  InverseDestinationAlpha,
  BlendFactor,
  InverseBlendFactor,
  SourceAlphaSaturation,
};

// Subtract is source - destination; ReverseSubtract is destination - source. Min and Max ignore the factors.
enum class BlendFunction { Add, Subtract, ReverseSubtract, Min, Max };

// Make fills these fields by position, so reordering them changes the meaning of every preset
// without a compile error. The defaults equal Opaque().
struct BlendState {
  Blend ColorSourceBlend = Blend::One;
  Blend ColorDestinationBlend = Blend::Zero;
  BlendFunction ColorBlendFunction = BlendFunction::Add;
  Blend AlphaSourceBlend = Blend::One;
  Blend AlphaDestinationBlend = Blend::Zero;
  BlendFunction AlphaBlendFunction = BlendFunction::Add;
  // The constant meant for the factors Blend::BlendFactor and Blend::InverseBlendFactor. It takes
  // part in equality even when neither factor is chosen.
  Color BlendFactor = Color::White();

  // The same blend for colour and alpha.
  static BlendState Make(Blend source, Blend destination, BlendFunction function) {
    return {source, destination, function, source, destination, function, Color::White()};
  }
  static BlendState Opaque() { return Make(Blend::One, Blend::Zero, BlendFunction::Add); }
  // Premultiplied alpha, the default of the sprite batch.
  static BlendState AlphaBlend() { return Make(Blend::One, Blend::InverseSourceAlpha, BlendFunction::Add); }
  // Source colour is weighted by its alpha and the destination kept whole: 100 at alpha 0.5 over
  // 50 gives 100.
  static BlendState Additive() { return Make(Blend::SourceAlpha, Blend::One, BlendFunction::Add); }
  // For straight-alpha sources: 200 at alpha 0.5 over 100 gives 100 + 50 = 150. Premultiplied
  // pixels drawn this way would be scaled by alpha twice and come out too dark.
  static BlendState NonPremultiplied() {
    return Make(Blend::SourceAlpha, Blend::InverseSourceAlpha, BlendFunction::Add);
  }
  friend bool operator==(const BlendState&, const BlendState&) = default;
};

enum class TextureAddressMode { Wrap, Clamp, Mirror };
enum class TextureFilter { Point, Linear };

// The defaults equal LinearClamp(). GraphicsDevice::samplers_ has the matching dimensions 3, 3 and
// 2, so check it when adding an address mode or filter.
struct SamplerState {
  TextureAddressMode AddressU = TextureAddressMode::Clamp;
  TextureAddressMode AddressV = TextureAddressMode::Clamp;
  TextureFilter Filter = TextureFilter::Linear;

  static SamplerState PointClamp() { return {TextureAddressMode::Clamp, TextureAddressMode::Clamp, TextureFilter::Point}; }
  static SamplerState PointWrap() { return {TextureAddressMode::Wrap, TextureAddressMode::Wrap, TextureFilter::Point}; }
  static SamplerState LinearClamp() { return {TextureAddressMode::Clamp, TextureAddressMode::Clamp, TextureFilter::Linear}; }
  static SamplerState LinearWrap() { return {TextureAddressMode::Wrap, TextureAddressMode::Wrap, TextureFilter::Linear}; }
  friend bool operator==(const SamplerState&, const SamplerState&) = default;
};

struct DepthStencilState {
  bool DepthBufferEnable = false;
  static DepthStencilState None() { return {false}; }
  friend bool operator==(const DepthStencilState&, const DepthStencilState&) = default;
};

enum class CullMode { None, CullClockwiseFace, CullCounterClockwiseFace };

struct RasterizerState {
  CullMode Culling = CullMode::None;
  // Clips drawing to the device's scissor rectangle.
  bool ScissorTestEnable = false;
  static RasterizerState CullNone() { return {CullMode::None, false}; }
  static RasterizerState Scissored() { return {CullMode::None, true}; }
  friend bool operator==(const RasterizerState&, const RasterizerState&) = default;
};

enum class SpriteSortMode { Deferred, Immediate, Texture, BackToFront, FrontToBack };

// Bit flags: 1 | 2 = 3 asks for both flips. The enum is unscoped, so the combined value is an
// unsigned and needs a cast back to SpriteEffects.
enum SpriteEffects : unsigned { SpriteEffects_None = 0, FlipHorizontally = 1, FlipVertically = 2 };

}  // namespace platform
