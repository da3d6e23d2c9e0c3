// The battle stage: its battleback, where everyone stands, and its per-frame update and drawing.
#include "battle_ui/spriteset_battle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "app/content_damage.h"
#include "app/game_options.h"
#include "app/vocab.h"
#include "arena/game_super_enemy.h"
#include "arena/online_battle_back.h"
#include "arena/public_data.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "data/cache.h"
#include "data/enemy.h"
#include "data/content_error.h"
#include "data/rpg_map.h"
#include "map/game_battle.h"
#include "map/game_battle_character.h"
#include "map/game_enemy_character.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "render/particle_engine.h"
#include "render/sprite_picture.h"
#include "render/spriteset_map.h"
#include "render/tilemap.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/window_base.h"
#include "util/ext_generic.h"
#include "util/random.h"

using platform::Point;
using platform::Rectangle;
using platform::Vector2;

platform::Point Spriteset_Battle::stage_offset_;
Spriteset_Battle* Spriteset_Battle::shown_ = nullptr;

namespace battle_stage {

constexpr int32_t kTileSize = 32;
constexpr int32_t kFirstAutoTile = 2048;
constexpr int32_t kAutoTileKinds = 48;
// A battle map that is not there counts as this many tiles.
constexpr Point kMissingMapSize{17, 13};
constexpr int32_t kDisplayUnit = 256;
// Party rows of four: the first x of a party up to four, of a larger one, and the step between rows.
constexpr int32_t kSmallPartyX = 64;
constexpr int32_t kLargePartyX = 84;
constexpr int32_t kRowStep = 40;
constexpr int32_t kRowLength = 4;
constexpr int32_t kFirstRowY = 160;
constexpr int32_t kShortRowStep = 15;
constexpr int32_t kLargePartyShift = 6;
constexpr int32_t kMemberStepX = 6;
constexpr int32_t kMemberStepY = 30;
constexpr int32_t kFormationStep = 24;
constexpr int32_t kActorShift = 8;
// Party start offsets: -16 to 15.
constexpr int32_t kStartOffsetLow = -16;
constexpr int32_t kStartOffsetHigh = 16;
// Summon places: distance in front of or behind the side, and the free band around each summon.
constexpr int32_t kOwnedDistance = 48;
constexpr int32_t kFreeDistance = 32;
// A pointer beside a hero: turned a quarter clockwise (pointing left, at him; beside a foe the
// other way), its tip this far from the figure (and from every other figure, where it can, three
// times as far), the figure's estimated margin in its cell, how near the box's middle keeps to the
// figure's top and bottom, and how far and how often it moves out when heroes stand in the way.
constexpr int32_t kBesideAngle = 90;
constexpr int32_t kBesideGap = 3;
constexpr int32_t kBesideRoom = 3 * kBesideGap;
constexpr int32_t kBesideTip = 3;
constexpr int32_t kBesideRim = 2;
constexpr int32_t kFigureMargin = 1;
constexpr int32_t kFigureTop = 4;
constexpr int32_t kBesideReach = 8;
constexpr int32_t kBesideStep = 4;
constexpr int32_t kBesideTries = 16;
// The sizes tried, in percent of the picture, until one fits between the heroes.
constexpr std::array<int32_t, 4> kBesidePercents = {100, 85, 70, 55};
constexpr int32_t kDistanceSpread = 6;
constexpr int32_t kSummonBand = 28;
constexpr int32_t kSummonSearchLimit = 10001;
constexpr int32_t kSearchTurn = 84;
constexpr int32_t kSearchStep = 5;
// Pointers glide at most this fast, and rest within this distance of their goal.
constexpr int32_t kPointerGlide = 20;
constexpr int32_t kPointerRest = 2;
constexpr int32_t kPointerFade = 25;
// Resource change texts: icon of resource kind k, their rise and life.
constexpr int32_t kResourceIconBase = 36;
constexpr int32_t kResourceRise = 24;
constexpr float kResourceLife = 1.0f;

bool IsSummon(const Game_Battler* battler) { return dynamic_cast<const Game_Summon*>(battler) != nullptr; }

Point RestingPlace(const Sprite_BattleCharacter& s);

}  // namespace battle_stage

