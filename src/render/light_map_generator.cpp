/*
 * Draws the texture of a light: its tinted picture fills a square render target, and the shadows
 * of the obstacles are painted over it. FillShadowVol runs the steps in a fixed order:
 * PreparePolygonDraw binds the target and sets world_, DrawBox lays down the picture, and
 * CastShadows cuts each obstacle to the square and passes its polygon to DrawShadow. The shadows
 * come after the picture because both are drawn opaque. The obstacles, the picture and world_ are
 * static and shared by all lights, so the obstacles must be filled beforehand and lights are drawn
 * one at a time.
 */
#include "render/light_map_generator.h"

#include <cmath>
#include <limits>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/texture_factory.h"
#include "platform/texture.h"
#include "render/light_source.h"
#include "render/square.h"
#include "util/ext_xna.h"

using platform::Color;
using platform::RenderTarget2D;
using platform::Texture2D;
using platform::Vector2;
using platform::Vector3;

std::vector<Segment> LightMapGenerator::obstacles;
std::shared_ptr<Texture2D> LightMapGenerator::light_picture_;
platform::Matrix LightMapGenerator::world_;

namespace {

constexpr const char* kLightTextureName = "light";
// Rays from the light are followed this far to find where they leave its square.
constexpr float kRayLength = 1000;

// Goes through the graphics manager when there is one, and otherwise straight to the device, so
// textures can be drawn without a manager.
void SetGeneratorTarget(RenderTarget2D* target) {
  if (Globals::graphics)
    Globals::graphics->SetRenderTarget(target);
  else
    Globals::graphics_device->SetRenderTarget(target);
}

std::shared_ptr<Texture2D> SolidPixel(Color color) {
  auto texture = RPG::TextureFactory::MakeTexture(*Globals::graphics_device, 1, 1, kLightTextureName);
  texture->SetData(&color, 1);
  return texture;
}

// The first edge, in order, that the ray from the light through `end` leaves the square by;
// (NaN, NaN) and edge 0 when there is none.
Vector2 RayExit(const std::vector<Segment>& box_edges, Vector2 light, Vector2 end, int& edge) {
  // The ray has to reach past the corners of the square, so half its diagonal must stay below
  // kRayLength. A radius of 3 at scale 32 has corners about 136 pixels away.
  const Vector2 far = light + light_math::Normalize(end - light) * kRayLength;
  for (edge = 0; edge < static_cast<int>(box_edges.size()); ++edge) {
    const Vector2 p = box_edges[edge].intersection(light, far);
    // A miss comes back as a point that is not a number. At a corner two edges may match, and the
    // earlier one wins.
    if (light_math::IsNumber(p)) return p;
  }
  edge = 0;
  return Vector2(std::numeric_limits<float>::quiet_NaN());
}

}  // namespace

void LightMapGenerator::Reset() { light_picture_.reset(); }

void LightMapGenerator::PreparePolygonDraw(RenderTarget2D& target, const LightSource& light, int size) {
  platform::GraphicsDevice& device = *Globals::graphics_device;
  // The triangles of a shadow may wind either way, and with culling on some of them could vanish.
  device.SetRasterizerState(platform::RasterizerState::CullNone());
  SetGeneratorTarget(&target);
  device.Clear(Color::DarkSlateBlue());
  device.SetBlendState(platform::BlendState::Opaque());
  // Map pixels to the target: the light sits at the target's centre.
  const float half = static_cast<float>(size) / 2;
  // For a light at (400, 300) and a size of 192 the shift is (-304, -204), which brings the light
  // to (96, 96). The shift must come before the projection, as obstacles are given in map pixels.
  world_ = platform::Matrix::CreateTranslation(half - light.position.X, half - light.position.Y, 0) *
           device.PixelProjection();
}

void LightMapGenerator::DrawBox(int size, const LightSource& light) {
  if (!light_picture_ || light_picture_->IsDisposed()) {
    // The cache entry is released first, so that the next line loads the picture anew instead of
    // getting the disposed one back.
    RPG::Cache::ReleaseSystem(kLightPicture);
    light_picture_ = RPG::Cache::System(kLightPicture);
  }
  MySpriteBatch* batch = Globals::sprite_batch;
  if (!batch) return;
  if (!batch->drawing()) batch->Begin(platform::SpriteSortMode::Deferred, platform::BlendState::Opaque());
  // The light's own alpha is ignored; the picture is drawn fully opaque.
  const Color color(light.color.R, light.color.G, light.color.B, 255);
  batch->Draw(light_picture_.get(), platform::Rectangle(0, 0, size, size), color);
  // A deferred batch draws when it ends, so it has to end here, before the shadows. This also
  // closes a batch that was open before the call.
  batch->End();
}

