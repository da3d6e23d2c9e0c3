/*
 * Keeps the party's ordered list of actor ids and answers questions about its members. The ids are
 * resolved through Globals::game_actors at each use, so that table must exist before members are
 * asked for. The first id is the leader, and changes to the list pass it on to the game variables
 * through set_leader_variable. Summons count as members of the unit, but the queries on levels,
 * input and defeat look at actors only.
 */
#include "state/game_party.h"

#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "data/system.h"
#include "map/game_follower.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"

Game_Party::Game_Party()
    : party_stats(std::make_unique<Party_Stats>()), party_unlocks(std::make_unique<Party_Unlocks>()) {
  // A virtual call inside a constructor runs this class's own version, even when a derived object
  // is being built.
  initialize();
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full definitions.
Game_Party::~Game_Party() = default;

Game_Unit* Game_Party::get_opponent() const {
  if (opponent) return opponent;
  return battle_provider(nullptr).unit_of_side(1);
}

void Game_Party::initialize() {
  gold = steps = 0;
  reserved = {};
  actors.clear();
  items.clear();
  weapons.clear();
  armors.clear();
  followers.clear();
  move_list.clear();
  move_list.reserve(3);
  // Only the gold maximum is reset; the maxima of other items keep their values.
  max_counts[kGoldItemId] = kDefaultGoldMax;
}

// member() numbers the places in this same order, so the two must change together.
std::vector<Game_Battler*> Game_Party::members() const {
  std::vector<Game_Battler*> list;
  list.reserve(actors.size() + summons.size());
  for (int32_t id : actors) list.push_back(Globals::game_actors->get_Item(id));
  for (const auto& summon : summons) list.push_back(summon.get());
  return list;
}

int32_t Game_Party::member_count() const { return static_cast<int32_t>(actors.size() + summons.size()); }

Game_Battler* Game_Party::member(int32_t index) const {
  const int32_t count = static_cast<int32_t>(actors.size());
  // Asked at every walk over the party: a place within it is looked up here, and only a negative
  // one goes on to actor(), which throws.
  if (index >= 0 && index < count) return Globals::game_actors->get_Item(actors[static_cast<size_t>(index)]);
  if (index < count) return actor(index);
  // Places after the actors count into the summons: with 3 actors, index 4 is summon 1. Past the
  // last summon the result is null.
  const size_t summon = static_cast<size_t>(std::max(0, index - count));
  return summon < summons.size() ? summons[summon].get() : nullptr;
}

void Game_Party::Update() {
  if (temp_leader_index > 0 && temp_leader_timer >= 1) {
    const bool event_running = Globals::game_map && Globals::game_map->interpreter && Globals::game_map->interpreter->running();
    // The timer stands still while an event runs, since && skips the decrement. It reaches 0 once,
    // and the lead is handed back before the members are updated below.
    if (!event_running && --temp_leader_timer == 0) restore_leader();
  }
  Game_Unit::Update();
  // The qualified name runs the Game_Battler version directly, bypassing any override in
  // Game_Actor.
  for (Game_Actor* member : get_actor_members()) member->Game_Battler::Update();
}

bool Game_Party::get_all_dead() const {
  // Without actors the party counts as defeated only during a battle; on the map it does not.
  if (actors.empty()) return Globals::game_temp && Globals::game_temp->get_in_battle();
  // Asked after every battle entry: the members are looked at without making a list.
  Game_Actors& table = *Globals::game_actors;
  for (int32_t id : actors) {
    if (table.get_Item(id)->get_exist()) return false;
  }
  return true;
}

// Gives 0 for a party without actors, where get_min_level gives 1000.
int32_t Game_Party::get_max_level() const {
  int32_t top = 0;
  for (Game_Actor* member : get_actor_members()) top = std::max(top, member->get_level());
  return top;
}

// Reaches actors only, never summons; member() covers both.
Game_Actor* Game_Party::actor(int32_t index) const {
  if (index < 0) throw std::out_of_range("party place " + std::to_string(index));
  if (static_cast<size_t>(index) >= actors.size()) return nullptr;
  return Globals::game_actors->get_Item(actors[static_cast<size_t>(index)]);
}

std::vector<Game_Actor*> Game_Party::get_actor_members() const {
  std::vector<Game_Actor*> list;
  list.reserve(actors.size());
  for (int32_t id : actors) list.push_back(Globals::game_actors->get_Item(id));
  return list;
}

void Game_Party::set_leader_variable() {
  Globals::game_variables->set_party_leader(actors.empty() ? 0 : actors.front());
}

// The leader gets no follower, so followers[i - 1] belongs to actors[i]. The old unlocks object is
// destroyed here, so pointers to it must not be kept across this call.
void Game_Party::setup_starting_members() {
  actors = Globals::data_system->party_members;
  followers.clear();
  for (size_t i = 1; i < actors.size(); ++i) followers.push_back(std::make_unique<Game_Follower>(actors[i]));
  set_leader_variable();
  party_unlocks = std::make_unique<Party_Unlocks>();
}

void Game_Party::add_actor(int32_t id) {
  if (actors.size() < static_cast<size_t>(max_members) && std::find(actors.begin(), actors.end(), id) == actors.end()) {
    actors.push_back(id);
  }
  // A newcomer goes to the end, so the leader can change only when the party was empty before.
  if (actors.size() == 1) set_leader_variable();
  update_passive_skills_states();
}

void Game_Party::remove_actor(int32_t id) {
  auto it = std::find(actors.begin(), actors.end(), id);
  if (it != actors.end()) actors.erase(it);
  // Written on every call because the removed actor may have led: taking 1 out of {1, 2, 3} makes
  // 2 the leader, and an emptied party writes 0.
  set_leader_variable();
  update_passive_skills_states();
}

std::string Game_Party::get_name() const {
  if (actors.empty()) return kEmptyPartyName;
  const std::string first = actor(0)->get_name();
  return actors.size() == 1 ? first : first + kPartyNameSuffix;
}

int32_t Game_Party::get_min_level() const {
  int32_t low = 1000;
  for (int32_t id : actors) low = std::min(low, Globals::game_actors->get_Item(id)->get_level());
  return low;
}

// One actor who is not hidden and has a restriction of at most 1 is enough; an empty party gives
// false.
bool Game_Party::get_inputable() const {
  const std::vector<Game_Actor*> list = get_actor_members();
  return std::any_of(list.begin(), list.end(), [](Game_Actor* a) { return !a->hidden && a->get_restriction() <= 1; });
}
