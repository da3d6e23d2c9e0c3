#pragma once
// One picture of the start-up screen: a texture placed on the virtual screen with an origin, a
// zoom, an optional source rectangle, an opacity and a drawing order.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/math_types.h"

namespace platform {
class Texture2D;
}
class MySpriteBatch;

class StartupPicture {
 public:
  // Drawing orders map to layer depths z / kDepthScale.
  static constexpr float kDepthScale = 1000.0f;

  explicit StartupPicture(std::shared_ptr<platform::Texture2D> texture);

  // The source rectangle's size when there is one, else the texture's.
  int32_t width() const;
  int32_t height() const;
  int32_t texture_width() const;
  int32_t texture_height() const;
  // Draws it into the begun batch when visible.
  void Draw(MySpriteBatch& batch) const;

  std::shared_ptr<platform::Texture2D> texture;
  platform::Vector2 position;
  platform::Vector2 origin;
  float zoom = 1;
  std::optional<platform::Rectangle> src_rect;
  int32_t opacity = 255;
  bool visible = false;
  int32_t z = 0;
};
