#include "samplegame/sample_battle_data.h"

#include <vector>

#include "app/graphics_management.h"
#include "data/actor.h"
#include "data/animation.h"
#include "data/animation_event.h"
#include "data/area.h"
#include "data/battle_clip.h"
#include "data/battle_graphics.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_mercenary.h"
#include "samplegame/sample_party.h"
#include "samplegame/sample_town_events.h"
#include "samplegame/sample_vehicles.h"
#include "state/game_troop.h"

namespace samplegame {

namespace {

// Ids of the sample maps (see the sample game's maps).
constexpr int32_t kTownMap = 1;
constexpr int32_t kFieldMap = 3;
// The animation the explosion clip's waves play.
constexpr int32_t kBurstAnimation = 3;


RPG::Enemy MakeEnemy(int32_t id, const char* name, const char* display_name, float level, int32_t hp,
                     int32_t experience, int32_t gold) {
  RPG::Enemy enemy;
  enemy.id = id;
  enemy.name = name;
  enemy.display_name = display_name;
  enemy.battler_name = name;
  enemy.stats = {0, 5, 2, 3, 4, hp, 4, 3, 5, experience, gold};
  enemy.element_ranks = RPG::Table(4);
  enemy.level = level;
  RPG::Enemy_Action attack;
  enemy.actions.push_back(attack);
  return enemy;
}

// An action entry: a skill (or the attack for skill 0) with a rating and conditions.
RPG::Enemy_Action Act(int32_t skill_id, int32_t rating) {
  RPG::Enemy_Action action;
  action.kind = skill_id > 0 ? 1 : 0;
  action.skill_id = skill_id > 0 ? skill_id : 1;
  action.int_e = rating;
  return action;
}

RPG::Enemy_Action When(RPG::Enemy_Action action, int32_t kind, int32_t low, int32_t high) {
  action.condition_type = kind;
  action.condition_param1 = low;
  action.condition_param2 = high;
  return action;
}

RPG::Enemy_Action AtTarget(RPG::Enemy_Action action, int32_t kind, int32_t low, int32_t high) {
  action.target_condition = kind;
  action.int_c = low;
  action.int_d = high;
  return action;
}

// Quick and lucky: it evades, lands criticals, drains hp when hurt and wounds minds.
RPG::Enemy Wisp() {
  RPG::Enemy wisp = MakeEnemy(4, "wisp", "Marsh Wisp", 4, 10, 12, 8);
  wisp.stats[2] = 60;  // luck: criticals against some heroes
  wisp.stats[7] = 60;  // reflexes: hits on it are sometimes halved
  wisp.element_ranks.set(2, 0, 0, 1);
  wisp.actions = {
      When(Act(4, 7), 2, 0, 60),                // drain once hurt
      AtTarget(Act(5, 6), 3, 20, 100),          // mind spike at a hero with mp to lose
      Act(0, 5),                                // else its touch
      When(Act(0, 9), 1, 99, 1),                // never: turns 99 to 1
      Act(9, 5),                                // its reaction: never chosen as an action
  };
  wisp.state_resist = {2};
  wisp.tags = {"spirit", "flying"};
  return wisp;
}

// The wisps' keeper: heals and cures its side, poisons and calls slimes.
RPG::Enemy Shaman() {
  RPG::Enemy shaman = MakeEnemy(5, "shaman", "Bog Shaman", 5, 20, 20, 25);
  shaman.stats[3] = 10;  // charisma: mp for a few spells
  shaman.actions = {
      AtTarget(Act(2, 6), 2, 0, 50),            // heal an ally below half hp
      AtTarget(Act(7, 6), 4, 2, 2),             // cure an ally with two tokens of poison
      When(Act(8, 4), 1, 3, 99),                // now and then a slime from turn 3, one at a time
      When(Act(6, 6), 8, 2, 0),                 // venom while two of its side stand
      Act(0, 4),
  };
  shaman.tags = {"human", "caster"};
  return shaman;
}

// The chief's master, drawn as the chief in a darker garb: mighty, quick and hard to wear down.
RPG::Enemy Warlord() {
  RPG::Enemy warlord = MakeEnemy(6, "warlord", "Bandit Warlord", 12, 200, 150, 200);
  warlord.stats[1] = 200;  // might
  warlord.stats[8] = 100;  // agility: it acts about twice as often
  warlord.weapon_id = 1;
  warlord.tags = {"boss", "human"};
  return warlord;
}

std::vector<RPG::Enemy> Enemies() {
  // The field's foes: a new party beats them with attacks and its first skills, four fights in a row
  // without resting (a slime falls to about three attacks, a bat to two), and three wins bring every
  // hero a level. Their health stat sits below zero so that their hp stay in the twenties.
  RPG::Enemy slime = MakeEnemy(1, "slime", "Green Slime", 1, -15, 15, 4);
  slime.drop_items.resize(1);
  slime.drop_items[0].kind = RPG::Enemy_DropItem::Item;
  slime.drop_items[0].chance = 50;
  slime.state_resist = {3};
  slime.tags = {"ooze"};

  RPG::Enemy bat = MakeEnemy(2, "bat", "Cave Bat", 2, -20, 10, 3);
  bat.stats[1] = 2;  // might: three of them come at once
  RPG::Enemy_Action bite;  // a venomous bite once the bat is hurt
  bite.kind = 1;
  bite.skill_id = 6;
  bite.condition_type = 2;
  bite.condition_param1 = 0;
  bite.condition_param2 = 50;
  bite.int_e = 2;  // now and then: a bite is rarer than a plain one
  bat.actions.push_back(bite);
  bat.tags = {"flying"};

  RPG::Enemy chief = MakeEnemy(3, "bandit", "Bandit Chief", 5, 60, 40, 50);
  chief.weapon_id = 1;
  chief.hidden_hp = true;
  chief.state_resist = {2, 2, 3};
  chief.drop_items.resize(1);
  chief.drop_items[0].kind = RPG::Enemy_DropItem::Weapon;
  chief.drop_items[0].item_id = 2;
  chief.tags = {"boss", "human"};
  return {slime, bat, chief, Wisp(), Shaman(), Warlord()};
}

RPG::Member MakeMember(int32_t enemy_id, int32_t x, int32_t y) {
  RPG::Member member;
  member.enemy_id = enemy_id;
  member.x = x;
  member.y = y;
  return member;
}

std::vector<RPG::Troop> Troops() {
  RPG::Troop slimes;
  slimes.id = 1;
  slimes.name = "Slime x2";
  slimes.members = {MakeMember(1, 200, 240), MakeMember(1, 320, 250)};

  RPG::Troop bats;
  bats.id = 2;
  bats.name = "Bat x3";
  // Close enough together that the stage shows the rightmost whole.
  bats.members = {MakeMember(2, 212, 200), MakeMember(2, 272, 180), MakeMember(2, 332, 200)};

  RPG::Troop boss;
  boss.id = 3;
  boss.name = "Bandit Chief";
  boss.members = {MakeMember(3, 272, 240), MakeMember(1, 160, 260)};
  boss.members[1].hidden = true;
  // Turn 1: the chief taunts the party once.
  RPG::Page& taunt = boss.pages[0];
  taunt.condition.turn_valid = true;
  taunt.condition.turn_a = 1;
  taunt.list = MessageCommands("", 0, {"boss_taunt"});
  taunt.list.push_back(RPG::EventCommand());
  RPG::Troop marsh;
  marsh.id = 4;
  marsh.name = "Marsh Spirits";
  marsh.members = {MakeMember(4, 220, 220), MakeMember(5, 340, 250)};
  RPG::Troop warlord;
  warlord.id = 5;
  warlord.name = "Bandit Warlord";
  warlord.members = {MakeMember(6, 272, 240)};
  return {slimes, bats, boss, marsh, warlord};
}

// Online battles: the troop every ranked, friend and test battle is fought in. It has no members of
// its own; the opponent's party, built from their public record, takes its place at set-up.
RPG::Troop OnlineTroop() {
  RPG::Troop online;
  online.id = Game_Troop::kOnlineTroop;
  online.name = "Online Opponent";
  return online;
}

RPG::State MakeState(int32_t id, const char* name, int32_t icon_index, int32_t restriction, int32_t priority) {
  RPG::State state;
  state.id = id;
  state.name = name;
  state.display_name = name;
  state.icon_index = icon_index;
  state.restriction = restriction;
  state.priority = priority;
  return state;
}

std::vector<RPG::State> States() {
  RPG::State death = MakeState(1, "Death", 1, 4, 10);
  death.clear_removes = false;
  death.text_3 = "has fallen";
  RPG::State poison = MakeState(2, "Poison", 2, 0, 6);
  poison.duration = 50;
  poison.hp_slip = -5;
  poison.text_3 = "is poisoned";
  RPG::State sleep = MakeState(3, "Sleep", 3, 4, 7);
  sleep.duration = 30;
  sleep.text_3 = "is asleep";
  RPG::State strength = MakeState(4, "Strength Up", 4, 0, 3);
  strength.param_list = {0};
  strength.duration = 40;
  strength.offset_enabled = true;
  strength.offset_states = {5};
  RPG::State weakness = MakeState(5, "Weakness", 5, 0, 3);
  weakness.param_list = {0};
  weakness.duration = 40;
  return {death, poison, sleep, strength, weakness};
}

std::vector<RPG::Secret> Secrets() {
  RPG::Secret mine_cache;
  mine_cache.value_1 = 4;
  mine_cache.value_2 = 12;
  mine_cache.value_3 = 7;
  RPG::Secret lake_chest;
  lake_chest.value_1 = kFieldMap;
  lake_chest.value_2 = 30;
  lake_chest.value_3 = 4;
  return {mine_cache, lake_chest};
}

std::vector<RPG::Area> Areas() {
  RPG::Area meadow;
  meadow.id = 1;
  meadow.name = "1_meadow";
  meadow.map_id = kFieldMap;
  meadow.rect = {0, 0, 20, 30};
  meadow.encounter_list = {1};
  RPG::Area cliffs;
  cliffs.id = 2;
  cliffs.name = "2_cliffs";
  cliffs.map_id = kFieldMap;
  cliffs.rect = {20, 0, 20, 12};
  cliffs.encounter_list = {2};
  return {meadow, cliffs};
}

RPG::System MakeSystem() {
  RPG::System system;
  system.party_members = {1, 2, 3};
  system.start_map_id = kTownMap;
  system.start_x = 14;  // in front of the inn
  system.start_y = 12;
  system.vehicle_1.character_name = "boat";
  system.vehicle_1.bgm = RPG::BGM("sailing", 80);
  system.vehicle_1.start_map_id = kFieldMap;
  system.vehicle_1.start_x = 28;
  system.vehicle_1.start_y = 20;
  system.vehicle_2.character_name = "ship";
  system.vehicle_3.character_name = "airship";
  PlaceSampleVehicles(system);
  system.bgm_a = RPG::BGM("title", 90);
  system.battle_end_me = RPG::ME("victory", 90);
  system.gameover_me = RPG::ME("gameover", 90);
  system.sounds.clear();
  for (const char* name :
       {"cursor",       "decision", "cancel",       "buzzer",       "equip",          "save",         "load",
        "battle_start", "escape",   "enemy_attack", "enemy_damage", "enemy_collapse", "actor_damage", "actor_collapse",
        "recovery",     "miss",     "evasion",      "shop",         "use_item",       "use_skill"}) {
    system.sounds.emplace_back(RPG::SE(name, 80));
  }
  const char* terms[RPG::System_Terms::kCount] = {
      "Level",   "Lv",     "HP",     "HP",     "MP",      "MP",        "Attack",   "Defence", "Spirit",
      "Agility", "Weapon", "Shield", "Helmet", "Armour",  "Accessory", "Fight",    "Escape",  "Attack",
      "Guard",   "Item",   "Skill",  "Equip",  "Status",  "Save",      "Game End", "Gold",    "G",
      "Exp",     "Class",  "Perks",  "Quests", "Options", "Journal"};
  for (size_t i = 0; i < RPG::System_Terms::kCount; ++i) system.terms.terms[i] = terms[i];
  return system;
}

// A fiery burst that grows and fades over five frames; the explosion clip plays it in waves.
RPG::Animation Burst() {
  RPG::Animation burst;
  burst.id = kBurstAnimation;
  burst.name = "Burst";
  burst.animation1_name = "anim_burst";
  burst.frame_max = 5;
  burst.frames.resize(5);
  for (int32_t frame = 0; frame < 5; ++frame) {
    RPG::Table& cells = burst.frames[frame].cell_data;
    cells = RPG::Table(8, 1);
    const int32_t row[8] = {frame, 0, -16, 80 + 15 * frame, 0, 0, 255 - 30 * frame, 1};
    for (int32_t column = 0; column < 8; ++column) cells.set(column, 0, 0, row[column]);
  }
  burst.timings.resize(2);
  burst.timings[0].se = RPG::SE("use_skill", 80, 70);
  burst.timings[1].frame = 1;
  burst.timings[1].flash_scope = RPG::Timing::Target;
  burst.timings[1].flash_color = RPG::MyColor(255, 180, 80, 180);
  burst.timings[1].flash_duration = 4;
  return burst;
}

std::vector<RPG::Animation> Animations() {
  RPG::Animation slash;
  slash.id = 1;
  slash.name = "Slash";
  slash.animation1_name = "anim_slash";
  slash.frame_max = 3;
  slash.frames.resize(3);
  for (int32_t frame = 0; frame < 3; ++frame) {
    RPG::Table& cells = slash.frames[frame].cell_data;
    cells = RPG::Table(8, 1);
    const int32_t row[8] = {frame, -20 + 20 * frame, -20 + 20 * frame, 100, 45, 0, 255, 1};
    for (int32_t column = 0; column < 8; ++column) cells.set(column, 0, 0, row[column]);
  }
  slash.timings.resize(2);
  slash.timings[0].se = RPG::SE("slash", 90);
  slash.timings[1].frame = 1;
  slash.timings[1].se = RPG::SE("hit", 80, 110);
  slash.timings[1].flash_scope = RPG::Timing::Target;
  slash.timings[1].flash_color = RPG::MyColor(255, 255, 255, 160);
  slash.timings[1].flash_duration = 3;

  RPG::Animation heal;
  heal.id = 2;
  heal.name = "Heal";
  heal.animation1_name = "anim_heal";
  heal.animation2_name = "anim_sparkle";
  heal.animation2_hue = 120;
  heal.position = RPG::Animation::Bottom;
  heal.frames[0].cell_data = RPG::Table(8, 2);
  heal.frames[0].cell_data.set(0, 1, 0, 100);
  heal.timings.resize(1);
  heal.timings[0].se = RPG::SE("heal", 80);
  heal.timings[0].flash_scope = RPG::Timing::Screen;
  heal.timings[0].flash_color = RPG::MyColor(128, 255, 128, 96);
  return {slash, heal, Burst()};
}

// ---- Action clips ----
//
// Times are seconds from the start of the clip. Moves are written for a foe, which stands on the
// right and moves left (negative x) toward the party; the stage turns x round for the party's
// heroes. Weapon events are written for a hero, who faces right; the stage turns them round for
// a foe.

using RPG::EventType;
using RPG::RelativeTo;

// The saved position a Move sets out from and a Return goes back to.
constexpr int32_t kHomeSlot = 0;
// Target anchors name the action's first target.
constexpr int32_t kFirstTarget = 1;
// Index values: the battler's weapon icon, the action's animation, the picture given with the clip.
constexpr int32_t kWeaponIcon = -1;
constexpr int32_t kActionAnimation = -2;
constexpr int32_t kClipPicture = -3;
// How far in front of its target an attacker stops.
constexpr float kStrikeDistance = 40;

RPG::AnimationEvent MakeEvent(const char* name, EventType type, float start_time, float end_time) {
  RPG::AnimationEvent event("", start_time, end_time, type, RelativeTo::Self, RelativeTo::Self, {}, {}, 0, 0, 0, 1.0f,
                            kFirstTarget, {100, 100});
  event.name = name;
  return event;
}

// A walk from where the battler stands to `to` measured from `anchor`.
RPG::AnimationEvent MoveTo(const char* name, float start_time, float end_time, RelativeTo anchor,
                           platform::Vector3 to) {
  RPG::AnimationEvent move = MakeEvent(name, EventType::Move, start_time, end_time);
  move.relative_to = anchor;
  move.to_offset = to;
  return move;
}

// A database animation on every target (staggered by the stage), or on the battler itself.
RPG::AnimationEvent PlayAnimation(const char* name, float start_time, RelativeTo on, int32_t animation) {
  RPG::AnimationEvent play = MakeEvent(name, EventType::Animation, start_time, start_time);
  play.relative_from = play.relative_to = on;
  play.index = animation;
  return play;
}

RPG::AnimationEvent ShakeScreen(const char* name, float start_time, float end_time, float power, float speed) {
  RPG::AnimationEvent shake = MakeEvent(name, EventType::Shake, start_time, end_time);
  shake.relative_from = shake.relative_to = RelativeTo::Absolute;
  shake.from_offset = {power, speed, 0};
  return shake;
}

// The battler's weapon icon, swung from `from` degrees to `to`, or held still when they match.
RPG::AnimationEvent Weapon(const char* name, EventType type, float start_time, float end_time, float from,
                           float to) {
  RPG::AnimationEvent weapon = MakeEvent(name, type, start_time, end_time);
  weapon.start_angle = from;
  weapon.end_angle = to;
  weapon.index = kWeaponIcon;
  return weapon;
}

// A wave of bursts around the targets' middle: from `from` out to `to` (x only) over its time.
RPG::AnimationEvent Wave(const char* name, EventType type, float start_time, float end_time, float from,
                         float to) {
  RPG::AnimationEvent wave = MakeEvent(name, type, start_time, end_time);
  wave.relative_from = wave.relative_to = RelativeTo::Absolute;
  wave.from_offset = {from, 0, 0};
  wave.to_offset = {to, 0, 0};
  wave.index = kBurstAnimation;
  return wave;
}

std::vector<RPG::AnimationEvent> AnimationEvents() {
  std::vector<RPG::AnimationEvent> events;
  const auto add = [&events](RPG::AnimationEvent event) { events.push_back(std::move(event)); };

  // The attack: run up to the target, swing, strike, run back (1.15 s).
  RPG::AnimationEvent record = MakeEvent("record_position", EventType::RecordPosition, 0, 0);
  record.position_slot = kHomeSlot;
  add(record);
  add(MoveTo("step_in", 0, 0.35f, RelativeTo::Target, {kStrikeDistance, 0, 0}));
  add(MoveTo("step_forward", 0, 0.35f, RelativeTo::Self, {-32, 0, 0}));
  RPG::AnimationEvent swing = Weapon("weapon_swing", EventType::WeaponAttack, 0.35f, 0.6f, -60, 80);
  swing.to_offset = {4, 2, 0};
  add(swing);
  add(PlayAnimation("hit_animation", 0.45f, RelativeTo::Target, kActionAnimation));
  add(MakeEvent("attack_damage", EventType::DealDamage, 0.5f, 0.5f));
  RPG::AnimationEvent back = MakeEvent("step_back", EventType::Return, 0.8f, 1.15f);
  back.position_slot = kHomeSlot;
  add(back);
  add(ShakeScreen("shake", 0.5f, 0.7f, 5, 8));

  // A cast in place: a hop, the weapon held up, the clip's picture, the spell on the target (1.3 s).
  add(MakeEvent("hop_up", EventType::Jump, 0, 0));
  add(MoveTo("hop_rise", 0.05f, 0.2f, RelativeTo::Self, {0, -20, 0}));
  add(MoveTo("hop_fall", 0.2f, 0.35f, RelativeTo::Self, {0, 20, 0}));
  add(MakeEvent("hop_down", EventType::Jump, 0.35f, 0.35f));
  RPG::AnimationEvent raise = Weapon("skill_weapon", EventType::WeaponDisplay, 0.1f, 1.0f, -30, -30);
  raise.from_offset = raise.to_offset = {-2, -4, 0};
  add(raise);
  RPG::AnimationEvent picture = MakeEvent("skill_picture", EventType::Picture, 0.2f, 1.3f);
  picture.index = kClipPicture;
  add(picture);
  add(PlayAnimation("spell_animation", 0.6f, RelativeTo::Target, kActionAnimation));
  add(MakeEvent("spell_damage", EventType::DealDamage, 0.9f, 0.9f));
  add(ShakeScreen("spell_shake", 0.9f, 1.2f, 4, 6));

  // A throw: lean back, the weapon spins across to the target with a star trail, lean in (0.8 s).
  add(MoveTo("throw_lean", 0, 0.1f, RelativeTo::Self, {8, 0, 0}));
  RPG::AnimationEvent thrown = Weapon("throw_weapon", EventType::WeaponThrow, 0.1f, 0.6f, 0, 720);
  thrown.relative_from = RelativeTo::Self;
  thrown.from_offset = {0, -24, 0};
  thrown.relative_to = RelativeTo::Target;
  thrown.to_offset = {0, -24, 0};
  thrown.float_c = -6;
  add(thrown);
  add(MoveTo("throw_recover", 0.6f, 0.75f, RelativeTo::Self, {-8, 0, 0}));
  add(PlayAnimation("throw_hit", 0.55f, RelativeTo::Target, kActionAnimation));
  add(MakeEvent("throw_damage", EventType::DealDamage, 0.6f, 0.6f));

  // An explosion: after the hop, a ring of bursts opens round the targets and a line sweeps
  // across them (1.4 s).
  add(Wave("explosion_ring", EventType::ExplosionRing, 0.4f, 0.8f, 0, 96));
  add(Wave("explosion_line", EventType::ExplosionLine, 0.6f, 1.0f, -96, 96));
  add(MakeEvent("explosion_damage", EventType::DealDamage, 1.0f, 1.0f));
  add(ShakeScreen("explosion_shake", 1.0f, 1.4f, 6, 9));

  // The clips every battler plays: back home after an action, and running off the field.
  RPG::AnimationEvent home = MakeEvent("return_home", EventType::Return, 0, 0.2f);
  home.position_slot = kHomeSlot;
  add(home);
  add(MoveTo("flee", 0, 0.5f, RelativeTo::Self, {120, 0, 0}));
  return events;
}

RPG::BattleClip MakeClip(const char* name, std::vector<std::optional<std::string>> parts) {
  RPG::BattleClip clip;
  clip.name = name;
  clip.parts = std::move(parts);
  return clip;
}

// Skills and weapons name these (sample_world_data.cpp); "attack" is a weapon's clip by default.
std::vector<RPG::BattleClip> BattleClips() {
  return {MakeClip("strike", {"weapon_swing", "hit_animation", "attack_damage"}),
          MakeClip("attack", {"record_position", "step_in", "strike", "step_back"}),
          MakeClip("heavy_attack", {"attack", "shake"}),
          MakeClip("swing", {"record_position", "step_forward", "strike", "step_back"}),
          MakeClip("hop", {"hop_up", "hop_rise", "hop_fall", "hop_down"}),
          MakeClip("spell", {"spell_animation", "spell_damage"}),
          MakeClip("cast", {"hop", "spell"}),
          MakeClip("skill", {"hop", "skill_weapon", "skill_picture", "spell", "spell_shake"}),
          // A spell cast with the weapon held up and no picture over the screen: what it does shows
          // on its targets alone.
          MakeClip("magic", {"hop", "skill_weapon", "spell", "spell_shake"}),
          MakeClip("throw", {"throw_lean", "throw_weapon", "throw_recover", "throw_hit", "throw_damage"}),
          MakeClip("explosion", {"hop", "explosion_ring", "explosion_line", "explosion_damage", "explosion_shake"}),
          // The battle scene's own: the active battler hops, returns home after its action, runs off
          // when the party escapes, a second blow of an attack shows its hit again; a battler that
          // evades a skill hops out of its way.
          MakeClip("active", {"hop"}),
          MakeClip("return", {"return_home"}),
          MakeClip("escape", {"flee"}),
          MakeClip("multi_hit", {"hit_animation"}),
          MakeClip("evade", {"hop"}),
          // The four victory poses the members strike when a battle is won.
          MakeClip("victory1", {"hop"}),
          MakeClip("victory2", {"skill_weapon"}),
          MakeClip("victory3", {"hop", "skill_weapon"}),
          MakeClip("victory4", {"throw_lean", "throw_recover"})};
}

// Display values by sheet name: the pointer's offset, the face's middle in the cell, the shadow's
// offset and its scale (the stage scales the shadow by the cell's width over 32 first).
RPG::BattleGraphics Graphics(const char* name, platform::Point pointer, platform::Point face, float shadow_x,
                             float shadow_y) {
  RPG::BattleGraphics graphics;
  graphics.name = name;
  graphics.point_a = pointer;
  graphics.point_b = face;
  graphics.point_c = {0, -8};  // the shadow's middle under the feet
  graphics.float_a = shadow_x;
  graphics.float_b = shadow_y;
  return graphics;
}

// The pointer's middle stands a little over each figure's head, from its feet.
std::vector<RPG::BattleGraphics> BattleGraphics() {
  return {Graphics("slime", {0, -44}, {20, 32}, 0.45f, 0.4f),
          Graphics("bat", {0, -56}, {22, 22}, 0.3f, 0.3f),  // flies above its shadow
          Graphics("bandit", {0, -76}, {30, 14}, 0.4f, 0.4f),
          Graphics("warlord", {0, -76}, {30, 14}, 0.4f, 0.4f),
          Graphics("wisp", {0, -56}, {21, 32}, 0.3f, 0.3f),
          Graphics("shaman", {0, -60}, {21, 15}, 0.4f, 0.35f),
          Graphics(GraphicsManagement::kClassesSheet, {0, -60}, {22, 14}, 0.4f, 0.35f),
          Graphics(Game_Troop::kHeroBattlerName, {0, -60}, {22, 14}, 0.4f, 0.35f)};
}

std::vector<RPG::Particle_Data> Particles() {
  RPG::Particle_Data ember;
  ember.id = 1;
  ember.name = "ember";
  ember.life = RPG::Dist(40, 10);
  ember.acceleration_x = RPG::Dist(0, 0.02f, RPG::Dist::Gaussian);
  ember.acceleration_y = RPG::Dist(-0.03f, 0.01f);
  ember.opacity = RPG::Dist(230, 20);
  ember.opacity_change = RPG::Dist(-5, 1);
  ember.graphic_name = "particle_ember";
  RPG::Particle_Data smoke = ember;
  smoke.id = 2;
  smoke.name = "smoke";
  smoke.life = RPG::Dist(80, 20);
  smoke.opacity = RPG::Dist(120, 0);
  smoke.opacity_change = RPG::Dist(-1.5f, 0);
  smoke.graphic_name = "particle_smoke";
  return {ember, smoke};
}

std::vector<RPG::Particle_Generator_Data> ParticleGenerators() {
  RPG::Particle_Generator_Data campfire;
  campfire.id = 1;
  campfire.name = "campfire";
  campfire.x_offset = RPG::Dist(0, 0.3f);
  campfire.y_offset = RPG::Dist(-0.2f, 0.05f);
  campfire.speed = RPG::Dist(0.6f, 0.2f);
  campfire.angle = RPG::Dist(-1.5708f, 0.4f, RPG::Dist::Gaussian);
  RPG::Particle_Generator_Data chimney = campfire;
  chimney.id = 2;
  chimney.name = "chimney";
  chimney.rate = RPG::Dist(0.1f, 0);
  return {campfire, chimney};
}

}  // namespace

void WriteSampleBattleData(const std::string& content_root) {
  WriteRecordArray(content_root, kActorsFile, PartyActors());
  WriteRecordArray(content_root, kClassesFile, PartyClasses());
  // The mercenaries keep their ids from 105 on; the ids between them and the foes are empty.
  const std::vector<RPG::Enemy> foes = Enemies(), mercenaries = MercenaryEnemies();
  std::vector<const IBinarizable*> enemies;
  for (const RPG::Enemy& foe : foes) enemies.push_back(&foe);
  enemies.resize(size_t(kFirstMercenaryEnemy - 1), nullptr);
  for (const RPG::Enemy& mercenary : mercenaries) enemies.push_back(&mercenary);
  WriteDatabaseArray(content_root, kDataFolder, kEnemiesFile, enemies);
  // The online troop keeps its fixed id; the ids between it and the sample's troops are empty.
  const std::vector<RPG::Troop> troops = Troops();
  const RPG::Troop online_troop = OnlineTroop();
  std::vector<const IBinarizable*> troop_slots;
  for (const RPG::Troop& troop : troops) troop_slots.push_back(&troop);
  troop_slots.resize(size_t(Game_Troop::kOnlineTroop - 1), nullptr);
  troop_slots.push_back(&online_troop);
  WriteDatabaseArray(content_root, kDataFolder, kTroopsFile, troop_slots);
  WriteRecordArray(content_root, kStatesFile, States());
  WriteRecordArray(content_root, kSecretsFile, Secrets());
  WriteRecordArray(content_root, kAreasFile, Areas());
  WriteDatabaseRecord(content_root, kDataFolder, kSystemFile, MakeSystem());
  WriteRecordArray(content_root, kAnimationsFile, Animations());
  WriteRecordArray(content_root, kAnimationEventsFile, AnimationEvents());
  WriteRecordArray(content_root, kBattleClipsFile, BattleClips());
  WriteRecordArray(content_root, kBattleGraphicsFile, BattleGraphics());
  WriteRecordArray(content_root, kParticlesFile, Particles());
  WriteRecordArray(content_root, kParticleGeneratorsFile, ParticleGenerators());
}

}  // namespace samplegame
