#pragma once
// The game's one sprite batch. Drawing outside a Begin/End pair, or with a missing or disposed
// texture, is skipped instead of failing; a second Begin while drawing is ignored (the first
// Begin's states stay), and so is an End while not drawing.
#include <optional>
#include <string_view>

#include "platform/sprite_batch.h"

class MySpriteBatch : public platform::SpriteBatch {
 public:
  explicit MySpriteBatch(platform::GraphicsDevice& device);

  bool drawing() const { return drawing_; }

  void Begin();
  void Begin(platform::SpriteSortMode sort, const platform::BlendState& blend);
  void Begin(platform::SpriteSortMode sort, const platform::BlendState& blend, const platform::SamplerState& sampler,
             const platform::DepthStencilState& depth, const platform::RasterizerState& rasterizer,
             const platform::Matrix& transform);
  void End();

  // The texture exists and is not disposed.
  static bool checkTexture(const platform::Texture2D* texture);

  void Draw(const platform::Texture2D* texture, const platform::Rectangle& destination, platform::Color color);
  void Draw(const platform::Texture2D* texture, platform::Vector2 position, platform::Color color);
  void Draw(const platform::Texture2D* texture, const platform::Rectangle& destination,
            std::optional<platform::Rectangle> source, platform::Color color);
  void Draw(const platform::Texture2D* texture, platform::Vector2 position, std::optional<platform::Rectangle> source,
            platform::Color color);
  void Draw(const platform::Texture2D* texture, const platform::Rectangle& destination,
            std::optional<platform::Rectangle> source, platform::Color color, float rotation, platform::Vector2 origin,
            platform::SpriteEffects effects, float layer_depth);
  void Draw(const platform::Texture2D* texture, platform::Vector2 position, std::optional<platform::Rectangle> source,
            platform::Color color, float rotation, platform::Vector2 origin, float scale,
            platform::SpriteEffects effects, float layer_depth);
  void Draw(const platform::Texture2D* texture, platform::Vector2 position, std::optional<platform::Rectangle> source,
            platform::Color color, float rotation, platform::Vector2 origin, platform::Vector2 scale,
            platform::SpriteEffects effects, float layer_depth);

  // A missing font is skipped as well.
  void DrawString(const platform::SpriteFont* font, std::string_view text, platform::Vector2 position,
                  platform::Color color);
  void DrawString(const platform::SpriteFont* font, std::string_view text, platform::Vector2 position,
                  platform::Color color, float rotation, platform::Vector2 origin, float scale,
                  platform::SpriteEffects effects, float layer_depth);

 private:
  bool drawing_ = false;
};
