#pragma once
// The battle stage: the battle map behind the fight, a sprite for every enemy, party member and
// summon, the eight target pointers, the floating damage and resource texts, the fading copies of
// fallen foes, the battle screen's twenty pictures and the turn-order bar. The battle scene builds
// it, updates it every frame with the active battler and the current targets, draws it, asks it
// whether actions are still being staged, and has it stage actions, show their results and place
// summons.
//
// Whatever the stage draws at random (the battleback, the party's start offsets, summon graphics
// and places, shouts) comes from the presentation generator, so showing a battle can never change
// its outcome or its replay.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace platform {
class Texture2D;
}

class Game_Battler;
class Game_Summon;
class Game_Unit;
class GameplayMessage;
class Random;
class Sprite;
class Sprite_ActionQueue;
class Sprite_BattleCharacter;
class Sprite_Picture;
class Spriteset_Map;

namespace RPG {
class Skill;
class UsableItem;
}  // namespace RPG

class Spriteset_Battle {
 public:
  static constexpr int32_t kPointerCount = 8;
  static constexpr int32_t kPictureCount = 20;
  static constexpr int32_t kBattlerLevel = 103;
  static constexpr int32_t kPointerLevel = 162;
  static constexpr int32_t kPointerSide = 32;
  // Off the screen: where pointers without a target wait.
  static constexpr int32_t kOffScreen = -1000;
  // The middle of the enemy formation, before the stage offset.
  static constexpr platform::Point kEnemyCentre{444, 208};
  // The value a fallen foe's copy starts fading from, and what it loses each update.
  static constexpr float kCollapseStart = 1.3f;
  static constexpr float kCollapseStep = 0.016f;
  // The shared pose advances this much an update, through 4 poses.
  static constexpr float kPoseStep = 0.05f;
  // A battle map id by terrain kind (auto-tile id - 2048, divided by 48); kind 0 is the fallback.
  static const std::map<int32_t, std::vector<int32_t>>& battleback_table();

  // Builds the whole stage for the battle that is set up: battleback, enemies, party, summons,
  // pictures, pointers and the turn-order bar.
  Spriteset_Battle();
  ~Spriteset_Battle();
  Spriteset_Battle(const Spriteset_Battle&) = delete;
  Spriteset_Battle& operator=(const Spriteset_Battle&) = delete;

  // --- Choices that do not need a stage ---
  // The battle map to fight on: game variable 2 when set, else one the terrain under the player
  // offers (layers 2, 1, 0), drawn with `random`.
  static int32_t choose_battleback(int32_t variable, const std::array<int32_t, 3>& terrain_kinds, Random& random);
  // Where a battle map of `map_size` tiles (none: 17 x 13) is viewed from, in 1/256 tile, for a
  // battle area of `area` pixels.
  static platform::Point battleback_display(std::optional<platform::Point> map_size, platform::Point area);
  // Where the party's actors stand, from their formation offsets and start offsets: rows of four
  // from the left edge, each member a little further back and lower.
  static std::vector<platform::Point> party_places(const std::vector<int32_t>& formation_offsets,
                                                   const std::array<int32_t, 10>& start_offsets,
                                                   platform::Point stage_offset);

  // --- Every frame ---
  // `targets` null or empty: the pointers show the active battler alone.
  void update(Game_Battler* active, const std::vector<Game_Battler*>* targets);
  // Before the frame is drawn: the battle map's tiles.
  void pre_draw();
  void Draw();
  // The stage's floating texts; the scene calls it after its windows.
  void DrawMessages();
  void dispose();
  // True while any battler sprite stages an action or plays an animation.
  bool get_animation() const;

  // --- Actions ---
  // Plays `clip` on the user's sprite against the targets' sprites (none: the previous targets).
  void battler_do_animation(Game_Battler* user, const std::vector<Game_Battler*>& targets, const std::string& clip,
                            int32_t animation_id = 0, int32_t picture_number = -1, int32_t picture_x = 0,
                            int32_t picture_y = 0);
  // The same without the clip's blows and evasions.
  void battler_do_animation_nodamage(Game_Battler* user, const std::vector<Game_Battler*>& targets,
                                     const std::string& clip, int32_t animation_id = 0, int32_t picture_number = -1,
                                     int32_t picture_x = 0, int32_t picture_y = 0);
  // The result of an action on a target: log lines for a critical hit or an evasion, hp and mp
  // numbers, sounds and a shake.
  void display_action_effects(Game_Battler* target, const RPG::UsableItem* item);
  // The shout and the battle-log line of a skill (null: an attack).
  void display_targeting_message(Game_Battler* user, const RPG::Skill* skill);
  void AddSummon(Game_Summon* summon);
  void RemoveSummon(Game_Summon* summon);
  void wait(int32_t frames);
  // Takes the fading copy of a fallen battler.
  void Collapse(std::unique_ptr<Sprite> copy);
  // A floating text the stage updates and draws with its own.
  void add_message(std::shared_ptr<GameplayMessage> message) { messages_.push_back(std::move(message)); }
  // The battle map's scroll in pixels while a stage is up (animations keep to it), else none.
  static std::optional<platform::Point> shown_scroll();

