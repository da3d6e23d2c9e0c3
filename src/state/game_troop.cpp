// The troop's members and its set-up from database troops and network members; the letters and
// graphic variants of its enemies.
#include "state/game_troop.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "arena/public_data.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "data/enemy.h"
#include "data/troop.h"
#include "map/game_enemy_character.h"
#include "map/game_interpreter.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace {

constexpr int32_t kPlusModeSwitch = 4;
constexpr int32_t kNetEnemiesPerColumn = 4;
constexpr int32_t kNetVariantsPerKind = 5;

// Ids start at 1 while the table starts at 0, so id 1 is the first slot. An id outside the table
// gives null.
const RPG::Enemy* EnemyRecord(int32_t id) {
  const auto& table = Globals::data_enemies;
  if (id < 1 || static_cast<size_t>(id) > table.size()) return nullptr;
  return table[static_cast<size_t>(id) - 1].get();
}

}  // namespace

Game_Troop::Game_Troop() {
  // Each suffix carries its own leading space: " A", " B" and so on.
  for (int32_t i = 0; i < kLetterCount; ++i) letters[static_cast<size_t>(i)] = std::string(" ") + char('A' + i);
  initialize();
}

Game_Troop::~Game_Troop() = default;

void Game_Troop::initialize() {
  // The screen and the interpreter must exist before clear() is called, since it uses both without
  // a test.
  screen = std::make_unique<Game_Screen>();
  interpreter = std::make_unique<Game_Interpreter>();
  event_flags.clear();
  enemies.clear();
  clear();
}

Game_Unit* Game_Troop::get_opponent() const {
  if (opponent) return opponent;
  return Globals::game_party.get();
}

// Enemies come first and summons after them, the same order that member() counts in. The pointers
// do not own the battlers and must not be kept once either list drops them.
std::vector<Game_Battler*> Game_Troop::members() const {
  std::vector<Game_Battler*> list;
  list.reserve(enemies.size() + summons.size());
  for (const auto& enemy : enemies) list.push_back(enemy.get());
  for (const auto& summon : summons) list.push_back(summon.get());
  return list;
}

int32_t Game_Troop::member_count() const { return static_cast<int32_t>(enemies.size() + summons.size()); }

Game_Battler* Game_Troop::member(int32_t index) const {
  if (index < 0) return nullptr;
  const size_t at = static_cast<size_t>(index);
  if (at < enemies.size()) return enemies[at].get();
  // With 3 enemies and 2 summons, index 4 gives 4 - 3 = 1, the second summon, and index 5 gives
  // null.
  const size_t summon = at - enemies.size();
  return summon < summons.size() ? summons[summon].get() : nullptr;
}

// Summons do not count here: the troop is all dead while they remain if no enemy exists, and also
// when it has no enemies.
bool Game_Troop::get_all_dead() const {
  for (const auto& enemy : enemies) {
    if (enemy->get_exist()) return false;
  }
  return true;
}

void Game_Troop::Update() {
  Game_Unit::Update();
  for (const auto& enemy : enemies) enemy->Update();
}

int32_t Game_Troop::get_max_level() const {
  int32_t top = 0;
  for (const auto& enemy : enemies) top = std::max(top, enemy->get_level());
  return top;
}

// The troop id, the opponent and the graphic variants are left alone, so variants keep rotating
// from one battle to the next.
void Game_Troop::clear() {
  screen->clear();
  interpreter->clear();
  event_flags.clear();
  enemies.clear();
  turn_count = 0;
  names_count.clear();
  can_escape = false;
  can_lose = false;
  turn_ending = false;
  first_strike = false;
  // Reset together with the enemies, so that it does not refer to a battler of the previous
  // set-up.
  forcing_battler = nullptr;
  summons.clear();
  resources.fill(0);
  resources_max.fill(0);
}

const RPG::Troop* Game_Troop::get_troop() const {
  const auto& table = Globals::data_troops;
  if (troop_id < 1 || static_cast<size_t>(troop_id) > table.size()) return nullptr;
  return table[static_cast<size_t>(troop_id) - 1].get();
}

// Clears the old battle, fills the enemies by one of several routes, then gives out the name
// letters, which need the full list.
void Game_Troop::setup(int32_t id) {
  clear();
  troop_id = id;
  switch (id) {
    case kAutoBattleTroop: {
      int32_t k = 0;
      for (std::shared_ptr<Game_Enemy>& enemy : assegnaAutoBattle()) {
        enemy->hidden = false;
        enemy->immortal = false;
        enemy->x = kFirstColumnX;
        enemy->y = kTopY + kRowHeight * k++;
        enemies.push_back(std::move(enemy));
      }
      break;
    }
    case kNetTroopOfSix:
      // The whole list is made before any member is placed, so a refused member leaves the troop
      // without enemies.
      posizionaNetEnemies(assegnaNetMembers(6));
      break;
    case kNetTroopOfEight:
      posizionaNetEnemies(assegnaNetMembers(8));
      break;
    case kOnlineTroop:
      setup_online();
      break;
    default: {
      const RPG::Troop* troop = get_troop();
      if (!troop) {
        // The troop was already cleared, so a failed set-up leaves it empty with id 0 rather than
        // with its old members.
        troop_id = 0;
        throw std::out_of_range("no troop record with id " + std::to_string(id));
      }
      const bool plus_mode = Globals::game_switches && Globals::game_switches->get_Item(kPlusModeSwitch);
      int32_t index = 0;
      for (const RPG::Member& member : troop->members) {
        // A member without an enemy record is skipped before index advances, so troop_index counts
        // only the members kept.
        if (!EnemyRecord(member.enemy_id)) continue;
        addEnemy(index, member);
        if (plus_mode) {
          // The twin shares its original's troop_index but has its own place in the enemies list.
          // It is the last element now, which is why back() moves the twin and not the original.
          addEnemy(index, member);
          enemies.back()->x -= kPlusModeShift;
        }
        ++index;
      }
      break;
    }
  }
  make_unique_names();
}

