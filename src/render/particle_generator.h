#pragma once
// Particle generators: attached to a parent sprite, they emit particles of one particle record at
// a random rate, carrying fractions of a particle from update to update. A point generator starts
// its particles around the parent's place with a random speed and direction.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/dist.h"

namespace RPG {
class Particle_Data;
class Particle_Generator_Data;
}  // namespace RPG

class Game_Character;
class Particle_Sprite;
class Sprite;

class Particle_Generator_Base {
 public:
  // Levels a particle sits above its parent, and the level of particles without one.
  static constexpr int32_t kLevelsAboveParent = 40;
  static constexpr int32_t kLevelWithoutParent = 200;

  Particle_Generator_Base(Sprite* parent, const RPG::Dist& rate);
  virtual ~Particle_Generator_Base() = default;

  // A point generator with the record's offsets, speed, angle and rate; std::invalid_argument for
  // any other kind of record. The caller adds the template and registers the generator.
  static std::shared_ptr<Particle_Generator_Base> from_data(const RPG::Particle_Generator_Data& data, Sprite* parent);

  void addTemplate(const RPG::Particle_Data* t) { particle_template = t; }
  // Adds one draw of the rate and emits a particle for every whole one gathered.
  void update();
  // Places a new particle at the parent (in map pixels) and sets its level.
  void setup_particle(Particle_Sprite& p) const;
  virtual void position_particle(Particle_Sprite& p) const = 0;
  void dispose();

  // Not owned; the owner removes the generator before the sprite goes.
  Sprite* parent = nullptr;
  // For selective removal (the battle puts state ids here).
  std::vector<int32_t> tags;
  // Not owned: a database record.
  const RPG::Particle_Data* particle_template = nullptr;
  // Particles per update.
  RPG::Dist rate{1, 0};
  float accumulator = 0;
  // A map character whose sprite is the parent: the engine looks the sprite up again every
  // update, as the map sprite set may rebuild its sprites. Null for a fixed parent.
  const Game_Character* anchor = nullptr;
};

class Point_Particle_Generator : public Particle_Generator_Base {
 public:
  Point_Particle_Generator(const RPG::Dist& offset_x, const RPG::Dist& offset_y, const RPG::Dist& speed,
                           const RPG::Dist& angle, Sprite* parent, const RPG::Dist& rate);

  // Velocity from a speed and an angle, then the start offset as a share of the parent's size;
  // drawn in that order: speed, angle, offset x, offset y.
  void position_particle(Particle_Sprite& p) const override;

  // Fractions of the parent's width and height.
  RPG::Dist offset_x_dist;
  RPG::Dist offset_y_dist;
  // Pixels per update.
  RPG::Dist speed_dist;
  // Radians; 0 points right, positive values turn down the screen.
  RPG::Dist angle_dist;
};
