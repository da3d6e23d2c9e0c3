/*
 * Turns a random rate into particles. Each one is built from the template record, placed at the
 * parent, given its velocity and start offset by the derived class, and handed to the engine,
 * which owns it from then on. The template must be set before an update emits anything.
 */
#include "render/particle_generator.h"

#include <cmath>
#include <stdexcept>

#include "data/particle_generator_data.h"
#include "render/particle_engine.h"
#include "render/particle_sprite.h"
#include "render/spriteset_map.h"

Particle_Generator_Base::Particle_Generator_Base(Sprite* parent_, const RPG::Dist& rate_)
    : parent(parent_), rate(rate_) {}

std::shared_ptr<Particle_Generator_Base> Particle_Generator_Base::from_data(const RPG::Particle_Generator_Data& data,
                                                                            Sprite* parent) {
  if (data.kind != RPG::Particle_Generator_Data::kPointGenerator)
    throw std::invalid_argument("particle generator " + data.name + ": unknown kind " + std::to_string(data.kind));
  return std::make_shared<Point_Particle_Generator>(data.x_offset, data.y_offset, data.speed, data.angle, parent,
                                                    data.rate);
}

void Particle_Generator_Base::update() {
  // With a steady rate of 0.4 the sum goes 0.4, 0.8, 1.2: the third update emits one particle and
  // keeps 0.2.
  accumulator += rate.generate();
  while (accumulator >= 1) {
    std::unique_ptr<Particle_Sprite> p = Particle_Sprite::from_data(*particle_template);
    setup_particle(*p);
    // Comes after the setup, which sets the map position that this step adds its offset to.
    position_particle(*p);
    Particle_Engine::add_particle(std::move(p));
    accumulator -= 1;
  }
}

void Particle_Generator_Base::setup_particle(Particle_Sprite& p) const {
  p.map_pos = {0, 0};
  const Spriteset_Map* set = Particle_Engine::spriteset;
  if (parent && set) {
    // The parent's place is on the screen, so the scroll is added to get map pixels: x = 100 with
    // a scroll of 320 gives 420. The particle's own update subtracts the scroll again.
    p.map_pos = {float(parent->x + set->ox), float(parent->y + set->oy)};
    p.z = parent->z + kLevelsAboveParent;
  } else {
    p.z = kLevelWithoutParent;
  }
}

void Particle_Generator_Base::dispose() {
  parent = nullptr;
  anchor = nullptr;
  tags.clear();
  particle_template = nullptr;
}

Point_Particle_Generator::Point_Particle_Generator(const RPG::Dist& offset_x, const RPG::Dist& offset_y,
                                                   const RPG::Dist& speed, const RPG::Dist& angle, Sprite* parent_,
                                                   const RPG::Dist& rate_)
    : Particle_Generator_Base(parent_, rate_),
      offset_x_dist(offset_x),
      offset_y_dist(offset_y),
      speed_dist(speed),
      angle_dist(angle) {}

void Point_Particle_Generator::position_particle(Particle_Sprite& p) const {
  const float s = speed_dist.generate();
  const float a = angle_dist.generate();
  // Speed 2 at angle 0 gives (2, 0).
  p.velocity = {s * std::cos(a), s * std::sin(a)};
  // Without a parent the size is 0, so the offsets below are still drawn but move nothing.
  const float width = parent ? float(parent->get_width()) : 0.0f;
  const float height = parent ? float(parent->get_height()) : 0.0f;
  p.map_pos.X += offset_x_dist.generate() * width;
  p.map_pos.Y += offset_y_dist.generate() * height;
}
