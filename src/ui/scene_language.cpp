/*
 * Shows a window of flags and applies the language the player picks. The constructor runs start
 * itself, so the windows exist before the first Update. Each Update runs the flag window, handles
 * the back command and, on ACCEPT or a confirming touch, calls choose, which saves the choice,
 * reloads the texts and pops the scene. The on-screen controls are off meanwhile and come back on
 * either way out.
 */
#include "ui/scene_language.h"

#include "app/command.h"
#include "app/content_damage.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/program.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/content_error.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "state/save_load_utilities.h"
#include "ui/window_help.h"
#include "ui/window_language.h"

Scene_Language::Scene_Language(bool first_run_) : first_run(first_run_) {
  draw_intro_pictures = false;
  start();
}

// Defaulted here, where Window_Language and Window_Help are complete types, as the unique_ptr
// members need; the header only declares them.
Scene_Language::~Scene_Language() = default;

const char* Scene_Language::display_name(int32_t index) {
  return index >= 0 && size_t(index) < kDisplayNames.size() ? kDisplayNames[size_t(index)] : "";
}

void Scene_Language::start() {
  create_language_window();
  post_start();
}

void Scene_Language::create_language_window() {
  language_window = std::make_unique<Window_Language>();
  language_window->center();
  language_window->set_openness(255);
  const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
  const int32_t stored = preferences ? preferences->language : 0;
  // The stored language counts from 1 and the window from 0: a stored 2 selects index 1. Missing
  // preferences, a 0 or a value above item_max fall back to the first flag.
  language_window->set_index(stored >= 1 && stored <= language_window->item_max ? stored - 1 : 0);
  language_window->update_cursor();
  const platform::Rectangle list = language_window->home_rect;
  title_window = std::make_unique<Window_Help>(platform::Rectangle(list.X, list.Y - kBarHeight, list.Width, kBarHeight));
  title_window->set_openness(255);
  title_window->set_text(Vocab::language_option_label, 1);
  name_window = std::make_unique<Window_Help>(platform::Rectangle(list.X, list.Y + list.Height, list.Width, kBarHeight));
  name_window->set_openness(255);
  name_window->set_text(display_name(language_window->get_index()), 1);
  set_virtual_controls(false);
}

void Scene_Language::set_virtual_controls(bool shown) {
  if (Globals::input) Globals::input->joypadDisabled = !shown;
}

void Scene_Language::dispose_command_window() {
  if (language_window) language_window->Dispose();
}

void Scene_Language::terminate() {
  dispose_command_window();
  Scene_StartupBase::terminate();
}

void Scene_Language::returnScene() {
  // The back command has played the cancel sound already.
  if (first_run) return;
  Globals::scene_stack_pop_last();
  set_virtual_controls(true);
}

void Scene_Language::Update() {
  Scene_StartupBase::Update();
  language_window->Update();
  update_return_scene();
  // The back command may just have popped this scene; no choice may be made from it then.
  if (Globals::get_scene() != this) return;
  if (language_window->touch_selected) {
    name_window->set_text(display_name(language_window->get_index()), 1);
    language_window->touch_selected = false;
  }
  const bool accepted = Globals::input && Globals::input->click(Command::ACCEPT);
  if (accepted || language_window->touch_confirmed) choose();
}

// Stores the choice (also when it did not change), switches the texts and leaves.
void Scene_Language::choose() {
  language_window->touch_confirmed = false;
  if (Globals::sound_manager) Globals::sound_manager->play_decision();
  if (!RPG::Preferences::get_instance()) RPG::Preferences::SetToDefault();
  // The reverse of the step in create_language_window: index 2 is stored as 3.
  RPG::Preferences::get_instance()->language = language_window->get_index() + 1;
  RPG::Preferences::Save();
  Vocab::set_lang(RPG::Preferences::get_active_language_string());
  Globals::LoadFont(false);
  Scene_Base::invalidatePauseMenu();
  try {
    Vocab::Load(true);
  } catch (const RPG::ContentError& error) {
    // The texts loaded before (or those the game was built with) stay; the choice is kept and a
    // later start tries the file again.
    ContentDamage::Report(error);
  }
  if (first_run && LoadSaveUtilities::on_slot_changed) LoadSaveUtilities::on_slot_changed();
  Program::set_language(RPG::Preferences::get_active_language_string());
  // No member is read after the pop, so it does not matter whether the scene outlives it. The top
  // scene is asked for afterwards, to reach the one below, and may be null.
  Globals::scene_stack_pop_last();
  set_virtual_controls(true);
  if (Scene_Base* top = Globals::get_scene()) top->language_chosen();
}
