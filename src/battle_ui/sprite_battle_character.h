#pragma once
// A battler on the battle stage. It draws the battler from its character sheet (the cell of the
// shared pose, a dead actor lying on its side, the shadow, an after-image trail, the fading copy of
// a fallen foe) and it stages the battler's actions: an action clip is a list of timed events that
// move the battler and bring it back, make it jump, swing or throw a weapon icon, play database
// animations, show pictures, shake the screen and, at fixed moments, call back into the battle so
// that the damage is dealt and the target starts to evade. Everything counts in updates at 60 a
// second; clips give their times in seconds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/animation_event.h"
#include "platform/math_types.h"
#include "render/sprite_base.h"

class Game_Battler;
class Game_BattleCharacter;
class GameplayMessage;
class Moving_Sprite;

namespace RPG {
class AnimatiOne;
class Animation;
}  // namespace RPG

class Sprite_BattleCharacter : public Sprite_Base {
 public:
  using BattlerCallback = std::function<void(Game_Battler*)>;
  // The stage that takes the fading copy of a fallen battler; empty while no battle stage is up.
  using CollapseSink = std::function<void(std::unique_ptr<Sprite>)>;

  // Seconds between a DealDamage event and the StartEvade that goes before it.
  static constexpr float kEvadeLead = 0.25f;
  // Positions and angles the after-image trail remembers, newest first.
  static constexpr int32_t kTrailLength = 8;
  static constexpr std::array<uint8_t, kTrailLength> kTrailGreys{200, 175, 150, 125, 100, 75, 50, 25};
  // Frames between the starts of a target-anchored animation on one target and on the next.
  static constexpr int32_t kTargetStagger = 30;
  // Icon cells of the system icon sheet: 16 a row, 24 pixels square; icons from 1024 on sit in a
  // second block to the right.
  static constexpr int32_t kIconSide = 24;
  static constexpr int32_t kIconsPerRow = 16;
  static constexpr int32_t kSecondIconBlock = 1024;
  // Names of the pictures the Picture events show: the prefix, then the number.
  static constexpr const char* kPicturePrefix = "battle_picture_";
  static constexpr const char* kEvadeEventName = "start_evade";

  // Sheet-name markers, checked in this order: the first that matches gives the cell size.
  static constexpr const char* kLargeSuffix = "_large";       // 64 x 64 cells
  static constexpr const char* kSmallPrefix = "$";            // one 32 x 32 character; index 1
  static constexpr const char* kTileSuffix = "_small";        // 32 x 32 cells
  static constexpr const char* kTallSuffix = "_tall";         // 32 x 48 cells
  static constexpr const char* kThreeFrameMarker = "_strip";  // three cells across the whole sheet
  // Sheets of eight characters, one a row, each with three poses and a fallen cell.
  static constexpr std::array<const char*, 4> kEightRowSheets{"party_classes", "party_costumes", "hero_battler",
                                                               "summon_battlers"};

  // Shows `battler` with `graphic` and links the two: the battler's sprite is this sprite.
  Sprite_BattleCharacter(const platform::Rectangle& viewport, const Game_BattleCharacter& graphic,
                         Game_Battler* battler);
  ~Sprite_BattleCharacter() override;

  // --- Graphics ---
  // The registry key of a sheet name: its decorations dropped, in lower case.
  static std::string graphics_key(const std::string& sheet_name);
  // The shared pose column of every battler sprite (0, 1, 2, 1); the stage advances it.
  static int32_t pose_column;
  // Set by the battle stage while it is up.
  static CollapseSink collapse_sink;

  void update_bitmap();
  void update_src_rect();
  // The cell of this update: the shared pose, or the lying cell of a dead actor.
  void update_src();
  void update_basic();
  void Draw(int32_t ox) override;
  void update() override;
  void dispose() override;
  bool get_isAnimation() const override;
  // The battler's current cell, three cells wide, drawn into a new picture of its own.
  std::unique_ptr<Sprite> collapse_sprite();
  // Hands the collapse copy to the battle stage, if one is up.
  void Collapse();
  // The face rectangle of the current cell.
  void DrawFaceAt(platform::Vector2 position, float rotation, bool flip, platform::Color colour, float scale,
                  float depth);

  // --- Choreography ---
  // Plays `clip` against `targets` (none: the previous targets), with the action's animation.
  void start_animation(const RPG::AnimatiOne& clip, const std::vector<Sprite_BattleCharacter*>& targets,
                       int32_t animation_id);
  // Ignored while a clip plays.
  void start_animation(const RPG::AnimatiOne& clip, const std::vector<Sprite_BattleCharacter*>& targets);
  // Queues a database animation to start on this sprite after `delay` updates.
  void start_animation(const RPG::Animation* animation, bool mirror, int32_t delay);
  // Forgets the database animations still waiting to start.
  void clear_delayed_starts();
  size_t get_delayed_count() const { return delayed_starts_.size(); }
  using Sprite_Base::start_animation;
  void recPosition(int32_t slot);