const std::map<int32_t, std::vector<int32_t>>& Spriteset_Battle::battleback_table() {
  static const std::map<int32_t, std::vector<int32_t>> table{
      {0, {132}},       {8, {224}},       {12, {224}},      {16, {117, 118}}, {17, {129, 130}},
      {19, {220, 221}}, {20, {222, 223}}, {22, {43, 44}},   {24, {75, 78}},   {25, {239, 248}},
      {30, {288}},      {32, {87, 101}},  {33, {133, 134}}, {35, {430, 431}}, {36, {432, 433}},
      {38, {429}},      {40, {108, 109}}, {41, {110, 131}}, {43, {417, 418}}, {44, {427, 428}}};
  return table;
}

int32_t Spriteset_Battle::choose_battleback(int32_t variable, const std::array<int32_t, 3>& terrain_kinds,
                                            Random& random) {
  if (variable >= 1) return variable;
  const auto& table = battleback_table();
  const std::vector<int32_t>* list = &table.at(0);
  for (int32_t kind : terrain_kinds) {
    auto found = table.find(kind);
    if (found == table.end()) continue;
    list = &found->second;
    break;
  }
  return (*list)[size_t(random.Next(int32_t(list->size())))];
}

Point Spriteset_Battle::battleback_display(std::optional<Point> map_size, Point area) {
  const Point size = map_size.value_or(battle_stage::kMissingMapSize);
  const int32_t wide = size.X - area.X / battle_stage::kTileSize;
  const int32_t high = size.Y - area.Y / battle_stage::kTileSize;
  return {wide < 2 ? 0 : (wide / 2) * battle_stage::kDisplayUnit,
          high < 1 ? 0 : high * battle_stage::kDisplayUnit / 2};
}

Spriteset_Battle::Spriteset_Battle() {
  // The battle area is centred in the virtual screen by the map transform a battle sets up.
  const platform::Matrix& transform = Globals::map_matrix;
  stage_offset_ = Point(int32_t(transform.M[12]), int32_t(transform.M[13]));
  viewports_.fill(Rectangle(0, 0, 544, 416));
  Sprite_BattleCharacter::collapse_sink = [this](std::unique_ptr<Sprite> copy) { Collapse(std::move(copy)); };
  create_battleback();
  create_enemies();
  create_actors();
  create_pictures();
  create_pointers();
  action_queue_ = std::make_unique<Sprite_ActionQueue>();
  shown_ = this;
  Sprite_Base::spriteset_scroll = &Spriteset_Battle::shown_scroll;
  update(nullptr, nullptr);
}

std::optional<Point> Spriteset_Battle::shown_scroll() {
  if (!shown_ || !shown_->battleback_) return std::nullopt;
  return Point(shown_->battleback_->ox, shown_->battleback_->oy);
}

Spriteset_Battle::~Spriteset_Battle() { dispose(); }

void Spriteset_Battle::create_battleback() {
  Game_Battle* battle = Globals::game_battle.get();
  if (!battle) return;
  int32_t map_id = Globals::game_variables ? Globals::game_variables->get_battleback_id() : 0;
  Game_Troop* troop = Globals::game_troop.get();
  if (Game_Troop::get_is_online_battle() && troop && troop->opponent_data) {
    // Every arena battle is fought in front of the opponent's chosen background; a record naming
    // none, or one without texts, gets the default arena.
    map_id = OnlineBattleBack(troop->opponent_data->battleback_id).id;
    if (Globals::game_variables) Globals::game_variables->set_friend_battle();
  } else if (map_id < 1) {
    std::array<int32_t, 3> kinds{-1, -1, -1};
    const Game_Map* field = Globals::game_map.get();
    const Game_Player* player = Globals::game_player.get();
    const RPG::Map* record = field ? field->get_map() : nullptr;
    if (record && player && field->valid(player->x, player->y)) {
      for (int32_t layer = 2, k = 0; layer >= 0; --layer, ++k) {
        const int32_t tile = record->data.get(player->x, player->y, layer);
        if (tile >= battle_stage::kFirstAutoTile)
          kinds[size_t(k)] = (tile - battle_stage::kFirstAutoTile) / battle_stage::kAutoTileKinds;
      }
    }
    map_id = choose_battleback(0, kinds, *Globals::presentation_random);
  }
  // A battle map the content lacks is reported; the battle goes on in front of the fallback map,
  // or of nothing at all.
  for (int32_t id : {map_id, battleback_table().at(0).front()}) {
    try {
      battle->setup(id);
      break;
    } catch (const RPG::ContentError& error) {
      ContentDamage::Report(error);
      battle->map.reset();
    } catch (const std::exception& error) {
      ContentDamage::Report(RPG::ContentError("battle map " + std::to_string(id), error.what()));
      battle->map.reset();
    }
  }
  if (!battle->map) return;
  const Point display =
      battleback_display(Point(battle->map->width, battle->map->height), Globals::getBattleSize());
  battle->set_display_pos(display.X, display.Y);
  battleback_ = std::make_unique<Spriteset_Map>();
}

