// How the battle scene stages what the engine does beyond the turn flow: the actors' statistics,
// what a blow shows as it lands (a struck-again target, the feedback line by element rate, the
// user's own numbers, the challenge achievement), escape and analysis skills, floating state
// texts, reactions, revivals and fallen summons, the hired mercenary, costume perks, and the
// overlays drawn over the battle.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/game_record_battler.h"
#include "battle/game_summon.h"
#include "battle_ui/battle_overlays.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_battle_target.h"
#include "battle_ui/window_target_enemy.h"
#include "data/animation.h"
#include "data/enemy.h"
#include "data/game_database.h"
#include "data/my_tone.h"
#include "data/usable_item.h"
#include "map/game_map.h"
#include "online/achievement_provider_base.h"
#include "platform/graphics_device.h"
#include "render/gameplay_message.h"
#include "render/spriteset_map.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_troop.h"
#include "state/game_unit.h"
#include "state/game_variables.h"
#include "state/party_unlocks.h"
#include "util/clock.h"
#include "util/date_time_offset.h"

namespace battle_scene_staging {

// The upper ends of the element-rate bands of the five feedback lines; exactly 100 is neutral.
constexpr int32_t kWeakBand = 50;
constexpr int32_t kNeutral = 100;
constexpr int32_t kStrongBand = 150;
constexpr int32_t kVeryStrongBand = 200;

// Adds one to an actor's statistic, for actors that keep them.
void count(Game_Battler* battler, Actor_Stats::Counter counter) {
  auto* actor = dynamic_cast<Game_Actor*>(battler);
  if (actor && actor->stats) actor->stats->set(counter, actor->stats->get(counter) + 1);
}

const RPG::Enemy* enemy_record(const Game_Database& data, int32_t id) {
  if (id < 1 || size_t(id) > data.enemies.size()) return nullptr;
  return data.enemies[size_t(id - 1)].get();
}

}  // namespace battle_scene_staging

int64_t Scene_Battle::unix_now() {
  // The game's clock, which the server's time corrects; the machine's before it was first read.
  const Common::DateTimeOffset now = Common::Time::networkClock().now();
  if (now.utc != std::chrono::system_clock::time_point{}) return now.ToUnixTimeSeconds();
  using std::chrono::system_clock;
  return std::chrono::duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
}

// ---- Actions ----

void Scene_Battle::execute_action() {
  if (!active_battler) return;
  Game_Battler* user = active_battler;
  Game_BattleAction& action = *user->action;
  if (action.get_attack() || action.get_isSkill()) execute_action_targeting(action);
  if (action.get_attack()) {
    battle_scene_staging::count(user, Actor_Stats::kAttacksPerformed);
  } else if (action.get_guard()) {
    battle_scene_staging::count(user, Actor_Stats::kGuardsPerformed);
  } else if (action.get_isSkill()) {
    battle_scene_staging::count(user, Actor_Stats::kSkillsUsed);
  }
}

void Scene_Battle::execute_action_targeting(Game_BattleAction& action) {
  const RPG::Skill* skill = action.get_isSkill() ? action.get_skill() : nullptr;
  action_hits.clear();
  challenge_kills = 0;
  if (active_battler && spriteset) spriteset->display_targeting_message(active_battler, skill);
  Scene_BattleBase::execute_action_targeting(action);
  // The skill that is used: a copying skill took the battle's last one.
  const RPG::Skill* used = action.get_isSkill() ? action.get_skill() : nullptr;
  Game_Battler* user = active_battler;
  Sprite_BattleCharacter* sprite = user ? user->sprite : nullptr;
  if (!sprite) return;
  sprite->targets_twice = used && used->dual();
  sprite->random_targets = used && used->for_random();
  // An action dropped for want of targets takes no aim.
  if (!used || used->targeting_clip().empty() || action.targets.empty()) return;
  // Taking aim lands no blow: the previous action's callbacks must not answer its clip.
  sprite->deal_damage_callbacks.clear();
  sprite->start_evade_callback = nullptr;
  spriteset->battler_do_animation(user, action.targets, used->targeting_clip(), used->animation_id,
                                  used->picture_number());
}

