// The troop's actor-based enemies (auto-battle against the party's own actors, online battles
// against another player's party), the opponent record they come from, and the resources and
// perks of an online opponent.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/game_super_enemy.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "data/cache.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/usable_item.h"
#include "map/game_enemy_character.h"
#include "online/game_icon_log.h"
#include "online/net_public_data.h"
#include "platform/texture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_troop.h"
#include "ui/messages_manager.h"

namespace {

// The resource ids that have a maximum of their own around a battle: items 1..4 and gold.
constexpr std::array<int32_t, 5> kBattleResources = {1, 2, 3, 4, 6};
constexpr int32_t kUnclampedMax = 10000;
constexpr int32_t kWidening = 200;
constexpr int32_t kSmallestBattleMax = 100;
// Perk effects that change the look of an online opponent's classes.
constexpr int32_t kAnonymousClassesEffect = 13;
constexpr int32_t kAlternativeCostumesEffect = 25;
// The battle picture of a class-and-costume code.
constexpr const char* kCostumeBattlerPattern = "battle_costume_";

const RPG::Class* ClassRecord(int32_t class_id) {
  const auto& table = Globals::data_classes;
  if (class_id < 1 || static_cast<size_t>(class_id) > table.size()) return nullptr;
  return table[static_cast<size_t>(class_id) - 1].get();
}

void SetMaxima(Game_Enemy& enemy) {
  enemy.cached_maxhp = enemy.get_base_maxhp() + enemy.maxhp_plus;
  enemy.cached_maxmp = enemy.get_base_maxmp() + enemy.maxmp_plus;
}

// The longest class name of another player's record that is shown, in bytes.
constexpr size_t kLongestSentName = 32;

// At most `limit` bytes of a UTF-8 text, never cutting a character.
std::string Bounded(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void LogLine(const std::string& line) {
  if (Globals::game_log) Globals::game_log->log(line);
}

}  // namespace

// ---- Resources and perks of an online opponent ----

void Game_Troop::change_resource(int32_t index, int32_t amount, bool show) {
  const int32_t id = index + 1;
  if (get_is_online_battle() && id >= 0 && id < kResourceSlots) {
    int32_t& count = resources[static_cast<size_t>(id)];
    const int64_t sum = int64_t{count} + amount;
    count = amount < 0 ? static_cast<int32_t>(std::max<int64_t>(0, sum))
                       : static_cast<int32_t>(std::min<int64_t>(resources_max[static_cast<size_t>(id)], sum));
  }
  Game_Unit::change_resource(index, amount, show);
}

int32_t Game_Troop::resource_count(int32_t id) const {
  if (!get_is_online_battle() || id < 0 || id >= kResourceSlots) return 0;
  return resources[static_cast<size_t>(id)];
}

int32_t Game_Troop::resource_max(int32_t id) const {
  if (!get_is_online_battle() || id < 0 || id >= kResourceSlots) return 0;
  return resources_max[static_cast<size_t>(id)];
}

void Game_Troop::equipPerks() {
  if (!opponent_data) return;
  for (size_t slot = 0; slot < opponent_data->equipped_perks.size(); ++slot) {
    // A perk this game does not have leaves its slot empty.
    const int32_t id = opponent_data->equipped_perks[slot];
    get_perks().equipPerk(Game_Perks::find_perk(id) ? id : 0, static_cast<int32_t>(slot));
  }
}

void Game_Troop::preActivatePerks_step1() {
  get_perks().checkPreActivationPerks_step1(opponent_data ? opponent_data->rank : 0);
}

void Game_Troop::activatePerks() {
  for (int32_t id : kBattleResources) resources_max[static_cast<size_t>(id)] = kUnclampedMax;
  Game_Perks& perks = get_perks();
  perks.activateAll();
  for (int32_t id : kBattleResources) resources_max[static_cast<size_t>(id)] = resources[static_cast<size_t>(id)];
  const bool widened = perks.hasPerkEffect(2) || perks.hasPerkEffect(11);
  for (int32_t id : kBattleResources) {
    int32_t& maximum = resources_max[static_cast<size_t>(id)];
    if (widened) maximum += kWidening;
    maximum = std::max(maximum, kSmallestBattleMax);
  }
}

// ---- The opponent of troop 300 ----

std::shared_ptr<PublicData> Game_Troop::find_opponent_record() const {
  if (opponent_key.starts_with(kConfigurationKeyPrefix)) {
    return OpponentRecords::from_configuration(opponent_key.substr(std::string(kConfigurationKeyPrefix).size()));
  }
  return OpponentRecords::find(opponent_key);
}

void Game_Troop::setup_online() {
  LogLine(get_is_online_battle() ? "Online battle against " + opponent_key : "Auto-battle against " + opponent_key);
  try {
    std::shared_ptr<PublicData> record = find_opponent_record();
    // Another player's record: it must hold the four actors the enemies are built from.
    if (!record || record->read_error || record->actors.size() != static_cast<size_t>(kActorEnemies) ||
        std::none_of(record->actors.begin(), record->actors.end(), [](const auto& a) { return a.names_hero(); })) {
      throw std::runtime_error("no usable record for opponent " + opponent_key);
    }
    opponent_data = std::move(record);
    posizionaNetEnemies(get_is_online_battle() ? assegnaOnlineBattle() : assegnaAutoBattle());
    Net_PublicData::public_data_error = false;
    // A pending challenge is used by this battle.
    Net_PublicData::pending_challenge = false;
  } catch (const std::exception& error) {
    LogLine(error.what());
    enemies.clear();
    Messages_Manager::ShowMessage(Vocab::online_opponent_missing, 1, Messages_Manager::kAutoClose);
    Net_PublicData::public_data_error = true;
    // No online battle ids are handed out yet, so there is no server battle to discard.
  }
}

// ---- Actor-based enemies ----

std::vector<std::shared_ptr<Game_Enemy>> Game_Troop::in_party_order(std::vector<std::shared_ptr<Game_Enemy>> built,
                                                                  const std::vector<int32_t>& record_order) {
  std::vector<int32_t> order = record_order;
  for (int32_t number = 1; number <= static_cast<int32_t>(built.size()); ++number) order.push_back(number);
  std::vector<std::shared_ptr<Game_Enemy>> list;
  std::vector<bool> placed(built.size(), false);
  for (int32_t number : order) {
    if (number < 1 || static_cast<size_t>(number) > built.size() || placed[static_cast<size_t>(number) - 1]) continue;
    placed[static_cast<size_t>(number) - 1] = true;
    std::shared_ptr<Game_Enemy> enemy = built[static_cast<size_t>(number) - 1];
    if (!enemy) continue;
    enemy->set_index(static_cast<int32_t>(list.size()));
    list.push_back(std::move(enemy));
  }
  return list;
}

std::vector<std::shared_ptr<Game_Enemy>> Game_Troop::assegnaAutoBattle() {
  std::vector<std::shared_ptr<Game_Enemy>> built;
  for (int32_t i = 0; i < kActorEnemies; ++i) built.push_back(actorToEnemy(i));
  return in_party_order(std::move(built), opponent_data ? opponent_data->party_order : std::vector<int32_t>{});
}

std::vector<std::shared_ptr<Game_Enemy>> Game_Troop::assegnaOnlineBattle() {
  std::vector<std::shared_ptr<Game_Enemy>> built;
  // A place of the record without a hero (a game of fewer heroes) stands for nobody.
  for (int32_t i = 0; i < kActorEnemies; ++i)
    built.push_back(opponent_data->actors.at(static_cast<size_t>(i)).names_hero() ? onlineActorToEnemy(i) : nullptr);
  return in_party_order(std::move(built), opponent_data->party_order);
}

void Game_Troop::set_enemy_data_to_actor_data(int32_t enemy_id, const Game_Actor& actor) {
  RPG::Enemy& record = Game_Troop::reserved_enemy(enemy_id);
  const Game_Class* game_class = actor.get_game_class();
  record.battler_name = kHeroBattlerName;
  record.weapon_id = game_class ? game_class->weapon_id : 0;
  record.level = static_cast<float>(actor.get_level());
  record.actions.clear();
  if (!game_class) return;
  for (const RPG::Enemy_Action& action : game_class->auto_actions) {
    if (action.get_skill() && !actor.skill_learn(action.skill_id)) continue;
    record.actions.push_back(action.clone());
  }
  for (const Game_Class_Slot* slot : game_class->get_all_slots()) {
    if (slot->skill_id < 1) continue;
    RPG::Enemy_Action action;
    action.kind = 1;
    action.skill_id = slot->skill_id;
    record.actions.push_back(action);
  }
}

std::shared_ptr<Game_Enemy> Game_Troop::actorToEnemy(int32_t i) {
  if (!Globals::game_actors) throw std::logic_error("auto-battle needs the actors");
  const Game_Actor& actor = *Globals::game_actors->get_Item(i + 1);
  const int32_t enemy_id = kActorEnemyBase + i;
  set_enemy_data_to_actor_data(enemy_id, actor);
  auto enemy = std::make_shared<Game_SuperEnemy>(i, enemy_id, this);
  enemy->stat_bonus = actor.stat_bonus;
  if (const Game_Class* game_class = actor.get_game_class()) {
    enemy->armor_ids = {game_class->armor1_id, game_class->armor2_id, game_class->armor3_id, game_class->armor4_id};
    enemy->costume_id = game_class->get_costume_id();
  }
  // Drawn from the heroes' battler sheet, not from a sheet named after the hero.
  enemy->battle_character =
      std::make_shared<Game_EnemyCharacter>(kHeroBattlerName, i + kFirstFoeRow, enemy->graphic_name);
  SetMaxima(*enemy);
  // Made as a plain enemy first, the hero starts with the hp and mp of its own maxima.
  enemy->set_hp(enemy->cached_maxhp);
  enemy->set_mp(enemy->cached_maxmp);
  return enemy;
}

std::string Game_Troop::getLocalizatedName(int32_t class_id) {
  const RPG::Class* record = ClassRecord(class_id);
  return record ? record->name : std::string();
}

void Game_Troop::set_enemy_data_to_publicactor_data(int32_t enemy_id, int32_t actor_index) {
  const PublicData::PublicActorData& a = opponent_data->actors.at(static_cast<size_t>(actor_index));
  RPG::Enemy& record = Game_Troop::reserved_enemy(enemy_id);
  std::string name = kAnonymousName;
  if (!opponent_data->equipped_perks_has_effect(kAnonymousClassesEffect)) {
    std::string class_name = getLocalizatedName(a.class_id);
    if (class_name.empty()) class_name = Bounded(a.class_name, kLongestSentName);
    name = class_name + kLevelSeparator + std::to_string(a.level);
  }
  record.name = name;
  record.display_name = name;
  make_unique_names();
  record.battler_name = kHeroBattlerName;
  record.weapon_id = a.weapon_id;
  record.level = static_cast<float>(a.level);
  if (const RPG::Class* class_record = a.class_id > 0 ? ClassRecord(a.class_id) : nullptr) {
    record.element_ranks = class_record->element_ranks;
    auto tags = Game_Classes::class_tags.find(a.class_id);
    record.tags = tags == Game_Classes::class_tags.end() ? std::vector<std::string>{} : tags->second;
  }
  record.actions.clear();
  // Another player's rules may name skills this game does not have: those are left out.
  for (const RPG::Enemy_Action& action : a.auto_actions) {
    if (action.get_skill() && !Game_Troop::skill_known(action.skill_id)) continue;
    record.actions.push_back(action.clone());
  }
}

std::shared_ptr<Game_Enemy> Game_Troop::onlineActorToEnemy(int32_t i) {
  const PublicData::PublicActorData& a = opponent_data->actors.at(static_cast<size_t>(i));
  const int32_t enemy_id = kActorEnemyBase + i;
  set_enemy_data_to_publicactor_data(enemy_id, i);
  auto enemy = std::make_shared<Game_SuperEnemy>(i, enemy_id, this);
  for (size_t n = 0; n < enemy->stat_bonus.size() && n < a.stat_bonus.size(); ++n)
    enemy->stat_bonus[n] = a.stat_bonus[n];
  enemy->armor_ids = a.armor_ids;
  int32_t costume = a.costume_id;
  Game_Perks& perks = get_perks();
  if (opponent_data->equipped_perks_has_effect(kAnonymousClassesEffect)) {
    costume = perks.assegnaAnonCostumeForSpecificActor(i);
  }
  if (opponent_data->equipped_perks_has_effect(kAlternativeCostumesEffect) || perks.checkForCostumesChange()) {
    costume = perks.assegnaAlternativeCostumeForSpecificActor(i);
  }
  if (!controllaGraficaCostume(costume)) costume = sostituisciActorGraphicMancante(costume);
  enemy->costume_id = costume;
  // Drawn from the heroes' battler sheet, not from a sheet named after the hero.
  enemy->battle_character =
      std::make_shared<Game_EnemyCharacter>(kHeroBattlerName, i + kFirstFoeRow, enemy->graphic_name);
  SetMaxima(*enemy);
  enemy->set_hp(enemy->cached_maxhp);
  enemy->set_mp(enemy->cached_maxmp);
  return enemy;
}

bool Game_Troop::controllaGraficaCostume(int32_t costume) {
  try {
    const RPG::Cache::Texture texture = RPG::Cache::Battler(kCostumeBattlerPattern + std::to_string(costume), 0);
    // A missing picture comes back as the cache's 2 x 2 placeholder.
    return texture && !(texture->Width() == 2 && texture->Height() == 2);
  } catch (const std::exception&) {
    return false;
  }
}

RPG::Enemy& Game_Troop::reserved_enemy(int32_t id) {
  auto& table = Globals::data_enemies;
  while (table.size() < static_cast<size_t>(id)) {
    auto blank = std::make_unique<RPG::Enemy>();
    blank->id = static_cast<int32_t>(table.size()) + 1;
    table.push_back(std::move(blank));
  }
  auto& slot = table[static_cast<size_t>(id) - 1];
  if (!slot) {
    slot = std::make_unique<RPG::Enemy>();
    slot->id = id;
  }
  return *slot;
}

bool Game_Troop::skill_known(int32_t id) {
  return id >= 1 && static_cast<size_t>(id) <= Globals::data_skills.size() &&
         Globals::data_skills[static_cast<size_t>(id) - 1];
}
