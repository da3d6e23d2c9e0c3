/*
 * Declares a batch that stores quads between Begin and End and sends them to a GraphicsDevice it
 * does not own. The public overloads differ in how they give place and size: a destination
 * rectangle, or a position with a scale. Each stored Sprite refers to its texture by pointer, so
 * textures have to outlive the flush, as the device has to outlive the batch's use of it.
 */
#pragma once
// The sprite batch: collects textured quads between Begin and End and draws them with one set of
// states, sorted as asked.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics_states.h"
#include "platform/math_types.h"

namespace platform {

class GraphicsDevice;
class SpriteFont;
class Texture2D;

class SpriteBatch {
 public:
  explicit SpriteBatch(GraphicsDevice& device);
  virtual ~SpriteBatch();

  GraphicsDevice& Device() const { return *device_; }

  // Deferred, premultiplied alpha blend, linear clamp, no transform.
  void Begin();
  void Begin(SpriteSortMode sort, const BlendState& blend);
  void Begin(SpriteSortMode sort, const BlendState& blend, const SamplerState& sampler,
             const DepthStencilState& depth, const RasterizerState& rasterizer, const Matrix& transform);
  // Draws what is still queued and allows the next Begin; throws std::logic_error when no Begin
  // came before.
  void End();
  bool IsBegun() const { return begun_; }

  void Draw(const Texture2D& texture, const Rectangle& destination, Color color);
  void Draw(const Texture2D& texture, Vector2 position, Color color);
  void Draw(const Texture2D& texture, const Rectangle& destination, std::optional<Rectangle> source, Color color);
  void Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color);
  // Rotation is in radians about the origin, which is given in source pixels. The origin lands on
  // the destination's X and Y, so these are the top left corner only when the origin is zero.
  void Draw(const Texture2D& texture, const Rectangle& destination, std::optional<Rectangle> source, Color color,
            float rotation, Vector2 origin, SpriteEffects effects, float layer_depth);
  void Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color,
            float rotation, Vector2 origin, float scale, SpriteEffects effects, float layer_depth);
  void Draw(const Texture2D& texture, Vector2 position, std::optional<Rectangle> source, Color color,
            float rotation, Vector2 origin, Vector2 scale, SpriteEffects effects, float layer_depth);

  void DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color);
  void DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color, float rotation,
                  Vector2 origin, float scale, SpriteEffects effects, float layer_depth);
  void DrawString(const SpriteFont& font, std::string_view text, Vector2 position, Color color, float rotation,
                  Vector2 origin, Vector2 scale, SpriteEffects effects, float layer_depth);

  // Sprites submitted since the batch was made (for benchmarks and diagnostics).
  long long SpritesDrawn() const { return sprites_drawn_; }

 private:
  // One queued quad, already scaled and rotated; the matrix given to Begin is not yet applied and
  // goes along with the draw call.
  struct Sprite {
    const Texture2D* texture;
    float depth;
    int order;
    float corners[4][2];  // top left, top right, bottom left, bottom right
    float uv[4][2];
    Color color;
  };

  // Unlike the origin of Draw, origin_pixels is already scaled to the size of the drawn quad.
  void Queue(const Texture2D& texture, float x, float y, float width, float height, const Rectangle& source,
             Color color, float rotation, Vector2 origin_pixels, SpriteEffects effects, float depth);
  void ApplyStates();
  void Flush();

  GraphicsDevice* device_;
  bool begun_ = false;
  SpriteSortMode sort_ = SpriteSortMode::Deferred;
  BlendState blend_;
  SamplerState sampler_;
  RasterizerState rasterizer_;
  Matrix transform_;
  std::vector<Sprite> sprites_;
  // Points into sprites_ and is rebuilt by each Flush that has sprites; its entries must not be
  // used after sprites_ changes.
  std::vector<const Sprite*> order_;
  // Vertex storage reused between flushes, four vertices for each sprite.
  std::vector<char> vertex_bytes_;
  long long sprites_drawn_ = 0;
};

}  // namespace platform
