#pragma once
// The base of every scene on the scene stack. Constructing a scene makes it the pending new scene
// of the hub, the only scene Globals::scene_stack_push accepts; the windows constructed next join
// its window list. The scene slides those windows in from off-screen when it starts or becomes the
// top again and out when it leaves, fades a tint alongside, draws a snapshot of the scene below as
// the background of a called scene, and runs the one pause menu all scenes share. Game thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/math_types.h"

namespace platform {
class RenderTarget2D;
}
class Game_Battler;
class Window;
class Window_Action;
class Window_Message;

class Scene_Base {
 public:
  // Transition steps per update: a slide of 15 updates, or the slower slide-out of 30.
  static constexpr float kTransitionStep = 1.0f / 15.0f;
  static constexpr float kSlowTransitionStep = 1.0f / 30.0f;
  // The pause menu: width, row spacing and layer.
  static constexpr int32_t kPauseMenuWidth = 256;
  static constexpr int32_t kPauseMenuSpacing = 24;
  static constexpr int32_t kPauseMenuZ = 195;
  // Resource name of the background snapshot.
  static constexpr const char* kSnapshotName = "scene_snapshot";
  // Texts of the developer entries of the pause menu.
  static constexpr const char* kDeveloperSaveText = "Save (dev)";
  static constexpr const char* kDeveloperLoadText = "Load (dev)";
  static constexpr const char* kDeveloperLogText = "Log";

  Scene_Base();
  virtual ~Scene_Base();
  Scene_Base(const Scene_Base&) = delete;
  Scene_Base& operator=(const Scene_Base&) = delete;

  // Renders the scene's own picture into the target (the background of a scene called over it).
  virtual void saveScreenTo(platform::RenderTarget2D*) {}
  // Disposes every window but the pause menu and forgets them.
  virtual void terminate();
  virtual void post_draw();
  virtual void draw() {}
  virtual void pre_draw() {}
  // What the scene does when the player goes back; nothing unless the scene has a way back.
  virtual void returnScene() {}
  virtual void Update();
  virtual void post_start() {}
  virtual void start();
  virtual void DrawBackTex();
  virtual bool get_savegame_enabled() { return false; }
  // The message window popups and events show in while this scene is current. Scenes that own
  // one answer with theirs (possibly none yet); others with the first among the live windows.
  virtual Window_Message* get_message_window() { return first_message_window(); }
  static Window_Message* first_message_window();
  // 0 null scene and credits; 1 menus, start-up scenes, save and load, game over, log; 2 map, battle.
  virtual int32_t get_screen_type() = 0;
  // 0 map, 1 battle, 2 shop, 3 menus and every other scene.
  virtual int32_t get_scene_type() = 0;

  void go_foreground() {}
  void go_background() {}

  // Transitions.
  void StartTransitionIn();
  void StartTransitionOut();
  void UpdateTransitions();
  bool transitioning() const { return transition_progress < 1; }

  // Pause.
  bool get_paused() const { return paused_; }
  void set_paused(bool value);
  void showPauseMenu();
  void hidePauseMenu();
  void createPauseMenu();
  void updatePauseMenu();
  // The scene-base update without the transitions: the pause menu, when paused. A scene that runs
  // the scene-base update twice in a frame runs this the second time, so windows and fades
  // still take one transition step a frame.
  void UpdatePause();
  void open_command_window();
  // The shared pause menu; null until first used.
  static Window_Action* get_pause_menu() { return pause_menu_; }
  // Drops the shared pause menu; the next use rebuilds it (its entries depend on developer mode).
  static void invalidatePauseMenu();
  // What the pause menu's resign entry does in this scene; none (the entry is disabled) unless
  // the scene can be resigned (the battle).
  virtual std::function<void()> resign_action() { return nullptr; }
  // The process-wide developer mode: three more entries in the pause menu.
  static bool developer_mode;
  // The developer entries open the scenes the registry makes for PauseSave, PauseLoad and Log;
  // an entry whose scene is not registered only buzzes.
  // The player chose a language in the language scene that was over this one, which is on top
  // again. Scenes that show translated content they built before override it (the map's temporary
  // save and restart, the content download's windows); the others have nothing to do.
  virtual void language_chosen() {}
  // Where the game log's status icons run along the top-left corner: 0, the screen's top, unless
  // the scene keeps text there (a header) and wants them just under it.
  virtual int32_t status_icons_top() const { return 0; }

  // Scene calls and returns.
  void call_scene(std::unique_ptr<Scene_Base> scene);
  void update_return_scene();
  void returnToBackGroundScene(bool);
  // Drops each battler's planned hp and mp changes and shows its gauges at their real values.
  static void restore_gauges(const std::vector<Game_Battler*>& battlers);
  // Scenes draw their windows only while this is on (it is on from the start).
  static bool interface_visible;
  // Whether called scenes show a snapshot of the scene below.
  static bool background_snapshot_enabled();

  // Drawing.
  void DrawWindows();
  // The dark overlay over the whole screen, into the batch the caller has begun.
  void drawDarkOverlay();
  // The window above everything, with the scene dimmed.
  void DrawOverlayWindow(Window& w);
  void snapshot_for_background();

  // The scene's windows, in drawing order; windows append themselves while the scene is pending.
  std::vector<Window*> windows;
  // Run each time a slide-out completes.
  std::function<void()> transition_end_action;
  std::map<Window*, platform::Point> window_start_points;
  // The touch overlay draws its pause corner button while this scene is on top.
  bool show_pause_button = false;
  // The touch overlay draws its menu button while this scene is on top, and reports its taps
  // (InputHelper::touchMainMenu).
  bool show_menu_button = false;
  // Tints the dark overlay; follows the transition alpha.
  platform::Color scene_back_color = platform::Color::White();
  int32_t alpha_from = 255;
  int32_t alpha_to = 255;
  bool transition_in = false;
  bool transition_out = false;
  float transition_progress = 0;
  float transition_step = kTransitionStep;
  platform::Rectangle screen_rect;

 private:
  // Index of the resign entry in the pause menu (its text is the resign term); -1 when missing.
  static int32_t resign_index();

  bool paused_ = false;
  static Window_Action* pause_menu_;
};