Sprite_BattleCharacter& Spriteset_Battle::add_sprite(std::vector<std::unique_ptr<Sprite_BattleCharacter>>& list,
                                                     Game_Battler& battler, const std::string& sheet,
                                                     int32_t index, Point at, bool mirrored, int32_t pattern) {
  Game_BattleCharacter graphic(sheet, index);
  graphic.opacity = 255;
  graphic.blend_type = 0;
  graphic.pattern = pattern;
  auto sprite = std::make_unique<Sprite_BattleCharacter>(viewports_[0], graphic, &battler);
  sprite->x = at.X;
  sprite->y = at.Y;
  sprite->z = kBattlerLevel;
  sprite->set_mirror(mirrored);
  sprite->recPosition(0);
  list.push_back(std::move(sprite));
  return *list.back();
}

void Spriteset_Battle::create_enemies() {
  Game_Troop* troop = Globals::game_troop.get();
  if (!troop) return;
  const std::vector<Game_Battler*> members = troop->members();
  // The formation is centred on the stage by the members that are not summons.
  Vector2 sum;
  int32_t counted = 0;
  for (Game_Battler* member : members) {
    const auto* enemy = dynamic_cast<const Game_Enemy*>(member);
    if (!enemy || battle_stage::IsSummon(member)) continue;
    sum = sum + Vector2(float(enemy->x), float(enemy->y));
    ++counted;
  }
  const Vector2 mean = counted > 0 ? sum / float(counted) : Vector2();
  for (Game_Battler* member : members) {
    if (auto* summon = dynamic_cast<Game_Summon*>(member)) {
      AddSummon(summon);
      continue;
    }
    auto* enemy = dynamic_cast<Game_Enemy*>(member);
    if (!enemy) continue;
    const Point at(int32_t(float(enemy->x) - mean.X) + kEnemyCentre.X + stage_offset_.X,
                   int32_t(float(enemy->y) - mean.Y) + kEnemyCentre.Y + stage_offset_.Y);
    const std::string sheet = enemy->battle_character ? enemy->battle_character->character_name : "";
    const int32_t index = enemy->battle_character ? enemy->battle_character->character_index : 0;
    // Another player's heroes wear their class costumes: their rows of the sheet are drawn first.
    if (const auto* hero = dynamic_cast<const Game_SuperEnemy*>(enemy);
        hero && sheet == GraphicsManagement::kNetBattleSheet && Globals::graphics && Globals::sprite_batch)
      Globals::graphics->CopyNetBattleClassGraphics(*Globals::sprite_batch, hero->costume_id,
                                                    index - Game_Troop::kFirstFoeRow);
    add_sprite(enemy_sprites_, *enemy, sheet, index, at, false, 1);
  }
}

