/*
 * Puts a gate in front of the platform's sprite batch: a call reaches the base class only when the
 * drawing_ flag and the pointer it was given allow it. The Begin overloads open the gate and End
 * closes it, with no count of nested pairs. The Draw overloads test their texture with
 * checkTexture and pass it on as a reference. Forwarding calls name the base class because the
 * methods here hide its methods of the same name.
 */
#include "app/my_sprite_batch.h"

#include "platform/texture.h"

using platform::BlendState;
using platform::Color;
using platform::DepthStencilState;
using platform::GraphicsDevice;
using platform::Matrix;
using platform::RasterizerState;
using platform::Rectangle;
using platform::SamplerState;
using platform::SpriteEffects;
using platform::SpriteFont;
using platform::SpriteSortMode;
using platform::Texture2D;
using platform::Vector2;

MySpriteBatch::MySpriteBatch(GraphicsDevice& device) : SpriteBatch(device) {}

void MySpriteBatch::Begin() {
  if (drawing_) return;
  SpriteBatch::Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend());
  // Set only once the base Begin has returned: if that throws, the flag stays false and a later
  // Begin is not ignored.
  drawing_ = true;
}

void MySpriteBatch::Begin(SpriteSortMode sort, const BlendState& blend) {
  // Pairs do not nest. After Begin, Begin, End the batch is closed, because the second Begin
  // returned here, and draws that follow are dropped until the next Begin.
  if (drawing_) return;
  SpriteBatch::Begin(sort, blend);
  drawing_ = true;
}

void MySpriteBatch::Begin(SpriteSortMode sort, const BlendState& blend, const SamplerState& sampler,
                          const DepthStencilState& depth, const RasterizerState& rasterizer, const Matrix& transform) {
  if (drawing_) return;
  SpriteBatch::Begin(sort, blend, sampler, depth, rasterizer, transform);
  drawing_ = true;
}

void MySpriteBatch::End() {
  if (!drawing_) return;
  // Cleared before the base call, so an exception from it cannot leave the flag set and make each
  // later Begin return early.
  drawing_ = false;
  SpriteBatch::End();
}

// The null test comes first, so IsDisposed is not called through a null pointer.
bool MySpriteBatch::checkTexture(const Texture2D* texture) { return texture && !texture->IsDisposed(); }

void MySpriteBatch::Draw(const Texture2D* texture, const Rectangle& destination, Color color) {
  if (drawing_ && checkTexture(texture)) SpriteBatch::Draw(*texture, destination, color);
}

void MySpriteBatch::Draw(const Texture2D* texture, Vector2 position, Color color) {
  if (drawing_ && checkTexture(texture)) SpriteBatch::Draw(*texture, position, color);
}

void MySpriteBatch::Draw(const Texture2D* texture, const Rectangle& destination, std::optional<Rectangle> source,
                         Color color) {
  if (drawing_ && checkTexture(texture)) SpriteBatch::Draw(*texture, destination, source, color);
}

void MySpriteBatch::Draw(const Texture2D* texture, Vector2 position, std::optional<Rectangle> source, Color color) {
  if (drawing_ && checkTexture(texture)) SpriteBatch::Draw(*texture, position, source, color);
}

void MySpriteBatch::Draw(const Texture2D* texture, const Rectangle& destination, std::optional<Rectangle> source,
                         Color color, float rotation, Vector2 origin, SpriteEffects effects, float layer_depth) {
  if (drawing_ && checkTexture(texture))
    SpriteBatch::Draw(*texture, destination, source, color, rotation, origin, effects, layer_depth);
}

void MySpriteBatch::Draw(const Texture2D* texture, Vector2 position, std::optional<Rectangle> source, Color color,
                         float rotation, Vector2 origin, float scale, SpriteEffects effects, float layer_depth) {
  if (drawing_ && checkTexture(texture))
    SpriteBatch::Draw(*texture, position, source, color, rotation, origin, scale, effects, layer_depth);
}

// Differs from the overload above only in its scale, which has separate X and Y factors instead of
// one for both.
void MySpriteBatch::Draw(const Texture2D* texture, Vector2 position, std::optional<Rectangle> source, Color color,
                         float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects, float layer_depth) {
  if (drawing_ && checkTexture(texture))
    SpriteBatch::Draw(*texture, position, source, color, rotation, origin, scale, effects, layer_depth);
}

void MySpriteBatch::DrawString(const SpriteFont* font, std::string_view text, Vector2 position, Color color) {
  // Text passes the same drawing_ gate, but the font is tested for null only; checkTexture takes
  // textures.
  if (drawing_ && font) SpriteBatch::DrawString(*font, text, position, color);
}

void MySpriteBatch::DrawString(const SpriteFont* font, std::string_view text, Vector2 position, Color color,
                               float rotation, Vector2 origin, float scale, SpriteEffects effects, float layer_depth) {
  if (drawing_ && font) SpriteBatch::DrawString(*font, text, position, color, rotation, origin, scale, effects, layer_depth);
}
