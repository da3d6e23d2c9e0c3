/*
 * Moves a scene through its life: windows slide in from recorded start points, stay at home, and
 * slide back to the same points on leaving. One progress value from 0 to 1 drives both the window
 * positions and the overlay tint, and each Update advances it by transition_step. When a slide-out
 * reaches 1, transition_end_action runs. call_scene takes the picture of the current scene before
 * pushing the next, and post_draw puts that picture, darkened by the tint, behind the windows of
 * shops and menus.
 */
#include "ui/scene_base.h"

#include <algorithm>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "battle/game_battler.h"
#include "data/constants.h"
#include "data/sound_manager.h"
#include "data/texture_factory.h"
#include "platform/texture.h"
#include "state/game_temp.h"
#include "ui/window_action.h"
#include "ui/window_message.h"

using platform::Color;
using platform::Point;

namespace {

constexpr float kDarkOverlayDepth = 0.925f;

}  // namespace

bool Scene_Base::interface_visible = true;

Scene_Base::Scene_Base() : screen_rect(0, 0, Globals::screen_width, Globals::screen_height) {
  // The pause menu is static, so once it exists it joins the list of each new scene, ahead of the
  // scene's own windows.
  if (pause_menu_) windows.push_back(pause_menu_);
  Globals::set_new_scene(this);
}

Scene_Base::~Scene_Base() {
  // A scene dropped before it was pushed must not stay pending.
  if (Globals::new_scene == this) Globals::new_scene = nullptr;
}

void Scene_Base::start() { StartTransitionIn(); }

void Scene_Base::terminate() {
  // The map is keyed by window pointers, which must not outlive the windows disposed below.
  window_start_points.clear();
  transition_end_action = nullptr;
  // Dispose takes a window out of the current scene's list: walk a copy.
  const std::vector<Window*> list = windows;
  for (Window* w : list)
    if (w != pause_menu_) w->Dispose();
  windows.clear();
}

void Scene_Base::Update() {
  UpdateTransitions();
  UpdatePause();
}

void Scene_Base::UpdatePause() {
  if (!paused_) return;
  if (pause_menu_ && pause_menu_->visible) {
    updatePauseMenu();
  } else {
    showPauseMenu();
    // The pointer may have been null until now; this call relies on showPauseMenu having created
    // the menu.
    pause_menu_->Update();
  }
}

// --- Transitions ---

void Scene_Base::StartTransitionIn() {
  window_start_points.clear();
  for (Window* w : windows) {
    // (-1, -1) means no home has been recorded. It is taken once, so a later slide-in returns to
    // the original place even if the window now stands off-screen.
    if (w->home_point == Point{-1, -1}) w->home_point = w->get_topLeftPoint();
    const int32_t W = w->home_rect.Width, H = w->home_rect.Height;
    const Point home = w->home_point;
    Point start;
    // Kinds 1 to 4 enter from the left, top, right and bottom, 5 to 8 from the corners. A window
    // 200 wide with home (40, 60) and kind 1 starts at (-200, 60). Any other kind stays put and
    // gets no start point, so the slide-out skips it too.
    switch (w->transition_kind) {
      case 1: start = {-W, home.Y}; break;
      case 2: start = {home.X, -H}; break;
      case 3: start = {Window::kMenuWidth, home.Y}; break;
      case 4: start = {home.X, Window::kMenuHeight}; break;
      case 5: start = {-W, -H}; break;
      case 6: start = {Window::kMenuWidth, -H}; break;
      case 7: start = {Window::kMenuWidth, Window::kMenuHeight}; break;
      case 8: start = {-W, Window::kMenuHeight}; break;
      default: continue;
    }
    window_start_points[w] = start;
    w->set_topLeftPoint(start);
    w->set_target(home);
  }
  transition_progress = 0;
  transition_in = true;
  // Takes the first step at once, so windows are already moving in the first frame;
  // StartTransitionOut instead waits for the next update.
  UpdateTransitions();
}

void Scene_Base::StartTransitionOut() {
  for (Window* w : windows) {
    const auto found = window_start_points.find(w);
    if (found != window_start_points.end()) w->set_target(found->second);
  }
  transition_out = true;
  transition_progress = 0;
}