void Scene_Battle::start_evade(Game_Battler& user, const RPG::Skill* skill,
                               const std::vector<Game_Battler*>& targets) {
  user.clear_action_results();
  resolve_first_halves(user, skill, targets);
  for (Game_Battler* target : targets) {
    action_hits.push_back(target);
    // A target struck again within the action shows the blow once more.
    if (std::count(action_hits.begin(), action_hits.end(), target) > 1 && target->sprite && spriteset)
      spriteset->battler_do_animation(target, {target}, kMultiHitClip, 0, -1);
  }
}

void Scene_Battle::hit_landed(Game_Battler& user, const RPG::Skill* skill, Game_Battler& target, bool first) {
  const int32_t user_hp = user.get_hp(), user_mp = user.get_mp();
  // The rules as the headless engine resolves them: the second half, the reactions to it and the
  // chain reactions of a killing blow; then what the stage shows of it.
  resolve_second_half(user, skill, target);
  gestisci_feedback(target.last_element_rate);
  if (spriteset && target.sprite) spriteset->display_action_effects(&target, skill);
  if (skill) {
    // The user's own numbers pop once, after the first blow, when that blow changed them.
    if (first && &user != &target && (user.get_hp() != user_hp || user.get_mp() != user_mp)) {
      user.hp_damage = user_hp - user.get_hp();
      user.mp_damage = user_mp - user.get_mp();
      if (spriteset && user.sprite) spriteset->display_action_effects(&user, nullptr);
    }
    count_challenge_kill(user, target);
  }
}

void Scene_Battle::count_challenge_kill(Game_Battler& user, Game_Battler& target) {
  const auto* actor = dynamic_cast<const Game_Actor*>(&user);
  if (!actor || actor->get_class_id() != kChallengeClass) return;
  if (target.get_hp() != 0 || target.hidden || target.immortal || target.challenge_level != kChallengeLevel) return;
  if (++challenge_kills < kChallengeFoes) return;
  AchievementProviderBase::set_steps(kChallengeAchievement, 1, false);
  challenge_kills = 0;
}

void Scene_Battle::action_staged(const RPG::Skill* skill,
                                 const std::vector<Game_Battler*>& targets) {
  // An escape skill filed its escape entry before the first blow (file_escape).
  if (skill && skill->special_kind() == RPG::Skill::kAnalysisKind) {
    Party_Unlocks* unlocks = Globals::game_party ? Globals::game_party->party_unlocks.get() : nullptr;
    for (Game_Battler* target : targets) {
      const auto* record = dynamic_cast<const Game_RecordBattler*>(target);
      if (!unlocks || !record || Window_BattleTarget::is_known(target)) continue;
      unlocks->add_kills(record->get_enemy().name, kAnalysisKills);
    }
    // The target windows forget whom they showed: the next look reveals what the kills uncover.
    if (target_enemy_window) target_enemy_window->set_current_battler(nullptr);
    if (status_window) status_window->set_current_battler(nullptr);
  }
}

int32_t Scene_Battle::feedback_index(int32_t rating) {
  using namespace battle_scene_staging;
  if (rating < 0 || rating == kNeutral) return -1;
  if (rating < kWeakBand) return 0;
  if (rating < kNeutral) return 1;
  if (rating < kStrongBand) return 2;
  if (rating < kVeryStrongBand) return 3;
  return 4;
}

void Scene_Battle::gestisci_feedback(int32_t rating) {
  const int32_t index = feedback_index(rating);
  if (index < 0 || !battle_log || size_t(index) >= Vocab::battle_feedback.size()) return;
  battle_log->AddLine(Vocab::battle_feedback[size_t(index)]);
}

// ---- What the engine shows ----

