#pragma once
// The virtual screen: the area menus and maps are laid out in, how it sits on the back buffer
// (scaled, letterboxed, inside the safe area), the render target it is drawn into, and the small
// textures every fill draws with. One object; a reset replaces it whole with these start values.
#include <memory>
#include <vector>

#include "app/draw_context.h"
#include "platform/graphics_device.h"
#include "platform/math_types.h"

namespace platform {
class RenderTarget2D;
class Texture2D;
}  // namespace platform

struct VirtualScreen {
  // A map screen of 13 rows of 32-pixel tiles; menus are 544 wide.
  int max_rows = 13, max_columns = 25;
  int screen_height = 13 * 32, screen_width = 544;
  platform::Point screen_size{544, 13 * 32};
  platform::Viewport viewport{};
  platform::Rectangle safe_area{};
  bool overscan = false;
  platform::Rectangle present_rect{};
  platform::Rectangle screen_rect{};
  std::vector<platform::Rectangle> letterbox;
  platform::Matrix map_matrix, menu_matrix, present_matrix;
  platform::Matrix context1_matrix, context0_matrix;
  // Back-buffer positions to menu-area positions.
  platform::Matrix input_matrix;
  std::shared_ptr<platform::RenderTarget2D> render_target;
  bool render_to_target = true;
  bool skip_same_size_target = false;
  std::shared_ptr<platform::Texture2D> screenTex;
  DrawContext draw_context = DrawContext::Menu;
  // 1 x 1 opaque white, and 8 x 1 from transparent to 7/8 white: the rectangle fills.
  std::shared_ptr<platform::Texture2D> white_texture;
  std::shared_ptr<platform::Texture2D> gradient_texture;
  bool fill_textures_ready = false;
  // 1 x 1 opaque black: the letterbox bars.
  std::shared_ptr<platform::Texture2D> black_texture;
  // 1 x 1 (0, 0, 0, 164): the dark overlay of frozen and called scenes.
  std::shared_ptr<platform::Texture2D> shadow_texture;
};