  // --- Accessors ---
  Game_Battler* get_battler() const { return battler_; }
  const Game_BattleCharacter& get_graphic() const { return *graphic_; }
  bool get_animating() const { return animating_; }
  int32_t get_frame_count() const { return frame_count_; }
  float get_total_end() const { return total_end_; }
  const std::vector<RPG::AnimationEvent>& get_events() const { return events_; }
  const std::vector<std::unique_ptr<Moving_Sprite>>& get_carried() const { return carried_; }
  const std::vector<Sprite_BattleCharacter*>& get_targets() const { return targets_; }
  bool get_jumping() const { return jumping_; }
  bool get_trail_on() const { return trail_on_; }
  const std::vector<platform::Vector2>& get_trail_positions() const { return trail_positions_; }
  platform::Point get_cell_size() const { return {cell_width_, cell_height_}; }
  bool get_small_sheet() const { return small_sheet_; }
  platform::Rectangle get_face_rect() const { return face_rect_; }
  platform::Vector2 get_shadow_scale() const { return shadow_scale_; }
  platform::Point get_pointer_offset() const { return pointer_offset_; }
  platform::Vector2 get_shadow_point() const { return shadow_point_; }
  platform::Vector3 get_saved_position(int32_t slot) const { return saved_positions_[slot]; }
  // Picture events use the number; the number and the base come from the stage.
  void set_picture(int32_t number, platform::Point base) {
    picture_number_ = number;
    picture_base_ = base;
  }
  void set_animation_id(int32_t id) { action_animation_id_ = id; }

  // Called with the battler by every DealDamage event, in order.
  std::vector<BattlerCallback> deal_damage_callbacks;
  // Called with the battler by every StartEvade event; may be empty.
  BattlerCallback start_evade_callback;
  // Texts that follow the battler; other parts of the battle add them.
  std::vector<std::shared_ptr<GameplayMessage>> messages;
  // Set when the sheet is one picture without cells.
  bool whole_image = false;
  // Set while the battler's skill strikes one foe twice, and while it strikes foes at random.
  bool targets_twice = false;
  bool random_targets = false;

 private:
  enum RunState : int32_t { kPending = 0, kRunning = 1, kEnded = 2 };

  // Choreography steps.
  void append_event(RPG::AnimationEvent event);
  void prepare_event(size_t i);
  void fix_animation_length(RPG::AnimationEvent& event) const;
  void inherit_weapon_values(size_t i);
  void expand_explosion(const RPG::AnimationEvent& wave);
  void follow_events();
  void start_event(size_t i);
  void end_event(size_t i);
  void end_animation();
  void update_delayed_starts();
  void update_shadow_point();
  void update_carried();

  // What the events start.
  void place_battler(platform::Vector3 from, platform::Vector3 to, const RPG::AnimationEvent& event);
  void start_weapon(const RPG::AnimationEvent& event);
  // A thrown weapon, or (`carrier`) the invisible sprite an animation rides on.
  void start_flight(const RPG::AnimationEvent& event, bool carrier);
  void start_cell_animation(const RPG::AnimationEvent& event);
  void show_picture(const RPG::AnimationEvent& event) const;
  void fade_picture(const RPG::AnimationEvent& event) const;
  void open_jump(size_t i);
  Moving_Sprite* make_carried(const RPG::AnimationEvent& event, platform::Vector3 at, float angle_degrees);
  void set_icon_cell(Moving_Sprite& sprite, int32_t icon) const;
  static void add_star_trail(Moving_Sprite& carried, const RPG::AnimationEvent& event);

  // Anchors, and the ids and icons events stand for.
  platform::Vector3 position3() const;
  platform::Vector3 anchored(platform::Vector3 v, RPG::RelativeTo anchor, int32_t target_index) const;
  int32_t animation_id_of(int32_t index) const;
  int32_t weapon_icon(int32_t index, int32_t least) const;
  void draw_trail();

  Game_Battler* battler_ = nullptr;
  std::unique_ptr<Game_BattleCharacter> graphic_;

  // Drawing.
  std::string last_name_;
  int32_t last_index_ = -1;
  int32_t cell_width_ = 0;
  int32_t cell_height_ = 0;
  bool small_sheet_ = false;
  platform::Vector2 shadow_origin_;
  platform::Vector2 shadow_scale_{1, 1};
  platform::Point pointer_offset_;
  platform::Rectangle face_rect_;
  platform::Vector2 shadow_point_;
  std::vector<platform::Vector2> trail_positions_;
  std::vector<float> trail_angles_;

  // Choreography.
  std::vector<RPG::AnimationEvent> events_;
  std::vector<int32_t> run_states_;
  // Set for events made while preparing: their start is never re-based on the event before.
  std::vector<bool> absolute_start_;
  std::vector<Sprite_BattleCharacter*> targets_;
  std::vector<std::unique_ptr<Moving_Sprite>> carried_;
  bool animating_ = false;
  bool flag_ = false;
  float total_end_ = 0;
  int32_t frame_count_ = 0;
  float elapsed_ = 0;
  platform::Vector3 velocity_;
  float angular_velocity_ = 0;
  platform::Vector3 remainder_;
  // Where the running move ends, and which event of the clip it is (-1: none).
  platform::Vector3 move_end_;
  int32_t moving_event_ = -1;
  int32_t action_animation_id_ = 0;
  int32_t picture_number_ = 0;
  platform::Point picture_base_;
  std::array<platform::Vector3, 1> saved_positions_{};
  bool jumping_ = false;
  platform::Vector2 jump_start_;
  platform::Vector2 jump_end_;
  bool trail_on_ = false;
  std::vector<int32_t> delayed_countdowns_;
  std::vector<std::function<void()>> delayed_starts_;
};
