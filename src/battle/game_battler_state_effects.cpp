// What held states do besides being held: the hate their changes cause, damage over time, token
// durations, the tokens of passive skills and the particle effects on the battler's sprite.
#include <algorithm>

#include "battle/battle_records.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "battle/wrap32.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "state/game_unit.h"

void Game_Battler::ApplyHateForStateChange(int32_t id, int32_t amount, Game_Battler* source) {
  if (!source || amount == 0) return;
  const bool good = BattleRecords::state_in_place(id).flag_a;
  const int32_t per_token = good ? hate_per_state_token_good : hate_per_state_token_bad;
  // No hate per token, no hate: the sides need not be asked.
  if (per_token == 0) return;
  const bool same = source->get_side() == get_side();
  int32_t hate = 0;
  if (amount < 0) {
    hate = same ? 0 : Wrap32::mul(per_token, Wrap32::sub(0, amount)) / 2;
  } else if (good == same) {
    hate = Wrap32::mul(per_token, amount);
  }
  if (hate <= 0) return;
  Game_Unit* opponents = source->get_opponents_unit();
  if (!opponents) return;
  for (Game_Battler* member : opponents->members()) {
    member->add_hate(source->get_index(), hate);
  }
}

void Game_Battler::tick(int32_t amount, int32_t& value, int32_t& damage, int32_t floor, bool hp_tick) {
  damage = amount >= value ? Wrap32::sub(value, floor) : amount;
  const int32_t left = Wrap32::sub(value, damage);
  hp_tick ? set_hp(left) : set_mp(left);
  if (!sprite) return;
  const int32_t kind = hp_tick ? (damage >= 0 ? 1 : 0) : (damage >= 0 ? 3 : 2);
  listener().show_battle_number(*this, Wrap32::abs(damage), kind);
}

void Game_Battler::slip_damage_effect(int32_t state_id, int32_t token_id) {
  const TokenList* held = tokens_of(state_id);
  // A fallen battler's states do nothing to it: only a revival raises it.
  if (!held || get_dead()) return;
  const RPG::State& record = BattleRecords::state_in_place(state_id);
  // A snapshot: a tick that revives or kills changes the lists.
  const TokenList tokens = *held;
  for (const auto& token : tokens) {
    if (token->id != token_id) continue;
    // Damage over time never kills: it stops at 1 hp.
    const int32_t on_hp = Wrap32::mul(token->tick_amount, record.hp_slip);
    if (on_hp != 0 && (on_hp < 1 || hp > 1)) tick(on_hp, hp, hp_damage, 1, true);
    const int32_t on_mp = Wrap32::mul(token->tick_amount, record.mp_slip);
    if (on_mp != 0 && (on_mp < 1 || mp != 0)) tick(on_mp, mp, mp_damage, 0, false);
  }
}

float Game_Battler::calc_state_token_duration(float duration, bool inverse) const {
  const float factor = get_cons_f();
  return inverse ? duration / factor : duration * factor;
}

// ---- Passive-skill tokens ----

std::shared_ptr<Token> Game_Battler::add_state_token_passive(int32_t id, int32_t power, Game_Battler* caster) {
  auto token = std::make_shared<Token>(id, power, caster);
  ++passive_tokens_added;
  if (!state(id)) {
    state_ids.push_back(id);
    state_tokens.insert_or_assign(id, TokenList{token});
  } else {
    state_tokens[id].push_back(token);
  }
  return token;
}

void Game_Battler::add_Skill_Passive_Effects() {
  if (get_dead()) return;
  // Every refresh of a unit asks every member: the skills are looked through in a list kept for
  // that, and only the few permanent passives are taken out of it, before anything can refresh
  // again.
  static thread_local std::vector<const RPG::Skill*> skills;
  collect_passive_skills(skills);
  std::vector<const RPG::Skill*> permanent_passives;
  for (const RPG::Skill* skill : skills) {
    if (!skill->int_list_b.empty() && skill->int_list_b.front() == 1) permanent_passives.push_back(skill);
  }
  for (const RPG::Skill* skill : permanent_passives) {
    std::vector<Game_Battler*> receivers;
    Game_Battler* caster = nullptr;
    if (skill->for_user()) {
      receivers.push_back(this);
    } else if (Game_Unit* unit = get_friends_unit(); unit && skill->for_all()) {
      receivers = unit->members();
      caster = this;
    }
    for (Game_Battler* receiver : receivers) {
      for (int32_t id : skill->state_set) receiver->add_state_token_passive(id, 1, caster)->from_passive = true;
    }
  }
}

bool Game_Battler::remove_Skill_Passive_Effects() {
  std::vector<int32_t> emptied;
  bool removed = false;
  for (auto& [id, tokens] : state_tokens) {
    removed = std::erase_if(tokens, [](const auto& token) { return token->from_passive; }) > 0 || removed;
    if (tokens.empty()) emptied.push_back(id);
  }
  for (int32_t id : emptied) drop_state(id);
  return removed || !emptied.empty();
}

// ---- Particles ----

void Game_Battler::add_particle_generator_for_state(int32_t id) {
  if (!state(id)) return;
  const RPG::State& record = BattleRecords::state_in_place(id);
  const int32_t data_id = record.int_j;
  const int32_t generator_id = record.int_k;
  if (data_id == 0 || generator_id == 0) return;
  listener().add_state_particles(*this, BattleRecords::particle_generator(generator_id), BattleRecords::particle(data_id),
                                 id);
}

void Game_Battler::remove_particle_generator_for_state(int32_t id) {
  listener().remove_state_particles(*this, Wrap32::abs(id));
}

void Game_Battler::update_StatesParticles() {
  if (particle_delay > 0) --particle_delay;
  if (particle_delay >= 1 || particle_queue.empty()) return;
  const int32_t entry = particle_queue.front();
  particle_queue.erase(particle_queue.begin());
  if (entry > 0) {
    add_particle_generator_for_state(entry);
  } else {
    remove_particle_generator_for_state(entry);
  }
}
