/*
 * Keeps the live particles and their generators in static lists and runs both one step per update.
 * An update first refreshes the current sprite set, then lets the generators append particles,
 * then moves the particles and drops the dead ones, so a new particle takes its first step in the
 * update that emits it. A generator tied to a character gets its parent looked up again each time,
 * because the sprite shown for the character can change.
 */
#include "render/particle_engine.h"

#include <algorithm>
#include <utility>

#include "render/particle_generator.h"
#include "render/particle_sprite.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "render/tilemap.h"

std::vector<std::unique_ptr<Particle_Sprite>> Particle_Engine::particles;
std::vector<std::shared_ptr<Particle_Generator_Base>> Particle_Engine::generators;
bool Particle_Engine::initialised = false;
Spriteset_Map* Particle_Engine::spriteset = nullptr;
Particle_Engine::SpritesetSource Particle_Engine::spriteset_source = nullptr;
bool Particle_Engine::limit_particle_ = false;

void Particle_Engine::init_engine() {
  if (initialised) {
    // Empties the lists only; the sprite set, its source and the particle limit stay as they are.
    clear();
    return;
  }
  particles.clear();
  generators.clear();
  initialised = true;
}

void Particle_Engine::clear() {
  for (const auto& p : particles) p->dispose();
  particles.clear();
  // Generators are shared, so one may outlive the list; disposing it cuts its links to sprite,
  // character and record.
  for (const auto& g : generators) g->dispose();
  generators.clear();
}

void Particle_Engine::add_particle(std::unique_ptr<Particle_Sprite> p) { particles.push_back(std::move(p)); }

void Particle_Engine::add_generator(std::shared_ptr<Particle_Generator_Base> g) { generators.push_back(std::move(g)); }

void Particle_Engine::remove_generator(const Sprite* s) {
  // Compares addresses, so a null sprite would match the generators that have no parent at the
  // moment, including those waiting for a character's sprite.
  std::erase_if(generators, [s](const auto& g) { return g->parent == s; });
}

void Particle_Engine::remove_generator(const Sprite* s, int32_t tag) {
  std::erase_if(generators, [s, tag](const auto& g) { return g->parent == s && std::ranges::count(g->tags, tag) > 0; });
}

void Particle_Engine::remove_generator(const Game_Character& character) {
  // Matches the anchor and not the parent, so a generator still waiting for a sprite is removed as
  // well.
  std::erase_if(generators, [&character](const auto& g) { return g->anchor == &character; });
}

std::shared_ptr<Particle_Generator_Base> Particle_Engine::attach(Sprite* parent,
                                                                 const RPG::Particle_Generator_Data& data,
                                                                 const RPG::Particle_Data& particle, int32_t tag) {
  std::shared_ptr<Particle_Generator_Base> g = Particle_Generator_Base::from_data(data, parent);
  // Needed before the first update, which reads the record through this pointer for every particle
  // it emits.
  g->addTemplate(&particle);
  if (tag != 0) g->tags.push_back(tag);
  add_generator(g);
  return g;
}

std::shared_ptr<Particle_Generator_Base> Particle_Engine::attach(const Game_Character& character,
                                                                 const RPG::Particle_Generator_Data& data,
                                                                 const RPG::Particle_Data& particle, int32_t tag) {
  // The parent may be null here; with the anchor set, the next update looks for the sprite again.
  std::shared_ptr<Particle_Generator_Base> g = attach(sprite_of(character), data, particle, tag);
  g->anchor = &character;
  return g;
}

Sprite* Particle_Engine::sprite_of(const Game_Character& character) {
  if (!spriteset) return nullptr;
  const auto shows = [&character](const auto& sprite) { return sprite->character == &character; };
  for (const auto* list : {&spriteset->character_sprites, &spriteset->tilemap->baked_sprites}) {
    const auto found = std::ranges::find_if(*list, shows);
    if (found != list->end()) return found->get();
  }
  return nullptr;
}

void Particle_Engine::forget_spriteset(const Spriteset_Map* set) {
  // A set that is no longer the current one changes nothing, so an old set may go after its
  // successor has taken over.
  if (spriteset != set) return;
  spriteset = nullptr;
  // Sprites of the set are going too: a character's generator waits for the next set.
  for (const auto& g : generators)
    if (g->anchor) g->parent = nullptr;
}

void Particle_Engine::update() {
  if (spriteset_source)
    if (Spriteset_Map* set = spriteset_source()) spriteset = set;
  for (size_t i = 0; i < generators.size(); ++i) {
    Particle_Generator_Base& g = *generators[i];
    if (g.anchor) {
      g.parent = sprite_of(*g.anchor);
      // A waiting generator skips its rate draw too, so no burst of particles builds up for the
      // moment its sprite appears.
      if (!g.parent) continue;
    }
    g.update();
  }
  // Updating a particle never adds one, so updating them all and then dropping the dead keeps
  // the order of removing each in place.
  for (const auto& p : particles) p->update();
  // A particle whose life reaches 0 in this update is dropped before it can be drawn again.
  std::erase_if(particles, [](const std::unique_ptr<Particle_Sprite>& p) {
    if (p->get_opacity() != 0 && p->life > 0) return false;
    p->dispose();
    return true;
  });
}

void Particle_Engine::Draw(int32_t offset_x) {
  for (const auto& p : particles) p->Draw(offset_x);
}

void Particle_Engine::Reset() {
  clear();
  initialised = false;
  spriteset = nullptr;
  spriteset_source = nullptr;
  limit_particle_ = false;
}
