/*
 * Construction turns each hero of the public record into an enemy: the hero's data goes into a
 * reserved enemy record first, then the Game_SuperEnemy is created on that record's id, and the
 * list is put in party order. Perks follow in steps: equipPerks fills the slots,
 * preActivatePerks_step1 hands over the record's rank, and activatePerks runs them and derives the
 * resource maxima from the counts they leave. Those counts and maxima are shared with
 * change_resource and the two resource getters. Summons come after the enemies in member order but
 * play no part in the defeat or level checks.
 */
#include "arena/game_emulation_troop.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "arena/game_super_enemy.h"
#include "battle/game_perks.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/usable_item.h"
#include "map/game_enemy_character.h"
#include "state/game_classes.h"
#include "state/game_troop.h"

namespace emulation_troop {

// The resource entries that get a battle maximum of their own: items 1..4 and gold.
constexpr std::array<size_t, 5> kBattleResources = {1, 2, 3, 4, 6};
// The maxima start at 0, and change_resource caps a gain at the maximum, so without this temporary
// ceiling a gain made while the perks activate would be cut to 0.
constexpr int32_t kUnclampedMax = 10000;
constexpr int32_t kWidening = 200;
constexpr int32_t kSmallestBattleMax = 100;

}  // namespace emulation_troop

Game_EmulationTroop::Game_EmulationTroop(Side side, std::shared_ptr<PublicData> record)
    : public_data(std::move(record)), side_(side) {
  // Tests the member, since `record` has already been moved from. Past this point actors 0 to 3
  // can be indexed without further checks.
  if (!public_data || public_data->actors.size() != static_cast<size_t>(PublicData::kActorCount))
    throw std::invalid_argument("an emulated side needs a record of four actors");
  enemies = assegnaOnlineBattle();
}

Game_EmulationTroop::~Game_EmulationTroop() = default;

std::vector<std::shared_ptr<Game_Enemy>> Game_EmulationTroop::assegnaOnlineBattle() {
  // Built and ordered as the live troop builds an opponent: a place without a hero stands for
  // nobody, and the order's repeats and gaps are mended the same way.
  std::vector<std::shared_ptr<Game_Enemy>> built;
  // A null is pushed for an empty place so that each later hero keeps its own index when the party
  // order is applied.
  for (int32_t i = 0; i < PublicData::kActorCount; ++i)
    built.push_back(public_data->actors[static_cast<size_t>(i)].names_hero() ? onlineActorToEnemy(i) : nullptr);
  std::vector<std::shared_ptr<Game_Enemy>> list =
      Game_Troop::in_party_order(std::move(built), public_data->party_order);
  // A side without enemies would count as defeated at once, because get_all_dead is true for an
  // empty list.
  if (list.empty()) throw std::invalid_argument("an emulated side needs a record with a hero");
  return list;
}

std::shared_ptr<Game_SuperEnemy> Game_EmulationTroop::onlineActorToEnemy(int32_t i) {
  const PublicData::PublicActorData& actor = public_data->actors[static_cast<size_t>(i)];
  // Gives each side its own range, so the two never overwrite each other: actor 2 uses record 232
  // on the troop side and 236 on the other.
  const int32_t enemy_id = (side_ == kTroopSide ? kOpponentEnemyBase : kOwnEnemyBase) + i;
  set_enemy_data_to_publicactor_data(enemy_id, actor);
  auto enemy = std::make_shared<Game_SuperEnemy>(i, enemy_id, this);
  enemy->set_friends_unit(this);
  // Copies only as many bonuses as both arrays hold. Bonuses and armor have to be in place before
  // the hp and mp maxima below, which are worked out from the hero's stats.
  for (size_t n = 0; n < enemy->stat_bonus.size() && n < actor.stat_bonus.size(); ++n)
    enemy->stat_bonus[n] = actor.stat_bonus[n];
  enemy->armor_ids = actor.armor_ids;
  enemy->costume_id = actor.costume_id;
  enemy->battle_character =
      std::make_shared<Game_EnemyCharacter>(Game_Troop::kHeroBattlerName, i + Game_Troop::kFirstFoeRow, actor.class_name);
  enemy->cached_maxhp = enemy->maxhp_plus + enemy->get_base_maxhp();
  enemy->cached_maxmp = enemy->maxmp_plus + enemy->get_base_maxmp();
  enemy->set_hp(enemy->cached_maxhp);
  enemy->set_mp(enemy->cached_maxmp);
  return enemy;
}

void Game_EmulationTroop::set_enemy_data_to_publicactor_data(int32_t enemy_id,
                                                             const PublicData::PublicActorData& actor) {
  // Edits the reserved record in place, so building the same side again writes over the previous
  // hero's data.
  RPG::Enemy& record = Game_Troop::reserved_enemy(enemy_id);
  record.name = actor.class_name + Game_Troop::kLevelSeparator + std::to_string(actor.level);
  record.display_name = record.name;
  record.weapon_id = actor.weapon_id;
  record.level = static_cast<float>(actor.level);
  const auto& classes = Globals::data_classes;
  // Class ids start at 1: id 3 reads classes[2]. The range and null checks are needed because the
  // id comes from the public record. A known class without an entry in class_tags gets an empty
  // tag list.
  if (actor.class_id > 0 && static_cast<size_t>(actor.class_id) <= classes.size() &&
      classes[static_cast<size_t>(actor.class_id) - 1]) {
    record.element_ranks = classes[static_cast<size_t>(actor.class_id) - 1]->element_ranks;
    auto tags = Game_Classes::class_tags.find(actor.class_id);
    record.tags = tags == Game_Classes::class_tags.end() ? std::vector<std::string>{} : tags->second;
  }
  // The record is reused, so old actions must go before the new ones are appended.
  record.actions.clear();
  // The rules come from another player's record: skills this game does not have are left out, as
  // the live troop leaves them out.
  for (const RPG::Enemy_Action& action : actor.auto_actions) {
    if (action.get_skill() && !Game_Troop::skill_known(action.skill_id)) continue;
    record.actions.push_back(action.clone());
  }
}

