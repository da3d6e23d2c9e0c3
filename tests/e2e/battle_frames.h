#pragma once
// What a player sees of a battle, read from the last drawn frame: whether a floating number shows
// the glyphs of its digits, whether a battler's sprite stands where the stage put it, and how wide
// a run of pixels of one colour is, and where a battler's figure and a pointer's pixels lie.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "harness/headless.h"
#include "platform/graphics_device.h"
#include "platform/sprite_batch.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/sprite.h"

namespace battle_frames {

inline bool Close(platform::Color a, platform::Color b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

// The share (0 to 1) of the opaque pixels of a floating number, as `face` draws its digits where
// the message places them, that the frame shows in the same colours, at the best whole-pixel
// shift within `reach` (the stage shakes). `face` is a face of the number font's own file, size
// and colour that keeps its glyphs where they belong.
inline double NumberShown(const harness::GameRunner& runner, const GameplayMessage& number,
                          const platform::SpriteFont& face, int reach = 8) {
  platform::GraphicsDevice& device = runner.game().Graphics();
  const platform::Point size = runner.game().LastFrameSize();
  // The message lays its characters out shifted; the face measures them as the digits they are.
  const auto unshifted = [](std::string_view part) {
    std::string out;
    for (char c : part) out += char(c + char(GameplayMessage::kGlyphShift));
    return out;
  };
  const GameplayMessage::Measure measure = [&](std::string_view part) { return face.MeasureString(unshifted(part)); };
  platform::RenderTarget2D target(device, size.X, size.Y);
  platform::RenderTarget2D* previous = device.GetRenderTarget();
  device.SetRenderTarget(&target);
  device.Clear(platform::Color::Transparent());
  platform::SpriteBatch batch(device);
  batch.Begin();
  for (const GameplayMessage::Glyph& g : number.layout_glyphs(measure, {size.X / 2, size.Y / 2})) {
    const std::string digit = unshifted(g.text);
    batch.DrawString(face, digit, g.point, platform::Color(g.alpha, g.alpha, g.alpha, g.alpha), 0,
                     face.MeasureString(digit), g.scale, platform::SpriteEffects_None, 0);
  }
  batch.End();
  device.SetRenderTarget(previous);
  const std::vector<platform::Color> drawn = target.GetData();
  const std::vector<platform::Color>& frame = runner.game().LastFrame();
  std::vector<size_t> opaque;
  for (size_t i = 0; i < drawn.size(); ++i)
    if (drawn[i].A >= 240) opaque.push_back(i);
  if (opaque.empty()) return 0;
  double best = 0;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      size_t matched = 0;
      for (size_t i : opaque) {
        const int x = int(i % size_t(size.X)) + dx, y = int(i / size_t(size.X)) + dy;
        if (x >= 0 && y >= 0 && x < size.X && y < size.Y && Close(frame[size_t(y) * size_t(size.X) + size_t(x)], drawn[i], 24))
          ++matched;
      }
      best = std::max(best, double(matched) / double(opaque.size()));
    }
  }
  return best;
}

