#include "samplegame/sample_particles.h"

#include <array>

#include "samplegame/canvas.h"
#include "samplegame/sprite_content.h"

namespace samplegame {

namespace {

// Particle pictures sit in this sub-folder of the pictures, named as the particle records name them.
constexpr const char* kParticleFolder = "graphics/pictures/particles/";

// 8 x 8: a hot yellow core in an orange glow.
Canvas Ember() {
  Canvas canvas(8, 8);
  canvas.FillCircle({4, 4}, 4, {255, 120, 20, 200});
  canvas.FillCircle({4, 4}, 2.2f, {255, 230, 90});
  return canvas;
}

// 16 x 16: a soft grey puff, thinner towards its edge.
Canvas Smoke() {
  Canvas canvas(16, 16);
  canvas.FillCircle({8, 8}, 8, {150, 150, 160, 90});
  canvas.FillCircle({8, 8}, 5, {180, 180, 190, 120});
  return canvas;
}

// 32 x 48: a white box with a dark 4-pixel rim (rows 0 to 21), and below it, from x 11 to 22, the
// tail pointing down to row 47.
Canvas BalloonSkin() {
  Canvas canvas(32, 48);
  const Color rim{40, 40, 60};
  const Color paper{250, 250, 245};
  canvas.FillRect({0, 0, 32, 22}, rim);
  canvas.FillRect({4, 4, 24, 14}, paper);
  canvas.FillRect({11, 18, 12, 4}, paper);
  canvas.FillPolygon(std::array{Vector2{11, 22}, Vector2{23, 22}, Vector2{17, 47}}, rim);
  canvas.FillPolygon(std::array{Vector2{13, 22}, Vector2{21, 22}, Vector2{17, 42}}, paper);
  return canvas;
}

}  // namespace

void WriteSampleParticles(const std::string& content_root) {
  SaveSpritePicture(Ember(), content_root, std::string(kParticleFolder) + "particle_ember.png");
  SaveSpritePicture(Smoke(), content_root, std::string(kParticleFolder) + "particle_smoke.png");
  SaveSpritePicture(BalloonSkin(), content_root, "graphics/system/balloon_skin.png");
}

}  // namespace samplegame
