#pragma once
// The scene of ordinary play and the hub every other game scene is reached from. Each update it
// advances the map's interpreter, the map, the player, the system timer, the sprite set, its
// message window and the floating numbers; it moves the player between maps behind a fade, rolls
// random encounters, opens the menu on BACK and turns the request left in Game_Temp's next_scene
// into a scene through the scene registry. A battle request runs the sliding battle transition and
// then hands the whole stack over to the battle scene. Game thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"
#include "ui/scene_base.h"

namespace platform {
class Texture2D;
}
class GameplayMessage;
class Game_Unit;
class Random;
class Spriteset_Map;
class Window_Base;
class Window_Message;

class Scene_Map : public Scene_Base {
 public:
  // Map steps per frame in developer mode while turbo is held.
  static constexpr int32_t kTurboSteps = 5;
  // Frames of the fade before and after a transfer, and the wait after it.
  static constexpr int32_t kTransferFadeFrames = 30;
  static constexpr int32_t kTransferWaitFrames = 15;
  // Updates of the battle transition.
  static constexpr int32_t kBattleTransitionFrames = 30;
  // Chances in 100 of striking first (the faster side) and of being struck first.
  static constexpr int32_t kFasterFirstStrikeChance = 5;
  static constexpr int32_t kSlowerFirstStrikeChance = 3;
  // Game switch that hides the timer.
  static constexpr int32_t kHideTimerSwitch = 18;
  // Fixed texts: the timer's padding and separator (also the gold suffix of floating numbers).
  static constexpr const char* kTimerPad = "0";
  static constexpr const char* kTimerSeparator = ":";
  static constexpr const char* kGoldSuffix = kTimerSeparator;
  static constexpr const char* kBattleTransitionPicture = "battle_transition";
  static constexpr const char* kOverlayTextureName = "map_overlay";
  static constexpr const char* kDeveloperText = "Developer mode";
  static constexpr const char* kSummonsDiagnostic = "Summons left in the party on map {0} at ({1}, {2})";
  static constexpr float kFloatingNumberLifetime = 1.0f;
  static constexpr int32_t kGoldFont = 4;
  static constexpr int32_t kDamageFont = 1;
  static constexpr int32_t kFloatingBehaviour = 2;

  Scene_Map();
  ~Scene_Map() override;

  // --- Scene ---
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
  void returnScene() override {}
  bool get_savegame_enabled() override;
  void start() override;
  void post_start() override {}
  void terminate() override;
  void Update() override;
  Window_Message* get_message_window() override { return message_window.get(); }
  // The current map scene's scroll in pixels; none while another scene is current.
  static std::optional<platform::Point> spriteset_scroll();
  // Readies both sides for the battle the map enters: an online battle starts the party at full
  // hp and no mp and the opponent at no mp; any other battle draws the steps to the next encounter.
  static void prepare_battle_sides();

  // --- Fades: a fade of the graphics manager and a wait as long ---
  static void fadein(int32_t frames);
  static void fadeout(int32_t frames);

  // --- Floating numbers over the party ---
  // A gain of gold (1 or more) over the player.
  void show_gold_change(int32_t amount);
  // A loss of hp (-1 or less) over the player (member 0) or the follower member - 1.
  void show_hp_change(int32_t amount, int32_t member);

  // --- Requests ---
  void update_transfer_player();
  void update_encounter();
  // Clears the first-strike flags and draws who strikes first from the generator.
  static void preemptive_or_surprise(Game_Unit& party, Game_Unit& troop, Random& random);
  void update_call_menu();
  void update_scene_change();
  void call_battletransition();
  void updateBattleTransition();
  void call_battle();
  void call_gameover();
  void call_null();

  // --- Drawing ---
  void saveScreenTo(platform::RenderTarget2D* target) override;
  void pre_draw() override;
  void draw() override;
  void post_draw() override;
  void DrawTimer();
  // The timer's text for a number of seconds.
  static std::string timer_text(int32_t seconds);
  void DrawVersion(Window_Base& w);
  void DrawAdditive();
  void drawBattleTransition();

  std::vector<std::unique_ptr<GameplayMessage>> gameplay_messages;
  std::unique_ptr<Window_Message> message_window;
  std::unique_ptr<Spriteset_Map> spriteset;
  std::shared_ptr<platform::Texture2D> overlay_texture;
  std::shared_ptr<platform::Texture2D> battle_transition_texture;
  bool transfer_faded = false;
  float battle_transition_progress = 0;
  bool battle_transition_running = false;
  platform::Vector2 left_half_position;
  platform::Vector2 right_half_position;
  float left_start_x = 0, right_start_x = 0;
  float left_end_x = 0, right_end_x = 0;

 private:
  // One map step; false once this scene is no longer the current one.
  bool update_step();
  void update_gameplay_messages();
  // A floating number over a character at its screen position.
  void add_floating_number(std::string text, int32_t font, int32_t screen_x, int32_t screen_y);
  // Fills the one-pixel overlay and draws it over the rectangle.
  void draw_overlay(platform::Color colour, const platform::Rectangle& destination);
  // The sprite set's shake offset this frame.
  static int32_t shake_offset();
};