std::vector<Point> Spriteset_Battle::party_places(const std::vector<int32_t>& formation_offsets,
                                                 const std::array<int32_t, 10>& start_offsets, Point stage_offset) {
  const int32_t count = int32_t(formation_offsets.size());
  const bool large = count > battle_stage::kRowLength;
  const int32_t base_x = large ? battle_stage::kLargePartyX : battle_stage::kSmallPartyX;
  const int32_t divisor = large ? battle_stage::kRowLength : 1;
  std::vector<Point> places;
  int32_t x0 = 0, y0 = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t row = i / battle_stage::kRowLength;
    if (i % battle_stage::kRowLength == 0) {
      // A row short of four stands lower, so that it is centred on the same line.
      const int32_t left = count - battle_stage::kRowLength * row;
      x0 = base_x - battle_stage::kRowStep * row;
      y0 = battle_stage::kFirstRowY +
           (left < battle_stage::kRowLength ? (battle_stage::kRowLength - left) * battle_stage::kShortRowStep : 0);
      if (large && row == 0) y0 -= battle_stage::kLargePartyShift;
      if (large && row == 1) y0 += battle_stage::kLargePartyShift;
    }
    const int32_t start = size_t(i) < start_offsets.size() ? start_offsets[size_t(i)] : 0;
    places.emplace_back(x0 + stage_offset.X + battle_stage::kFormationStep * formation_offsets[size_t(i)] +
                            start / divisor + battle_stage::kActorShift,
                        y0 + stage_offset.Y);
    x0 -= battle_stage::kMemberStepX;
    y0 += battle_stage::kMemberStepY;
  }
  return places;
}

void Spriteset_Battle::create_actors() {
  Game_Party* party = Globals::game_party.get();
  if (!party) return;
  const std::vector<Game_Actor*> actors = party->get_actor_members();
  std::vector<int32_t> formation;
  for (const Game_Actor* actor : actors) formation.push_back(actor ? actor->formation_offset : 0);
  if (!start_offsets_) {
    start_offsets_.emplace();
    for (int32_t& offset : *start_offsets_)
      offset = Globals::presentation_random->Next(battle_stage::kStartOffsetLow, battle_stage::kStartOffsetHigh);
  }
  const std::vector<Point> places = party_places(formation, *start_offsets_, stage_offset_);
  for (size_t i = 0; i < actors.size(); ++i) {
    if (!actors[i]) continue;
    add_sprite(actor_sprites_, *actors[i], actors[i]->character_name, actors[i]->character_index, places[i], true,
               1);
    leftmost_actor_x_ = std::min(leftmost_actor_x_, places[i].X);
  }
  for (Game_Battler* member : party->members())
    if (auto* summon = dynamic_cast<Game_Summon*>(member)) AddSummon(summon);
}

std::map<Game_Summon*, Point>& Spriteset_Battle::summon_table(const Game_Summon& summon) {
  const bool enemy_side = summon.get_side() == Game_Unit::kTroopSide;
  const bool owned = summon.summoner != nullptr;
  if (owned) return summon_places_[enemy_side ? 2 : 1];
  return summon_places_[enemy_side ? 3 : 0];
}

void Spriteset_Battle::AddSummon(Game_Summon* summon) {
  if (!summon) return;
  // A summon that leaves the battle keeps its sprite on the stage, so the stage keeps it too.
  if (const Game_Unit* unit = summon->get_unit()) {
    for (const auto& member : unit->summons)
      if (member.get() == summon) kept_summons_.push_back(member);
  }
  const std::string sheet = summon->enemy ? summon->enemy->battler_name : "";
  const bool fixed = std::any_of(Game_Troop::kSingleGraphicPrefixes.begin(), Game_Troop::kSingleGraphicPrefixes.end(),
                                 [&](const char* prefix) { return sheet.starts_with(prefix); });
  const int32_t index = fixed ? 0 : Globals::presentation_random->Next(4);
  auto& table = summon_table(*summon);
  Point at;
  if (auto known = table.find(summon); known != table.end()) {
    at = known->second;
  } else {
    const bool enemy_side = summon->get_side() == Game_Unit::kTroopSide;
    Vector2 sum;
    int32_t counted = 0;
    for (const auto& sprite : enemy_side ? enemy_sprites_ : actor_sprites_) {
      if (battle_stage::IsSummon(sprite->get_battler())) continue;
      sum = sum + Vector2(float(sprite->x), float(sprite->y));
      ++counted;
    }
    at = determineSummonStartingPos(*summon, table, counted > 0 ? sum / float(counted) : Vector2());
    table[summon] = at;
  }
  Sprite_BattleCharacter& sprite =
      add_sprite(actor_sprites_, *summon, sheet, index, at, summon->get_side() != Game_Unit::kTroopSide, 1);
  sprite.set_opacity(255);
}

