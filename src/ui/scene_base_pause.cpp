// The one pause menu all scenes share: resume, the developer entries, resign.
#include <algorithm>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/audio_file.h"
#include "platform/texture.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "ui/window_action.h"

namespace {

// The resume and resign terms among the pause menu's texts.
constexpr size_t kResumeTerm = 0;
// A position in Vocab::pause_menu_entries, not a menu row: resign sits in row 1, or in row 4 when
// the developer entries are present.
constexpr size_t kResignTerm = 3;
// The load and log entries, present in developer mode.
constexpr size_t kDeveloperLoadEntry = 2;
// Both entry constants count menu rows (resume 0, save 1, load 2, log 3) and must follow the order
// in which createPauseMenu inserts the texts.
constexpr size_t kDeveloperLogEntry = 3;
const platform::Color kDarkOverlay(0, 0, 0, 164);

std::string Term(size_t i) { return i < Vocab::pause_menu_entries.size() ? Vocab::pause_menu_entries[i] : ""; }

// Hides the pause menu, then opens a scene of the kind over the current one; none when the kind
// has no scene registered (the entry buzzes).
Window_Action::Action CallFromPause(SceneRequest kind) {
  if (!SceneRegistry::has_factory(kind)) return nullptr;
  // The scene is looked up when the entry is pressed, because the shared menu can outlive the
  // scene it was built under. hidePauseMenu does not clear paused_, so the calling scene keeps its
  // paused state while the opened one runs.
  return [kind] {
    Scene_Base* scene = Globals::get_scene();
    if (!scene) return;
    scene->hidePauseMenu();
    scene->call_scene(SceneRegistry::make(kind));
  };
}

}  // namespace

Window_Action* Scene_Base::pause_menu_ = nullptr;
bool Scene_Base::developer_mode = false;

void Scene_Base::set_paused(bool value) {
  paused_ = value;
  if (value)
    showPauseMenu();
  else
    hidePauseMenu();
}

// texts, actions and enabled are parallel lists with one element per row, so an entry must be
// added to all three in the same order. The rows depend on developer_mode at this moment; a later
// change shows only after invalidatePauseMenu and a new build.
void Scene_Base::createPauseMenu() {
  std::vector<std::string> texts = {Term(kResumeTerm)};
  std::vector<Window_Action::Action> actions = {[] {
    if (Scene_Base* scene = Globals::get_scene()) scene->set_paused(false);
  }};
  std::vector<bool> enabled = {true};
  if (developer_mode) {
    texts.insert(texts.end(), {kDeveloperSaveText, kDeveloperLoadText, kDeveloperLogText});
    actions.push_back(CallFromPause(SceneRequest::PauseSave));
    actions.push_back(CallFromPause(SceneRequest::PauseLoad));
    actions.push_back(CallFromPause(SceneRequest::Log));
    enabled.insert(enabled.end(), {get_savegame_enabled(), true, true});
  }
  texts.push_back(Term(kResignTerm));
  actions.push_back(nullptr);
  enabled.push_back(false);
  // Counted before texts is moved into the window.
  const auto rows = static_cast<int32_t>(texts.size());
  pause_menu_ = new Window_Action(kPauseMenuWidth, std::move(texts), std::move(actions), 1, rows, kPauseMenuSpacing);
  pause_menu_->enabled = std::move(enabled);
  pause_menu_->align = 1;
  if (Globals::shadow_texture && !Globals::shadow_texture->IsDisposed())
    Globals::shadow_texture->SetData(&kDarkOverlay, 1);
}

int32_t Scene_Base::resign_index() {
  const std::string resign = Term(kResignTerm);
  const std::vector<std::string>& commands = pause_menu_->commands;
  // Searched by text because the row depends on whether the developer entries were built in.
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i] == resign) return static_cast<int32_t>(i);
  return -1;
}

void Scene_Base::showPauseMenu() {
  if (Globals::input) Globals::input->cornerAlpha = 255;
  if (!pause_menu_) createPauseMenu();
  if (const int32_t i = resign_index(); i >= 0) {
    // Each show asks the current scene for its own resign action, and a null one disables the
    // entry. The null test must come before the move, which empties the local action.
    Window_Action::Action resign = resign_action();
    pause_menu_->enabled[size_t(i)] = resign != nullptr;
    pause_menu_->actions[size_t(i)] = std::move(resign);
  }
  // Hiding leaves the menu in windows, so a second pause must not add it twice.
  if (std::find(windows.begin(), windows.end(), pause_menu_) == windows.end()) windows.push_back(pause_menu_);
  pause_menu_->set_z(kPauseMenuZ);
  pause_menu_->set_openness(0);
  open_command_window();
  pause_menu_->center();
  // A menu with the developer rows has 5 entries, and 5 > 4 passes; one built without them has 2,
  // and rows 2 and 3 do not exist.
  if (developer_mode && pause_menu_->enabled.size() > kDeveloperLogEntry + 1) {
    pause_menu_->enabled[kDeveloperLoadEntry] = get_savegame_enabled();
    pause_menu_->enabled[kDeveloperLogEntry] = get_savegame_enabled();
  }
  pause_menu_->active = pause_menu_->visible = true;
  RPG::BGM::Pause();
  RPG::BGS::Pause();
}

void Scene_Base::hidePauseMenu() {
  if (!pause_menu_) createPauseMenu();
  if (const int32_t i = resign_index(); i >= 0) pause_menu_->actions[size_t(i)] = nullptr;
  pause_menu_->active = pause_menu_->visible = false;
  RPG::BGM::Unpause();
  RPG::BGS::Unpause();
}

void Scene_Base::updatePauseMenu() {
  pause_menu_->Update();
  if (Globals::input && Globals::input->click(Command::BACK)) set_paused(false);
}

void Scene_Base::open_command_window() { pause_menu_->open(); }

// The scenes hold plain pointers to the menu, so it is removed from their lists before the delete.
// The null pointer then makes the next show or hide build a new menu.
void Scene_Base::invalidatePauseMenu() {
  if (!pause_menu_) return;
  pause_menu_->Dispose();
  // Every scene adopted the menu: none may keep it once it is gone.
  const auto forget = [](Scene_Base* scene) {
    if (!scene) return;
    std::vector<Window*>& list = scene->windows;
    list.erase(std::remove(list.begin(), list.end(), pause_menu_), list.end());
  };
  for (const auto& scene : Globals::scene_stack) forget(scene.get());
  forget(Globals::new_scene);
  delete pause_menu_;
  pause_menu_ = nullptr;
}