// Enemies of the same name step through the variants in turn, wrapping from kGraphicVariants - 1
// to 0. Names with one of the listed prefixes stay at 0 and are not recorded.
int32_t Game_Troop::next_graphic_variant(const std::string& name) {
  for (const char* prefix : kSingleGraphicPrefixes) {
    if (name.starts_with(prefix)) return 0;
  }
  // One search for the name: the variant goes where it was found, or a place is made for it.
  auto it = graphic_variants.lower_bound(name);
  if (it != graphic_variants.end() && it->first == name) {
    it->second = (it->second + 1) % kGraphicVariants;
    return it->second;
  }
  // A name seen for the first time starts after a random variant, or at 1 % kGraphicVariants when
  // there is no random source.
  const int32_t previous = Globals::presentation_random ? Globals::presentation_random->Next(kGraphicVariants) : 0;
  const int32_t variant = (previous + 1) % kGraphicVariants;
  graphic_variants.emplace_hint(it, name, variant);
  return variant;
}

void Game_Troop::addEnemy(int32_t index, const RPG::Member& member) {
  // The enemy takes its record's names as it is made.
  auto enemy = std::make_shared<Game_Enemy>(static_cast<int32_t>(enemies.size()), member.enemy_id, this);
  enemy->troop_index = index;
  enemy->hidden = member.hidden;
  enemy->immortal = member.immortal;
  enemy->x = member.x;
  enemy->y = member.y;
  const int32_t variant = next_graphic_variant(enemy->base_name);
  enemy->battle_character = std::make_shared<Game_EnemyCharacter>(enemy->base_name, variant, enemy->graphic_name);
  enemies.push_back(std::move(enemy));
}

// ---- Network members ----

std::vector<std::shared_ptr<Game_Enemy>> Game_Troop::assegnaNetMembers(int32_t count) {
  std::vector<std::shared_ptr<Game_Enemy>> list;
  for (int32_t i = 0; i < count; ++i) {
    const Game_Variables* variables = Globals::game_variables.get();
    // Each member reads two neighbouring variables: member 2 uses kNetVariableBase + 4 and + 5.
    // Both values are 0 when there are no variables.
    const int32_t a = variables ? variables->get_Item(kNetVariableBase + 2 * i) : 0;
    const int32_t b = variables ? variables->get_Item(kNetVariableBase + 2 * i + 1) : 0;
    list.push_back(creaBrigante(a, b, i));
  }
  return list;
}

std::shared_ptr<Game_Enemy> Game_Troop::creaBrigante(int32_t a, int32_t b, int32_t index) {
  // Variables are set by the content; an enemy id they cannot name is refused by the enemy.
  const int64_t id = int64_t{kNetEnemyBase} + int64_t{kNetVariantsPerKind} * a + b;
  if (id < 1 || id > static_cast<int64_t>(Globals::data_enemies.size())) {
    throw std::out_of_range("no enemy record for network member " + std::to_string(index));
  }
  return std::make_shared<Game_Enemy>(index, static_cast<int32_t>(id), this);
}

void Game_Troop::posizionaNetEnemies(const std::vector<std::shared_ptr<Game_Enemy>>& list) {
  int32_t k = 0;
  for (const std::shared_ptr<Game_Enemy>& enemy : list) {
    enemy->hidden = false;
    enemy->immortal = false;
    // Four enemies fill the first column and the rest go to the second: k = 5 lands there in row 5
    // % 4 = 1.
    enemy->x = k < kNetEnemiesPerColumn ? kFirstColumnX : kSecondColumnX;
    enemy->y = kTopY + kRowHeight * (k % kNetEnemiesPerColumn);
    enemies.push_back(enemy);
    ++k;
  }
}

// ---- Names ----

void Game_Troop::make_unique_names() {
  const auto count_of = [this](const std::string& name) -> int32_t* {
    for (auto& [listed, count] : names_count) {
      if (listed == name) return &count;
    }
    return nullptr;
  };
  for (const auto& enemy : enemies) {
    // Enemies that already have a letter keep it, so a repeated call continues from the stored
    // counts.
    if (!enemy->get_exist() || !enemy->name_suffix.empty()) continue;
    int32_t* count = count_of(enemy->base_name);
    if (!count) count = &names_count.emplace_back(enemy->base_name, 0).second;
    // After kLetterCount enemies of one name the letters start again at " A".
    enemy->name_suffix = letters[static_cast<size_t>(*count % kLetterCount)];
    ++*count;
  }
  for (const auto& enemy : enemies) {
    const int32_t* count = count_of(enemy->base_name);
    if (count && *count >= 2) enemy->use_suffix = true;
  }
}

// Advances only the screen effects; the enemies are advanced by Update(), whose name differs just
// in the capital.
void Game_Troop::update() { screen->update(); }

void Game_Troop::start_challenge() {
  // Going through members() makes summons start without MP as well.
  for (Game_Battler* battler : members()) battler->set_mp(0);
}