int32_t Game_EmulationTroop::member_count() const {
  return static_cast<int32_t>(enemies.size() + summons.size());
}

// Enemies come first, then summons, in the same order as members(). With four enemies and one
// summon, index 4 is the summon, and index 5 or a negative index gives null.
Game_Battler* Game_EmulationTroop::member(int32_t index) const {
  if (index < 0) return nullptr;
  const size_t n = static_cast<size_t>(index);
  if (n < enemies.size()) return enemies[n].get();
  const size_t extra = n - enemies.size();
  return extra < summons.size() ? summons[extra].get() : nullptr;
}

std::vector<Game_Battler*> Game_EmulationTroop::members() const {
  std::vector<Game_Battler*> list;
  for (const auto& enemy : enemies) list.push_back(enemy.get());
  for (const auto& summon : summons) list.push_back(summon.get());
  return list;
}

bool Game_EmulationTroop::get_all_dead() const {
  return std::all_of(enemies.begin(), enemies.end(), [](const std::shared_ptr<Game_Enemy>& enemy) {
    return enemy->hidden || (enemy->get_hp() == 0 && !enemy->immortal);
  });
}

// Counts enemies only, so a summon of a higher level does not raise the result.
int32_t Game_EmulationTroop::get_max_level() const {
  int32_t level = 0;
  for (const auto& enemy : enemies) level = std::max(level, enemy->get_level());
  return level;
}

void Game_EmulationTroop::Update() {
  Game_Unit::Update();
  for (const auto& enemy : enemies) enemy->Update();
}

void Game_EmulationTroop::equipPerks() {
  for (size_t slot = 0; slot < public_data->equipped_perks.size(); ++slot) {
    // A perk this game does not have leaves its slot empty, as in the live troop.
    const int32_t id = public_data->equipped_perks[slot];
    get_perks().equipPerk(Game_Perks::find_perk(id) ? id : 0, static_cast<int32_t>(slot));
  }
}

// The rank is read from the record at this moment, so it must be set there before the call.
void Game_EmulationTroop::preActivatePerks_step1() { get_perks().checkPreActivationPerks_step1(public_data->rank); }

void Game_EmulationTroop::activatePerks() {
  using namespace emulation_troop;
  for (size_t id : kBattleResources) resource_maxima[id] = kUnclampedMax;
  Game_Perks& perks = get_perks();
  perks.activateAll();
  // What the perks left becomes the maximum. A count of 40 gives 40, raised to the floor of 100;
  // with either widening effect it gives 240. The counts must therefore be final before this loop.
  for (size_t id : kBattleResources) resource_maxima[id] = resource_counts[id];
  const bool widened = perks.hasPerkEffect(2) || perks.hasPerkEffect(11);
  for (size_t id : kBattleResources) {
    if (widened) resource_maxima[id] += kWidening;
    resource_maxima[id] = std::max(resource_maxima[id], kSmallestBattleMax);
  }
}

// Losses stop at 0 and gains at the entry's maximum: with 90 held and a maximum of 100, +25 gives
// 100 and -120 gives 0. An index outside the slots leaves the counters alone but still reaches the
// base class.
void Game_EmulationTroop::change_resource(int32_t index, int32_t amount, bool show) {
  const int32_t id = index + 1;
  if (id >= 0 && id < kResourceSlots) {
    int32_t& count = resource_counts[static_cast<size_t>(id)];
    // Summed in 64 bits so that a large amount cannot overflow before it is clamped.
    const int64_t sum = int64_t{count} + amount;
    count = amount < 0 ? static_cast<int32_t>(std::max<int64_t>(0, sum))
                       : static_cast<int32_t>(std::min<int64_t>(resource_maxima[static_cast<size_t>(id)], sum));
  }
  Game_Unit::change_resource(index, amount, show);
}

// An id outside the slots reads as 0 rather than failing; resource_max does the same.
int32_t Game_EmulationTroop::resource_count(int32_t id) const {
  return id >= 0 && id < kResourceSlots ? resource_counts[static_cast<size_t>(id)] : 0;
}

int32_t Game_EmulationTroop::resource_max(int32_t id) const {
  return id >= 0 && id < kResourceSlots ? resource_maxima[static_cast<size_t>(id)] : 0;
}

// Goes through members(), so summons are reset too, and the mp filled in when the enemies were
// built is emptied.
void Game_EmulationTroop::start_challenge() {
  for (Game_Battler* member : members()) {
    member->set_hp(member->maxhp_plus + member->get_base_maxhp());
    member->set_mp(0);
  }
}