  // --- Links to the battle scene ---
  // Sets the scene's wait count.
  std::function<void(int32_t)> wait_sink;
  // The scene's battle clock for the turn-order bar; empty while no battle scene runs it.
  std::function<float()> battle_clock;
  // The active battler last given, for the shout and log line of display_targeting_message(skill).
  Game_Battler* get_active() const { return active_battler_; }
  // Set by the scene while the target pointers are to be seen.
  bool pointer_shown = false;

  // --- State ---
  static platform::Point get_stage_offset() { return stage_offset_; }
  int32_t get_pose_column() const { return pose_column_; }
  float get_pose_timer() const { return pose_timer_; }
  const std::vector<std::unique_ptr<Sprite_BattleCharacter>>& get_enemy_sprites() const { return enemy_sprites_; }
  const std::vector<std::unique_ptr<Sprite_BattleCharacter>>& get_actor_sprites() const { return actor_sprites_; }
  const std::vector<std::unique_ptr<Sprite>>& get_pointers() const { return pointers_; }
  const std::vector<std::shared_ptr<GameplayMessage>>& get_messages() const { return messages_; }
  size_t get_collapsing_count() const { return collapsing_.size(); }
  int32_t get_leftmost_actor_x() const { return leftmost_actor_x_; }
  Spriteset_Map* get_battleback() const { return battleback_.get(); }
  // The turn-order bar: the scene gives it the preview of the coming turns.
  Sprite_ActionQueue& get_action_queue() const { return *action_queue_; }

 private:
  struct Collapsing {
    std::unique_ptr<Sprite> copy;
    float value = kCollapseStart;
  };

  void create_battleback();
  void create_enemies();
  void create_actors();
  void create_pictures();
  void create_pointers();
  platform::Point determineSummonStartingPos(Game_Summon& summon, std::map<Game_Summon*, platform::Point>& table,
                                             platform::Vector2 centre);
  std::map<Game_Summon*, platform::Point>& summon_table(const Game_Summon& summon);
  void update_pointer(int32_t i, Game_Battler* target);
  // Where a pointer turned to point at a figure from its foes' side (the right for a hero) stands:
  // beside it at its chest, clear of its side's other figures, smaller where they leave only a
  // narrow gap. The sprite's x and y (which the turn offsets) and its size in percent. `stands` is
  // where the figure stands.
  struct BesidePlace {
    platform::Point at;
    int32_t percent = 100;
  };
  BesidePlace beside_goal(const Sprite_BattleCharacter& figure, platform::Point stands, bool from_right) const;
  // Whether the box keeps clear of every other figure's body, and `room` pixels away from it.
  static bool clear_of(const std::vector<std::unique_ptr<Sprite_BattleCharacter>>& figures,
                       const Sprite_BattleCharacter& figure, const platform::Rectangle& box, int32_t room = 0);
  void UpdateResourceChangeMessage(Game_Unit& unit);
  void add_popup(Game_Battler* target, const std::string& text, platform::Vector2 offset, int32_t size,
                 int32_t behaviour);
  void stage(Game_Battler* user, const std::vector<Game_Battler*>& targets, const std::string& clip,
             int32_t animation_id, int32_t picture_number, int32_t picture_x, int32_t picture_y, bool damage);
  Sprite_BattleCharacter& add_sprite(std::vector<std::unique_ptr<Sprite_BattleCharacter>>& list,
                                     Game_Battler& battler, const std::string& sheet, int32_t index,
                                     platform::Point at, bool mirrored, int32_t pattern);

  static platform::Point stage_offset_;
  // The stage that is up; animations follow its battle map's scroll.
  static Spriteset_Battle* shown_;

  std::unique_ptr<Spriteset_Map> battleback_;
  std::vector<std::unique_ptr<Sprite_BattleCharacter>> enemy_sprites_;
  std::vector<std::unique_ptr<Sprite_BattleCharacter>> actor_sprites_;
  std::optional<std::array<int32_t, 10>> start_offsets_;
  std::vector<std::unique_ptr<Sprite_Picture>> pictures_;
  std::vector<std::unique_ptr<Sprite>> pointers_;
  std::array<platform::Point, kPointerCount> pointer_goals_{};
  std::shared_ptr<platform::Texture2D> pointer_bitmap_;
  Game_Battler* active_battler_ = nullptr;
  Sprite_BattleCharacter* active_sprite_ = nullptr;
  std::vector<Collapsing> collapsing_;
  std::vector<std::shared_ptr<GameplayMessage>> messages_;
  // Places of summons: 0 party side without an owner, 1 party side with one, 2 enemy side with
  // one, 3 enemy side without.
  std::array<std::map<Game_Summon*, platform::Point>, 4> summon_places_;
  // The summons that have a sprite here, kept while their sprite is.
  std::vector<std::shared_ptr<Game_Battler>> kept_summons_;
  std::array<platform::Rectangle, 3> viewports_;
  std::unique_ptr<Sprite_ActionQueue> action_queue_;
  int32_t leftmost_actor_x_ = INT32_MAX;
  float pose_timer_ = 0;
  int32_t pose_column_ = 0;
};