void Scene_Battle::display_current_state() {
  if (!active_battler || !spriteset) return;
  const std::string text = active_battler->get_most_important_state_text();
  if (text.empty()) return;
  if (Sprite_BattleCharacter* sprite = active_battler->sprite) {
    spriteset->add_message(std::make_shared<GameplayMessage>(active_battler->get_loc_name() + " " + text, 0,
                                                             kStateTextLife, kStateTextColour, sprite));
  }
  wait(kStateTextWait);
}

void Scene_Battle::display_triggered_skill(Game_Battler& user, const RPG::Skill& skill,
                                           const std::vector<Game_Battler*>& targets) {
  if (!spriteset) return;
  if (user.sprite) user.sprite->deal_damage_callbacks.clear();
  spriteset->display_targeting_message(&user, &skill);
  if (!skill.action_clip().empty())
    spriteset->battler_do_animation_nodamage(&user, targets, skill.action_clip(), skill.animation_id, -1);
}

void Scene_Battle::display_triggered_default(Game_Battler& user, const RPG::Skill& skill,
                                             const std::vector<Game_Battler*>& targets, Game_Battler* excluded,
                                             const std::vector<Game_Battler*>& further) {
  if (!spriteset) return;
  spriteset->display_targeting_message(&user, &skill);
  const RPG::Animation* animation = skill.animation_id > 0 && size_t(skill.animation_id) <= data.animations.size()
                                        ? data.animations[size_t(skill.animation_id - 1)].get()
                                        : nullptr;
  for (Game_Battler* target : targets) {
    if (!target || !target->sprite) continue;
    if (animation) target->sprite->start_animation(animation, false, 0);
    if (target == excluded || std::find(further.begin(), further.end(), target) != further.end()) continue;
    spriteset->display_action_effects(target, &skill);
  }
}

void Scene_Battle::on_battler_resurrection(Game_Battler& battler) {
  Scene_BattleBase::on_battler_resurrection(battler);
  execute_action_skill_return(battler);
}

void Scene_Battle::execute_action_skill_return(Game_Battler& battler) {
  if (spriteset && battler.sprite) spriteset->battler_do_animation(&battler, {}, kReturnClip, 0, 0);
}

void Scene_Battle::cleanDeadSummon() {
  Scene_BattleBase::cleanDeadSummon();
  // Every portrait of the turn-order bar is drawn again: the places behind a fallen summon moved.
  if (spriteset) spriteset->get_action_queue().on_battler_removed();
}

// ---- The mercenary ----

int32_t Scene_Battle::mercenary_enemy_id(int32_t now_seconds, int32_t expiry, int32_t tier, int32_t kind,
                                         int32_t next_tier, int32_t next_kind) {
  if (now_seconds >= expiry) return 0;
  int32_t a = next_tier, b = next_kind;
  if (b == 0) {
    a = tier;
    b = kind;
  }
  return kFirstMercenaryEnemy + kMercenaryTiers * b + a;
}

bool Scene_Battle::create_mercenary() {
  const Game_Variables* variables = Globals::game_variables.get();
  // Nobody hired: the clock need not be read.
  if (!variables || variables->get_Item(kMercenaryExpiryVariable) <= 0) return false;
  const int32_t id = mercenary_enemy_id(
      Globals::getTotalTimeSeconds(), variables->get_Item(kMercenaryExpiryVariable),
      variables->get_Item(kMercenaryTierVariable), variables->get_Item(kMercenaryKindVariable),
      variables->get_Item(kMercenaryNextTierVariable), variables->get_Item(kMercenaryNextKindVariable));
  const RPG::Enemy* record = battle_scene_staging::enemy_record(data, id);
  if (!record) return false;
  // It fights for the party on its own: a summon without a summoner, its sprite on the stage.
  AddSummon(player_unit, std::make_shared<Game_Summon>(*record, nullptr, &player_unit), false);
  return true;
}

std::vector<Game_Battler*> Scene_Battle::CreateBattlers(bool with_mercenary) {
  if (!Game_Troop::get_is_online_battle() && create_mercenary()) with_mercenary = true;
  return Scene_BattleBase::CreateBattlers(with_mercenary);
}

