#pragma once
// The base of the scenes that run before play (pre-loading, database loading, language choice).
// They all draw the same start-up screen: a black screen with a scrolling tiled background, the
// title pictures, the pictures of the four classes of the last save, the version text and the
// continue prompt. One intro animation runs per process as a coroutine; its phases tell the
// start-up scenes when they may move on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math_types.h"
#include "ui/scene_base.h"

class Coroutine;
class StartupPicture;
class Window_Message;

class Scene_StartupBase : public Scene_Base {
 public:
  // Picture names of the start-up screen (system folder).
  static constexpr const char* kLogoPicture = "startup_logo";
  static constexpr const char* kTilePicture = "startup_tile";
  static constexpr const char* kTitlePattern = "startup_title_{0}";
  static constexpr const char* kEmblemPattern = "startup_emblem_{0}";
  static constexpr const char* kFramePicture = "startup_frame";
  static constexpr const char* kStudioPicture = "startup_studio";
  static constexpr const char* kClassPattern = "startup_class_{0}";
  // The four title pictures, by id, and the classes shown when no save tells otherwise.
  static constexpr std::array<int32_t, 4> kTitleIds = {1, 2, 3, 4};
  static constexpr std::array<int32_t, 4> kDefaultClassIds = {1, 2, 3, 4};
  // Class ids from a save at or above this are not shown.
  static constexpr int32_t kClassIdLimit = 41;
  // The whole wipe of the four class pictures, in progress units.
  static constexpr int32_t kTotalWipeLength = 640;
  // The background pattern: cell size and speed (cells per second).
  static constexpr int32_t kTileStep = 192;
  static constexpr float kTileSpeed = 0.25f;
  static constexpr const char* kContinuePrompt = "Tap to continue";

  Scene_StartupBase();
  ~Scene_StartupBase() override;

  void returnScene() override {}
  int32_t get_scene_type() override { return 3; }
  int32_t get_screen_type() override { return 1; }
  void Update() override;
  void draw() override;
  void post_draw() override;
  void DrawBackTex() override {}
  virtual void UpdateLoadingStatus() {}
  virtual void update_operation_progress() {}
  virtual void set_longoperation_status(float) {}

  // The start-up message window, made on demand; popups show in it.
  Window_Message* get_message_window() override { return message_window.get(); }

  // False only for the pre-loading scene until the intro's first phase is over.
  virtual bool get_canTransitionToNextScene() { return true; }

  // The class pictures to show: from the member class names of the last save's header, else the
  // defaults. A list that is missing, short or unreadable gives the four defaults.
  static void prepareForShowClasses(const std::vector<std::string>* member_class_names);

  // Intro state shared by every start-up scene.
  static bool intro_started;
  static std::vector<std::shared_ptr<StartupPicture>> sprites;
  static std::vector<std::shared_ptr<StartupPicture>> class_sprites;
  static std::vector<int32_t> class_ids;
  static std::vector<std::shared_ptr<StartupPicture>> title_sprites;
  static std::vector<std::shared_ptr<StartupPicture>> group2_sprites;
  static std::shared_ptr<StartupPicture> background_gate;
  static std::shared_ptr<StartupPicture> background_tile;
  static std::shared_ptr<StartupPicture> group1_sprite;
  static std::shared_ptr<StartupPicture> frame_sprite;
  static float opacity;
  static float move1, move2, move3;
  static std::array<int32_t, 4> wipe_starts;
  static std::array<int32_t, 4> char_wipe_starts;
  static std::array<platform::Vector2, 4> offsets;
  static bool phase_a_reached, phase_b_reached;
  static bool hold_a, hold_b;

  // A picture name pattern filled with an id.
  static std::string PictureName(const char* pattern, int32_t id);
  static std::shared_ptr<StartupPicture> makeSystemSprite(const std::string& name);
  static void bringForward(const std::shared_ptr<StartupPicture>& sprite);
  static void center(StartupPicture& sprite);
  static void CreateSprites();
  static void PositionSprites();
  static void set_group1_opacity();
  static void set_group2_opacity();
  static void Saw_Final(int32_t progress, int32_t k);
  static void Saw_Char(int32_t progress, int32_t k);
  static Coroutine run_startup_animation();
  // Every intro static back to its state at process start (tests).
  static void ResetIntro();

 protected:
  void update_animation();

  // Created while the message model holds text: no resource window, 1.5 line spacing; kept out of
  // the scene's window list and drawn over everything by post_draw.
  std::unique_ptr<Window_Message> message_window;
  float pulse = 0;
  bool pulse_falling = false;
  // False for a scene whose own windows stand in the middle of the screen: only the moving
  // background is drawn behind them, not the intro's pictures.
  bool draw_intro_pictures = true;
  // The scene waits for the player: the continue prompt shows, whatever the intro's state.
  bool waiting_for_player = false;
};