void LightMapGenerator::DrawShadow(const std::vector<Vector3>& vertices) {
  // Fewer than three points make no triangle.
  if (vertices.size() <= 2) return;
  std::vector<platform::VertexPositionColor> strip;
  strip.reserve(vertices.size());
  for (const Vector3& v : vertices) strip.push_back({v, kShadowFill});
  platform::GraphicsDevice& device = *Globals::graphics_device;
  // Set again because the sprite batch in DrawBox applies states of its own.
  device.SetBlendState(platform::BlendState::Opaque());
  device.DrawUserPrimitives(platform::PrimitiveType::TriangleStrip, strip.data(), static_cast<int>(strip.size()),
                            world_, Color::White());
}

void LightMapGenerator::CastShadows(const LightSource& light, const RenderTarget2D& target) {
  const int w = target.Width(), h = target.Height();
  const platform::Rectangle box(static_cast<int>(std::trunc(light.position.X)) - w / 2,
                                static_cast<int>(std::trunc(light.position.Y)) - h / 2, w, h);
  const Square square(light.position, static_cast<float>(w));
  const std::vector<Segment> box_edges = Ext_Xna::Edges(box);
  for (const Segment& obstacle : obstacles) {
    std::array<Vector2, 2> points;
    std::array<int, 2> crossed{};
    int count = 0;
    // An obstacle wholly outside the square casts no shadow in this texture.
    if (!square.ContainsOrIntersects(obstacle, points, count, crossed)) continue;
    // Cut the segment down to the part inside the square.
    Segment s = obstacle;
    const auto edges = square.edges();
    for (int k = 0; k < count; ++k) {
      const Vector2 normal = edges[crossed[k]].normal;
      // The product is negative when endA and the light lie on opposite sides of the crossed edge,
      // so endA is outside and gets cut; otherwise endB is. With the edge at x 100, the light at
      // 50 and endA at 120, it is 20 * -50 = -1000. The direction of the normal doesn't matter, as
      // it enters twice.
      const float d = light_math::Dot(s.endA - points[k], normal) * light_math::Dot(light.position - points[k], normal);
      s = d < 0 ? Segment(points[k], s.endB) : Segment(s.endA, points[k]);
    }
    std::array<int, 2> edge_index{};
    const Vector2 crossA = RayExit(box_edges, light.position, s.endA, edge_index[0]);
    const Vector2 crossB = RayExit(box_edges, light.position, s.endB, edge_index[1]);
    DrawShadow(PrepareShadowVerts(light, box_edges, s, crossA, crossB, edge_index));
  }
}

std::shared_ptr<Texture2D> LightMapGenerator::FillShadowVol(const LightSource& light, int scale, Color shadow_color,
                                                            std::shared_ptr<RenderTarget2D> target) {
  if (!Globals::graphics_device) return nullptr;
  if (light.radius <= 0) return SolidPixel(shadow_color);
  // A target passed in keeps its size whatever the radius, so callers hand one back only while the
  // radius is unchanged. A new one for radius 3 at scale 32 has a side of 192.
  if (!target || target->IsDisposed()) {
    const int side = static_cast<int>(std::trunc(light.radius * static_cast<float>(scale) * 2));
    target = RPG::TextureFactory::MakeRenderTarget(*Globals::graphics_device, side, side, kLightTextureName);
  }
  PreparePolygonDraw(*target, light, target->Width());
  DrawBox(target->Width(), light);
  if (!obstacles.empty()) CastShadows(light, *target);
  // Released so that the result can be drawn as a texture.
  SetGeneratorTarget(nullptr);
  return target;
}

std::shared_ptr<Texture2D> LightMapGenerator::FillShadowVol(const LightSource& light, int scale, Color shadow_color) {
  return FillShadowVol(light, scale, shadow_color, nullptr);
}

std::vector<std::shared_ptr<Texture2D>> LightMapGenerator::FillShadowVol(const std::vector<LightSource>& lights,
                                                                         int scale, Color shadow_color) {
  std::vector<std::shared_ptr<Texture2D>> textures;
  // Each light adds an entry, a null one when there is no device, so places in the result match
  // places in the list.
  for (const LightSource& light : lights)
    textures.push_back(light.radius > 0 ? FillShadowVol(light, scale, shadow_color, nullptr)
                                        : (Globals::graphics_device ? SolidPixel(Color::Black()) : nullptr));
  return textures;
}