// ---- Costume perks ----

void Scene_Battle::PerksProcessing(Game_Unit& unit) {
  Scene_BattleBase::PerksProcessing(unit);
  apply_costume_perks(unit);
}

void Scene_Battle::apply_costume_perks(Game_Unit& unit) {
  Game_Perks& own_perks = unit.get_perks();
  Game_Perks& party_perks = player_unit.get_perks();
  const auto dress = [&](int32_t (Game_Perks::*costume_of)(int32_t)) {
    for (Game_Battler* member : unit.members()) {
      auto* actor = dynamic_cast<Game_Actor*>(member);
      Game_Class* game_class = actor ? actor->get_game_class() : nullptr;
      if (!game_class) continue;
      const int32_t costume = (party_perks.*costume_of)(actor->actor_id);
      game_class->set_costume_id(costume);
      if (Globals::graphics && Globals::sprite_batch)
        Globals::graphics->CopyClassGraphics(*Globals::sprite_batch, costume, actor->actor_id - 1);
      actor->validate();
    }
  };
  if (own_perks.checkForAnonClassesPerk()) dress(&Game_Perks::assegnaAnonCostumeForSpecificActor);
  // A costume perk in a slot filled before the perk records were read has no entries yet: the
  // lists are mended once and asked again, and without the perk after that the heroes stay dressed.
  constexpr int kCostumeChecks = 2;
  for (int check = 0; check < kCostumeChecks; ++check) {
    if (own_perks.checkForCostumesChange()) {
      dress(&Game_Perks::assegnaAlternativeCostumeForSpecificActor);
      break;
    }
    own_perks.refresh();
  }
}

// ---- Drawing ----

void Scene_Battle::update_tilemap_tint() {
  // The map screen's tone alone: the fade darkens the whole frame once everything is drawn.
  const Game_Screen* screen = Globals::game_map ? Globals::game_map->screen.get() : nullptr;
  if (!screen || screen->tone.isDefault()) {
    Globals::screen_tint = platform::Color::White();
    return;
  }
  const std::array<float, 4> tone = screen->tone.toAlphaMultiplyColor();
  Globals::screen_tint = platform::Color::FromFloats(tone[0], tone[1], tone[2], tone[3]);
}

void Scene_Battle::draw_overlays_under_windows() {
  if (!Globals::sprite_batch || !spriteset) return;
  if (!overlays) overlays = std::make_shared<BattleOverlays>();
  overlays->draw_flash_messages([this] { spriteset->DrawMessages(); }, !spriteset->get_messages().empty());
  overlays->draw_timer();
  if (!Game_Troop::online_ranked) return;
  if (const auto text = BattleOverlays::limit_timer_text(ranked_time_limit, unix_now(), battle_start_time))
    overlays->draw_LimitTimer(*text);
}

void Scene_Battle::draw_overlays_over_windows() {
  if (!Globals::sprite_batch || !spriteset || !overlays) return;
  // The enemy the target list highlights has its revealed values drawn out.
  std::string highlighted;
  if (target_enemy_window && target_enemy_window->visible)
    if (const Game_Battler* aimed = target_enemy_window->get_target_enemy()) highlighted = aimed->get_loc_name();
  overlays->drawEffectPerks(player_unit, enemy_unit, highlighted.empty() ? nullptr : &highlighted);
  if (!Game_Troop::get_is_online_battle()) return;
  overlays->drawPerksInBattle(player_unit, false);
  overlays->drawPerksInBattle(enemy_unit, true);
}

void Scene_Battle::saveScreenTo(platform::RenderTarget2D* target) {
  if (!Globals::sprite_batch || !Globals::graphics || !Globals::graphics_device || !spriteset) return;
  Globals::graphics->SetRenderTarget(target);
  Globals::graphics_device->Clear(platform::Color::Black());
  spriteset->Draw();
  Globals::graphics->SetRenderTarget(nullptr);
}
