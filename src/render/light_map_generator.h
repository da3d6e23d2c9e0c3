#pragma once
// Renders the texture of one light: a square render target centred on the light, filled with the
// light picture in the light's colour, with the shadow of every obstacle segment inside the square
// drawn over it in black. The shadow of a segment is the convex polygon between the segment and
// the square's border, seen from the light, drawn as a triangle strip.
//
// Geometry: shadow_geometry.cpp; drawing: light_map_generator.cpp.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math_types.h"
#include "render/segment.h"

namespace platform {
class RenderTarget2D;
class Texture2D;
}  // namespace platform
struct LightSource;

class LightMapGenerator {
 public:
  // The light picture among the system pictures: an opaque radial falloff, white in the middle.
  static constexpr const char* kLightPicture = "light";
  // Shadows add no light.
  static constexpr platform::Color kShadowFill = platform::Color::Black();

  // The current map's obstacles, in map pixels.
  static std::vector<Segment> obstacles;

  // The light's texture: a 1 x 1 texture of shadow_color for a radius of 0 or less; else the
  // target (a new one of side radius x scale x 2 when it is missing or disposed) drawn afresh.
  static std::shared_ptr<platform::Texture2D> FillShadowVol(const LightSource& light, int scale,
                                                            platform::Color shadow_color,
                                                            std::shared_ptr<platform::RenderTarget2D> target);
  static std::shared_ptr<platform::Texture2D> FillShadowVol(const LightSource& light, int scale,
                                                            platform::Color shadow_color);
  // One new texture per light, in order; lights of radius 0 or less get a 1 x 1 black texture.
  static std::vector<std::shared_ptr<platform::Texture2D>> FillShadowVol(const std::vector<LightSource>& lights,
                                                                         int scale, platform::Color shadow_color);

  // Drops the shared light picture (tests, device loss).
  static void Reset();
  // The light picture as loaded at start-up (the tile map's light boxes draw it too).
  static void set_light_picture(std::shared_ptr<platform::Texture2D> picture) { light_picture_ = std::move(picture); }
  static const std::shared_ptr<platform::Texture2D>& light_picture() { return light_picture_; }

  // --- Geometry (shadow_geometry.cpp) ---
  // The shadow of a segment inside the light's square: the segment's ends, the points where the
  // rays through them leave the square (crossA, crossB, through edges edge_index) and the box
  // corners between those, as the triangle strip of their convex hull.
  static std::vector<platform::Vector3> PrepareShadowVerts(const LightSource& light,
                                                           const std::vector<Segment>& box_edges,
                                                           const Segment& segment, platform::Vector2 crossA,
                                                           platform::Vector2 crossB,
                                                           const std::array<int, 2>& edge_index);
  static std::vector<platform::Vector3> fixShadowVerts(const std::vector<platform::Vector3>& list);
  // Both chains of the hull from the leftmost to the rightmost point; the result starts and ends
  // with the leftmost point. z is ignored.
  static std::vector<platform::Vector3> makeConvexHull(std::vector<platform::Vector3> list);
  // Points taken alternately from the end and the start of a closed outline.
  static std::vector<platform::Vector3> makeTriangleStrip2D(const std::vector<platform::Vector3>& list);
  // The last three points turn the wrong way (z of the cross product negative).
  static bool last3notConvex(const std::vector<platform::Vector3>& list);
  // Orders by x, then by y.
  static bool XComparer(const platform::Vector3& a, const platform::Vector3& b);

 private:
  static void PreparePolygonDraw(platform::RenderTarget2D& target, const LightSource& light, int size);
  static void DrawBox(int size, const LightSource& light);
  static void DrawShadow(const std::vector<platform::Vector3>& vertices);
  static void CastShadows(const LightSource& light, const platform::RenderTarget2D& target);

  static std::shared_ptr<platform::Texture2D> light_picture_;
  // Target pixels to the device's clip space for the light being drawn.
  static platform::Matrix world_;
};