// A face of a TTF file at a pixel size, in a colour with a dark rim.
inline std::unique_ptr<platform::SpriteFont> Face(platform::GraphicsDevice& device, const std::string& ttf_path,
                                                  int pixel_size, platform::Color colour, int outline) {
  std::ifstream in(ttf_path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::SpriteFontOptions options;
  options.pixel_size = pixel_size;
  options.color = colour;
  options.outline = outline;
  return std::make_unique<platform::SpriteFont>(device, std::move(bytes), options);
}

// The share of a sprite's opaque cell pixels that the frame shows in the sprite's own colours, at
// the best placement within `reach` pixels of where the sprite says it stands (unmirrored, unzoomed).
inline double SpriteShown(const harness::GameRunner& runner, const Sprite& sprite, int reach = 6) {
  if (!sprite.bitmap || sprite.src_rect.Width <= 0 || sprite.src_rect.Height <= 0) return 0;
  const std::vector<platform::Color> cell = sprite.bitmap->GetData(sprite.src_rect);
  const std::vector<platform::Color>& frame = runner.game().LastFrame();
  const platform::Point size = runner.game().LastFrameSize();
  const int left = sprite.x - int(sprite.origin.X), top = sprite.y - int(sprite.origin.Y);
  double best = 0;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      size_t opaque = 0, matched = 0;
      for (int y = 0; y < sprite.src_rect.Height; ++y) {
        for (int x = 0; x < sprite.src_rect.Width; ++x) {
          const platform::Color c = cell[size_t(y) * size_t(sprite.src_rect.Width) + size_t(x)];
          if (c.A < 255) continue;
          ++opaque;
          const int fx = left + dx + x, fy = top + dy + y;
          if (fx >= 0 && fy >= 0 && fx < size.X && fy < size.Y && Close(frame[size_t(fy) * size_t(size.X) + size_t(fx)], c, 24))
            ++matched;
        }
      }
      if (opaque > 0) best = std::max(best, double(matched) / double(opaque));
    }
  }
  return best;
}

// The columns from the first to the last pixel near `colour` inside the box (0 when there is none).
inline int ExtentOf(const harness::GameRunner& runner, platform::Rectangle box, platform::Color colour,
                    int tolerance = 40) {
  int first = -1, last = -1;
  for (int x = box.X; x < box.X + box.Width; ++x)
    for (int y = box.Y; y < box.Y + box.Height; ++y)
      if (Close(runner.PixelAt(x, y), colour, tolerance)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// A battler's figure on the screen: the box of the opaque pixels of the cell its sprite shows now.
inline platform::Rectangle FigureBox(const Sprite& figure) {
  const platform::Rectangle cell = figure.src_rect;
  if (!figure.bitmap || cell.Width <= 0 || cell.Height <= 0) return {};
  const std::vector<platform::Color> pixels = figure.bitmap->GetData(cell);
  int left = cell.Width, right = -1, top = cell.Height, bottom = -1;
  for (int y = 0; y < cell.Height; ++y)
    for (int x = 0; x < cell.Width; ++x)
      if (pixels[size_t(y * cell.Width + x)].A > 128)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  const int at_x = figure.x - int(figure.origin.X), at_y = figure.y - int(figure.origin.Y);
  return right < 0 ? platform::Rectangle() : platform::Rectangle(at_x + left, at_y + top, right - left + 1, bottom - top + 1);
}

// The pixels of the frame within `tolerance` (the sum over red, green and blue) of `colour`, between
// the rows `top` and `bottom`.
inline std::vector<platform::Point> PixelsOf(const harness::GameRunner& runner, platform::Color colour, int top,
                                             int bottom, int tolerance = 12) {
  std::vector<platform::Point> found;
  const platform::Point size = runner.game().LastFrameSize();
  for (int y = std::max(top, 0); y < std::min(bottom, size.Y); ++y)
    for (int x = 0; x < size.X; ++x) {
      const platform::Color c = runner.PixelAt(x, y);
      if (std::abs(c.R - colour.R) + std::abs(c.G - colour.G) + std::abs(c.B - colour.B) <= tolerance)
        found.emplace_back(x, y);
    }
  return found;
}

// How near the nearest of the points comes to the box: 0 when one lies inside it.
inline double Nearest(const std::vector<platform::Point>& points, const platform::Rectangle& box) {
  double best = 1e9;
  for (const platform::Point& p : points) {
    const int dx = std::max({box.X - p.X, 0, p.X - (box.Right() - 1)});
    const int dy = std::max({box.Y - p.Y, 0, p.Y - (box.Bottom() - 1)});
    best = std::min(best, std::sqrt(double(dx * dx + dy * dy)));
  }
  return best;
}

}  // namespace battle_frames