Point Spriteset_Battle::determineSummonStartingPos(Game_Summon& summon, std::map<Game_Summon*, Point>& table,
                                                   Vector2 centre) {
  Random& random = *Globals::presentation_random;
  const bool owned = summon.summoner != nullptr;
  const bool enemy_side = summon.get_side() == Game_Unit::kTroopSide;
  const int32_t spread = random.Next(battle_stage::kDistanceSpread);
  const int32_t distance = spread + (owned ? battle_stage::kOwnedDistance : battle_stage::kFreeDistance);
  const int32_t direction = enemy_side ? (owned ? -1 : 1) : (owned ? 1 : -1);
  const int32_t x = int32_t(centre.X) + distance * direction;
  const int32_t y0 = int32_t(centre.Y);
  int32_t g = 0;
  bool down = table.size() % 2 == 0;
  for (int32_t tries = 0; tries < battle_stage::kSummonSearchLimit; ++tries) {
    const bool taken = std::any_of(table.begin(), table.end(), [&](const auto& entry) {
      return std::abs(entry.second.Y - (y0 + g)) < battle_stage::kSummonBand;
    });
    if (!taken) break;
    const int32_t step = random.Next(2) + battle_stage::kSearchStep;
    g += down ? step : -step;
    if (down && g > battle_stage::kSearchTurn) {
      down = false;
      g = -battle_stage::kSearchStep;
    } else if (!down && g < -battle_stage::kSearchTurn) {
      down = true;
      g = battle_stage::kSearchStep;
    }
  }
  return {x, y0 + g};
}

void Spriteset_Battle::RemoveSummon(Game_Summon* summon) {
  for (auto& table : summon_places_) table.erase(summon);
}

void Spriteset_Battle::create_pictures() {
  Game_Battle* battle = Globals::game_battle.get();
  for (int32_t i = 0; i < kPictureCount; ++i) {
    Game_Picture* picture = nullptr;
    if (battle && battle->screen && size_t(i) < battle->screen->pictures.size())
      picture = battle->screen->pictures[size_t(i)].get();
    auto sprite = std::make_unique<Sprite_Picture>(viewports_[1], picture);
    sprite->update();
    pictures_.push_back(std::move(sprite));
  }
}

void Spriteset_Battle::create_pointers() {
  // The player's choice of pointer; the default one before any options are read.
  const std::string cursor =
      Globals::game_options ? Globals::game_options->cursor_name() : Game_Options().cursor_name();
  pointer_bitmap_ = RPG::Cache::System(cursor);
  for (int32_t i = 0; i < kPointerCount; ++i) {
    auto pointer = std::make_unique<Sprite>(viewports_[0]);
    pointer->bitmap = pointer_bitmap_;
    pointer->src_rect = Rectangle(0, 0, kPointerSide, kPointerSide);
    pointer->x = kOffScreen;
    pointer->z = kPointerLevel;
    pointer->color = {0, 0, 0, 0};
    pointers_.push_back(std::move(pointer));
  }
}

// ---- Every frame ----

