#pragma once
// The owner of every live particle and particle generator. The frame loop updates it once per
// game update, ahead of the scene; the map sprite set draws its particles. Nothing here is saved:
// a transfer, the end of a battle, continuing after game over and the start of the application
// start it afresh.
#include <cstdint>
#include <memory>
#include <vector>

namespace RPG {
class Particle_Data;
class Particle_Generator_Data;
}  // namespace RPG

class Game_Character;
class Particle_Generator_Base;
class Particle_Sprite;
class Sprite;
class Spriteset_Map;

class Particle_Engine {
 public:
  // The map sprite set of the current scene (in battle, the battle background's), or null.
  using SpritesetSource = Spriteset_Map* (*)();

  // Live particles in emission order, and generators in registration order.
  static std::vector<std::unique_ptr<Particle_Sprite>> particles;
  static std::vector<std::shared_ptr<Particle_Generator_Base>> generators;
  static bool initialised;
  // The sprite set whose scroll turns map pixels into screen pixels; refreshed by every update.
  static Spriteset_Map* spriteset;
  // Filled by the scenes that show a map; while unset, or while it gives null, the sprite set
  // stays as it was.
  static SpritesetSource spriteset_source;

  // The first call makes the lists; every later one clears them.
  static void init_engine();
  static void clear();
  static void add_particle(std::unique_ptr<Particle_Sprite> p);
  static void add_generator(std::shared_ptr<Particle_Generator_Base> g);
  // Stops the generators of the sprite (same object); their particles live on.
  static void remove_generator(const Sprite* s);
  // The same for the generators of the sprite that carry the tag.
  static void remove_generator(const Sprite* s, int32_t tag);
  // A generator built from the records, emitting from `parent`, tagged with `tag` when it is not 0.
  static std::shared_ptr<Particle_Generator_Base> attach(Sprite* parent, const RPG::Particle_Generator_Data& data,
                                                         const RPG::Particle_Data& particle, int32_t tag = 0);
  // The same on the sprite that the map sprite set shows for a character; the generator follows
  // the character's sprite as the sprite set rebuilds it and waits while there is none.
  static std::shared_ptr<Particle_Generator_Base> attach(const Game_Character& character,
                                                         const RPG::Particle_Generator_Data& data,
                                                         const RPG::Particle_Data& particle, int32_t tag = 0);
  // Generators of a character, as remove_generator for a sprite.
  static void remove_generator(const Game_Character& character);
  // Called by a sprite set that goes away.
  static void forget_spriteset(const Spriteset_Map* set);

  static void update();
  // Every particle with the horizontal offset (screen shake).
  static void Draw(int32_t offset_x);

  static bool get_limit_particle() { return limit_particle_; }
  static void set_limit_particle(bool value) { limit_particle_ = value; }

  // Back to the state at start-up (tests).
  static void Reset();

 private:
  // The sprite that the current sprite set shows for the character, or null.
  static Sprite* sprite_of(const Game_Character& character);

  static bool limit_particle_;
};