void Scene_Base::UpdateTransitions() {
  const auto step = [this] {
    // Steps of 1/15 do not add up exactly; the clamp makes the last value exactly 1, which the
    // equality tests below depend on.
    transition_progress = std::min(1.0f, transition_progress + transition_step);
    const float a = float(alpha_from) + transition_progress * float(alpha_to - alpha_from);
    // The fraction is cut off: from 0 to 255 at progress 0.5 gives 127. With the default 255 to
    // 255 the tint stays constant.
    const auto n = static_cast<uint8_t>(static_cast<int32_t>(a));
    scene_back_color = Color(n, n, n, n);
    // By index: a window's transition never changes the list, but keep the walk safe anyway.
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->UpdateTransition(transition_progress);
  };
  // A slide-out takes precedence and cancels a slide-in still under way.
  if (transition_out) {
    transition_in = false;
    step();
    transition_out = transition_progress != 1.0f;
    // Runs after transition_out is cleared, so the action already sees the transition as finished.
    if (transition_progress == 1.0f && transition_end_action) transition_end_action();
  } else if (transition_in) {
    step();
    transition_in = transition_progress != 1.0f;
  }
}

// --- Scene calls and returns ---

void Scene_Base::call_scene(std::unique_ptr<Scene_Base> scene) {
  if (Globals::game_temp) Globals::game_temp->set_next_scene("");
  // Must come before the push, while the scene to be pictured is still the current one.
  snapshot_for_background();
  Globals::scene_stack_push(std::move(scene));
  // The current scene is now the one just pushed; starting its alpha at 0 makes the dark overlay
  // fade in.
  Globals::get_scene()->alpha_from = 0;
}

void Scene_Base::update_return_scene() {
  if (!Globals::input || !Globals::input->generic_back()) return;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
  returnScene();
}

Window_Message* Scene_Base::first_message_window() {
  std::lock_guard lock(Globals::windows_lock);
  for (Window* w : Globals::windows)
    if (auto* message = dynamic_cast<Window_Message*>(w)) return message;
  return nullptr;
}

void Scene_Base::returnToBackGroundScene(bool) { Globals::scene_stack_pop_last(); }

void Scene_Base::restore_gauges(const std::vector<Game_Battler*>& battlers) {
  // The planned changes go, and the displayed values go back to "not animated" (-1): the gauges
  // show the real values at once instead of refilling from empty.
  for (Game_Battler* b : battlers) {
    b->planned_hp_change = b->planned_mp_change = 0;
    b->shown_hp = b->shown_mp = -1;
  }
}

bool Scene_Base::background_snapshot_enabled() { return RPG::Constants::feature_1; }

// --- Drawing ---

void Scene_Base::snapshot_for_background() {
  if (!background_snapshot_enabled() || !Globals::graphics_device) return;
  // The target is created once and reused, so each new snapshot overwrites the one before.
  if (!Globals::screenTex) {
    RPG::RenderTargetSettings settings;
    settings.multisample_count = 1;
    Globals::screenTex = RPG::TextureFactory::MakeRenderTarget(*Globals::graphics_device, Globals::screen_width,
                                                               Globals::screen_height, settings, kSnapshotName);
  }
  if (Scene_Base* current = Globals::get_scene())
    current->saveScreenTo(dynamic_cast<platform::RenderTarget2D*>(Globals::screenTex.get()));
}

void Scene_Base::post_draw() {
  const int32_t kind = get_scene_type();
  // Only shops (2) and menus (3) get the snapshot behind them; the map and the battle do not.
  if (background_snapshot_enabled() && (kind == 3 || kind == 2)) DrawBackTex();
  if (interface_visible) DrawWindows();
}

void Scene_Base::DrawBackTex() {
  if (!Globals::sprite_batch) return;
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Deferred);
  if (MySpriteBatch::checkTexture(Globals::screenTex.get()))
    Globals::sprite_batch->Draw(Globals::screenTex.get(), screen_rect, Color::White());
  // Deferred mode draws in call order, so the overlay must follow the snapshot to darken it.
  drawDarkOverlay();
  if (Globals::sprite_batch->drawing()) Globals::sprite_batch->End();
}

void Scene_Base::drawDarkOverlay() {
  if (!Globals::sprite_batch) return;
  Globals::sprite_batch->Draw(Globals::shadow_texture.get(), screen_rect, std::nullopt, scene_back_color, 0,
                              platform::Vector2(), platform::SpriteEffects_None, kDarkOverlayDepth);
}

void Scene_Base::DrawWindows() {
  if (!Globals::sprite_batch) return;
  // With nothing visible, no batch is begun at all.
  if (std::none_of(windows.begin(), windows.end(), [](const Window* w) { return w->visible; })) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  for (size_t i = 0; i < windows.size(); ++i)
    if (windows[i]->visible) windows[i]->Draw();
  Globals::sprite_batch->End();
}

void Scene_Base::DrawOverlayWindow(Window& w) {
  if (!Globals::sprite_batch) return;
  // The overlay has a batch of its own, finished before the window's begins, so the window is
  // never darkened whatever its depth.
  Globals::SpriteBatchBegin(DrawContext::Map, platform::SpriteSortMode::Immediate);
  drawDarkOverlay();
  Globals::sprite_batch->End();
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  w.Draw();
  Globals::sprite_batch->End();
}