void Spriteset_Battle::update(Game_Battler* active, const std::vector<Game_Battler*>* targets) {
  pose_timer_ = std::fmod(pose_timer_ + kPoseStep, 4.0f);
  const int32_t step = int32_t(pose_timer_);
  pose_column_ = step - 2 * (step / 3);
  Sprite_BattleCharacter::pose_column = pose_column_;
  if (active) {
    active_battler_ = active;
    active_sprite_ = active->sprite;
  }
  if (battleback_) battleback_->update();
  for (auto* list : {&enemy_sprites_, &actor_sprites_}) {
    for (const auto& sprite : *list) {
      sprite->set_opacity(255);
      sprite->update();
    }
  }
  for (size_t i = 0; i < collapsing_.size();) {
    collapsing_[i].value -= kCollapseStep;
    if (collapsing_[i].value < 0) {
      collapsing_[i].copy->dispose();
      collapsing_.erase(collapsing_.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  std::vector<Game_Battler*> shown;
  if (targets && !targets->empty())
    shown = *targets;
  else if (active)
    shown.push_back(active);
  for (int32_t i = 0; i < kPointerCount; ++i)
    update_pointer(i, size_t(i) < shown.size() ? shown[size_t(i)] : nullptr);
  for (const auto& picture : pictures_) picture->update();
  if (battle_clock) action_queue_->Update(battle_clock());
  if (Globals::game_party) UpdateResourceChangeMessage(*Globals::game_party);
  if (Globals::game_troop) UpdateResourceChangeMessage(*Globals::game_troop);
  for (const auto& message : messages_) message->Update(1.0f / 60);
  std::erase_if(messages_, [](const auto& message) { return message->elapsed > message->lifetime; });
}

void Spriteset_Battle::update_pointer(int32_t i, Game_Battler* target) {
  Sprite& pointer = *pointers_[size_t(i)];
  Point& goal = pointer_goals_[size_t(i)];
  Sprite_BattleCharacter* sprite = target ? target->sprite : nullptr;
  if (sprite) {
    // Where the figure stands, not where its hop or step has it for the moment: a pointer that
    // followed the acting hero's hop glided up and down beside him and, smaller in the gap the
    // hop left, ended beside the fallen hero lying over his head.
    const Point place = battle_stage::RestingPlace(*sprite);
    pointer.set_mirror(target->get_side() == Game_Unit::kTroopSide);
    const Point offset = sprite->get_pointer_offset();
    const int32_t half_w = pointer.get_width() / 2, half_h = pointer.get_height() / 2;
    Point over;
    if (offset == Point(0, 0)) {
      const int32_t sign = pointer.get_mirror() ? 1 : -1;
      over = Point(place.X - half_w + (sprite->get_width() / 2 + 4 * ((i + 1) % 3)) * sign,
                   place.Y - half_h - sprite->get_height() - 8);
    } else {
      over = Point(place.X - half_w + offset.X, place.Y - half_h + offset.Y);
    }
    // Heroes stand in a column, each half hidden behind the one in front: a pointer over a hero's
    // head would land on the hero behind. It points at him from the side facing the foes instead;
    // so it does at a foe whose head has another foe over it (another player's heroes).
    const bool party = target->get_side() == Game_Unit::kPartySide;
    const bool beside =
        party || !clear_of(enemy_sprites_, *sprite,
                           Rectangle(over.X + battle_stage::kBesideTip, over.Y + battle_stage::kBesideRim,
                                     kPointerSide - 2 * battle_stage::kBesideTip,
                                     kPointerSide - 2 * battle_stage::kBesideRim));
    pointer.set_angle(beside ? (party ? battle_stage::kBesideAngle : -battle_stage::kBesideAngle) : 0);
    const BesidePlace at = beside ? beside_goal(*sprite, place, party) : BesidePlace{over, 100};
    pointer.set_zoom_x(float(at.percent));
    pointer.set_zoom_y(float(at.percent));
    goal = at.at;
    const double pulse = std::cos((pose_timer_ - 1.5) / 1.5 * 6.28) * 55 + 200;
    sprite->set_opacity(uint8_t(std::clamp(int32_t(pulse), 0, 255)));
  } else {
    goal = Point(kOffScreen, goal.Y);
    pointer.x = kOffScreen;
  }
  const bool tall = pointer.bitmap && pointer.bitmap->Height() > 96;
  pointer.src_rect.Y = kPointerSide * (tall ? int32_t(pose_timer_) : pose_column_);
  const float previous = pointer.color[3];
  float alpha = previous * 255;
  if (pointer_shown) {
    alpha = std::min(255.0f, alpha + float(battle_stage::kPointerFade));
  } else {
    alpha = std::max(0.0f, alpha - float(battle_stage::kPointerFade));
    pointer.x = kOffScreen;
  }
  pointer.color = {previous, previous, previous, alpha / 255};
  if (pointer.x < 0) {
    pointer.x = goal.X;
    pointer.y = goal.Y;
    return;
  }
  const int32_t dx = goal.X - pointer.x, dy = goal.Y - pointer.y;
  const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
  if (distance <= battle_stage::kPointerRest) return;
  const double travel = std::min(distance, double(battle_stage::kPointerGlide));
  pointer.x += int32_t(dx * travel / distance);
  pointer.y += int32_t(dy * travel / distance);
}

namespace battle_stage {

// Where a figure stands on the stage: its home while a clip moves it (the hop of its turn, a step
// towards its target), else where it is.
Point RestingPlace(const Sprite_BattleCharacter& s) {
  if (!s.get_animating()) return Point(s.x, s.y);
  const platform::Vector3 home = s.get_saved_position(0);
  return Point(int32_t(home.X), int32_t(home.Y));
}

// A figure standing at `at` fills about the middle half of its cell's width and the cell's height
// over its feet.
Rectangle FigureBody(const Sprite_BattleCharacter& s, Point at) {
  const int32_t half = s.get_width() / 4 + kFigureMargin;
  return Rectangle(at.X - half, at.Y - s.get_height() + kFigureTop, 2 * half, s.get_height() - kFigureTop);
}

}  // namespace battle_stage

bool Spriteset_Battle::clear_of(const std::vector<std::unique_ptr<Sprite_BattleCharacter>>& figures,
                                const Sprite_BattleCharacter& figure, const Rectangle& box, int32_t room) {
  const Rectangle kept(box.X - room, box.Y - room, box.Width + 2 * room, box.Height + 2 * room);
  for (const auto& other : figures) {
    if (other.get() == &figure || !other->visible || !other->bitmap) continue;
    if (kept.Intersects(battle_stage::FigureBody(*other, battle_stage::RestingPlace(*other)))) return false;
  }
  return true;
}

Spriteset_Battle::BesidePlace Spriteset_Battle::beside_goal(const Sprite_BattleCharacter& figure, Point stands,
                                                            bool from_right) const {
  using namespace battle_stage;
  const auto& figures = from_right ? actor_sprites_ : enemy_sprites_;
  const Rectangle own = FigureBody(figure, stands);
  // The turned arrow's box in a picture `side` wide: its tip in the middle of the edge facing
  // the figure.
  const auto arrow_at = [](int32_t left, int32_t middle, int32_t side) {
    const int32_t tip = kBesideTip * side / kPointerSide, rim = kBesideRim * side / kPointerSide;
    return Rectangle(left + tip, middle - side / 2 + rim, side - 2 * tip, side - 2 * rim);
  };
  // The turned picture is drawn from the sprite's place: turned clockwise its box's top-left
  // corner lies half the unscaled side to the left of and below that place, less the scaled side;
  // turned the other way, half the side to the left and the scaled side less half above.
  const auto place = [from_right](int32_t left, int32_t middle, int32_t percent) {
    const int32_t side = kPointerSide * percent / 100, top = middle - side / 2;
    return from_right ? BesidePlace{Point(left + side - kPointerSide / 2, top - kPointerSide / 2), percent}
                      : BesidePlace{Point(left + kPointerSide / 2, top + side - kPointerSide / 2), percent};
  };
  // The picture's left edge with its tip this near the figure.
  const auto start_for = [&](int32_t side) {
    const int32_t tip = kBesideTip * side / kPointerSide;
    return from_right ? own.Right() + kBesideGap - tip : own.X - kBesideGap + tip - side;
  };
  const int32_t chest = own.Y + own.Height / 2;
  // At the chest, else a little higher or lower on the body; smaller where the figures behind and
  // in front leave only a narrow gap beside it. First where it keeps farther from every other
  // figure than its tip from its own (a wide robe or cloak reaches past the body's estimate), so it
  // reads as pointing at this one; failing that, merely clear of them.
  for (const int32_t room : {kBesideRoom, 0})
    for (const int32_t percent : kBesidePercents) {
      const int32_t side = kPointerSide * percent / 100;
      const int32_t start = start_for(side);
      for (int32_t step = 0; step <= own.Height / 2 - kBesideReach; step += 2)
        for (const int32_t middle : {chest - step, chest + step})
          if (clear_of(figures, figure, arrow_at(start, middle, side), room)) return place(start, middle, percent);
    }
  // No gap beside it: out past the figures in the way, at the smallest size.
  const int32_t percent = kBesidePercents.back();
  const int32_t side = kPointerSide * percent / 100;
  int32_t start = start_for(side);
  for (int32_t tries = 0; tries < kBesideTries && !clear_of(figures, figure, arrow_at(start, chest, side)); ++tries)
    start += from_right ? kBesideStep : -kBesideStep;
  return place(start, chest, percent);
}

void Spriteset_Battle::UpdateResourceChangeMessage(Game_Unit& unit) {
  if (unit.resource_changes.empty()) return;
  const Game_Unit::ResourceChange change = unit.resource_changes.back();
  unit.resource_changes.pop_back();
  Vector2 sum;
  int32_t counted = 0;
  for (Sprite_BattleCharacter* sprite : unit.sprite_members()) {
    sum = sum + Vector2(float(sprite->x), float(sprite->y));
    ++counted;
  }
  const Vector2 at = counted > 0 ? sum / float(counted) : Vector2();
  for (const auto& message : messages_)
    if (message->behaviour == 2 && message->position.X == at.X) message->position.Y -= battle_stage::kResourceRise;
  const std::string text = Ext_Generic::Format(Vocab::damage_popup_1, {std::to_string(change[1])});
  auto message = std::make_shared<GameplayMessage>(text, battle_stage::kResourceLife, at, 1, 2);
  const int32_t kind = change[0];
  message->icon = kind + battle_stage::kResourceIconBase;
  if (kind >= 0 && size_t(kind) < Game_Party::resource_colors1.size())
    message->color = Window_Base::text_color(Game_Party::resource_colors1[size_t(kind)]);
  messages_.push_back(std::move(message));
}

void Spriteset_Battle::pre_draw() {
  if (battleback_ && battleback_->tilemap) battleback_->pre_draw();
}

void Spriteset_Battle::Draw() {
  const int32_t shake = Globals::game_battle && Globals::game_battle->screen
                            ? int32_t(Globals::game_battle->screen->shake)
                            : 0;
  if (battleback_) {
    if (battleback_->get_has_parallax()) battleback_->DrawParallax(false);
    Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::FrontToBack);
    battleback_->DrawNoLight();
    Globals::sprite_batch->End();
  }
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
  for (const auto& sprite : enemy_sprites_) sprite->Draw(shake);
  for (const auto& sprite : actor_sprites_) sprite->Draw(shake);
  Particle_Engine::Draw(shake);
  for (const auto& entry : collapsing_) {
    entry.copy->set_opacity(uint8_t(std::clamp(entry.value / kCollapseStart * 255.0f, 0.0f, 255.0f)));
    entry.copy->Draw(shake);
  }
  for (const auto& picture : pictures_) picture->Draw(0);
  Globals::sprite_batch->End();
  if (battleback_ && battleback_->tilemap) {
    Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::FrontToBack);
    battleback_->tilemap->DrawLight();
    Globals::sprite_batch->End();
  }
  Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
  for (const auto& pointer : pointers_) pointer->Draw(0);
  action_queue_->Draw();
  Globals::sprite_batch->End();
}

void Spriteset_Battle::DrawMessages() {
  for (const auto& message : messages_) message->Draw();
}

void Spriteset_Battle::dispose() {
  for (auto& table : summon_places_) table.clear();
  if (Sprite_BattleCharacter::collapse_sink) Sprite_BattleCharacter::collapse_sink = nullptr;
  for (auto* list : {&enemy_sprites_, &actor_sprites_}) {
    for (const auto& sprite : *list) sprite->dispose();
    list->clear();
  }
  for (const auto& picture : pictures_) picture->dispose();
  pictures_.clear();
  for (auto& entry : collapsing_) entry.copy->dispose();
  collapsing_.clear();
  kept_summons_.clear();
  battleback_.reset();
  if (shown_ != this) return;
  shown_ = nullptr;
  if (Sprite_Base::spriteset_scroll == &Spriteset_Battle::shown_scroll) Sprite_Base::spriteset_scroll = nullptr;
}

bool Spriteset_Battle::get_animation() const {
  for (const auto* list : {&enemy_sprites_, &actor_sprites_})
    for (const auto& sprite : *list)
      if (sprite->get_isAnimation()) return true;
  return false;
}

void Spriteset_Battle::wait(int32_t frames) {
  if (wait_sink) wait_sink(frames);
}

void Spriteset_Battle::Collapse(std::unique_ptr<Sprite> copy) {
  if (copy) collapsing_.push_back({std::move(copy), kCollapseStart});
}
