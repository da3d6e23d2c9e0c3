/*
 * Measures a start-up picture and draws it, turning its opacity and order into a tint and a layer
 * depth; without a texture its texture size is 0.
 */
#include "ui/startup_picture.h"

#include <utility>

#include "app/my_sprite_batch.h"
#include "platform/texture.h"

StartupPicture::StartupPicture(std::shared_ptr<platform::Texture2D> texture_) : texture(std::move(texture_)) {}

int32_t StartupPicture::texture_width() const { return texture ? texture->Width() : 0; }
int32_t StartupPicture::texture_height() const { return texture ? texture->Height() : 0; }
int32_t StartupPicture::width() const { return src_rect ? src_rect->Width : texture_width(); }
int32_t StartupPicture::height() const { return src_rect ? src_rect->Height : texture_height(); }

void StartupPicture::Draw(MySpriteBatch& batch) const {
  if (!visible || opacity <= 0) return;
  // Opacity 255 gives a factor of 1, and an order of 300 gives a depth of 0.3.
  const float a = float(opacity) / 255.0f;
  batch.Draw(texture.get(), position, src_rect, platform::Color::White() * a, 0, origin, zoom,
             platform::SpriteEffects_None, float(z) / kDepthScale);
}
