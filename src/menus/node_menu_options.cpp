/*
 * Builds the settings page and carries out what its rows do. The constructor adds one row per
 * group, whose callback empties and refills it from the stored values. A chosen row runs a handler
 * that writes to the value's owner: preferences and constants are saved on the spot, while options
 * kept with the game raise one shared flag, which keep_changes lowers once a save has succeeded.
 * Cloud recovery and the backups take two steps, a question and then a second handler that
 * receives the index of the answer.
 */
#include "menus/node_menu_options.h"
#include "menus/node_menu_crowd_translation.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <memory>
#include <stdexcept>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/constants.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "data/sound_manager.h"
#include "map/game_interpreter.h"
#include "menus/node_widgets.h"
#include "menus/scene_credits.h"
#include "menus/scene_new_interface.h"
#include "menus/window_smart.h"
#include "online/content_updater.h"
#include "online/game_icon_log.h"
#include "online/offline_scheduler.h"
#include "online/proc_factory.h"
#include "online/procedure.h"
#include "online/social_utilities.h"
#include "render/particle_engine.h"
#include "render/sprite_base.h"
#include "render/tilemap.h"
#include "state/game_picture.h"
#include "state/game_screen.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_file.h"
#include "ui/scene_language.h"
#include "ui/window_text_input.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/log.h"
#include "util/scheduled_task.h"

namespace node_menu_options {

// The word of a vocabulary list; a list too short for the page is a fault of the game's data.
const std::string& Word(const std::vector<std::string>& list, size_t i, const char* name) {
  if (i >= list.size())
    throw std::runtime_error(std::string("vocabulary list ") + name + " has no word " + std::to_string(i));
  return list[i];
}

bool Online() { return SocialUtilities::connesso; }
bool OnlineAndRegistered() { return SocialUtilities::connesso && SocialUtilities::get_is_registered(); }

// A row's action that does nothing while the row is dimmed.
NodeActionHandler WhenEnabled(NodeActionHandler handler) {
  // The dimming is tested when the row is chosen, not when it is wrapped, so a row may still be
  // enabled or dimmed after it was built, as populate_adv_options does.
  return [handler = std::move(handler)](ThreeNode& node, int32_t index) {
    if (node.enabled) handler(node, index);
  };
}

void Log(const std::string& text) {
  if (!Globals::game_log) return;
  Common::Log& log = *Globals::game_log;
  log.log(text);
}

// Falls back to the default preferences when none are loaded, so callers get a reference without
// testing for null.
RPG::AccountPreferences& Prefs() {
  if (!RPG::Preferences::get_instance()) RPG::Preferences::SetToDefault();
  return *RPG::Preferences::get_instance();
}

// May be null; the callers here test it before they read or write an option.
Game_Options* Options() { return Globals::game_options.get(); }

std::string StepText(const std::string& label, int32_t value) {
  return Ext_Generic::Format(Node_Menu_Options::kStepPattern, {label, std::to_string(value)});
}

std::string LayoutText() {
  const int32_t layout = Prefs().control_layout;
  const auto& names = Node_Menu_Options::kLayoutNames;
  // A stored layout outside 0 to 2 shows an empty name instead of reading past the array.
  const char* name = layout >= 0 && size_t(layout) < names.size() ? names[size_t(layout)] : "";
  return Ext_Generic::Format(Node_Menu_Options::kLayoutPattern,
                             {Word(Vocab::options_game_words, 1, "options_game_words"), name});
}

// "2.5": the overscan option's number, written as the options show it.
std::string Percent(int32_t i) {
  // Each step is half a percent, counted in tenths to stay in whole numbers: 5 gives 25 and reads
  // "2.5", 4 gives 20 and reads "2" without a fraction.
  const int32_t tenths = i * 5;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

}  // namespace node_menu_options

bool Node_Menu_Options::unsaved_changes = false;

bool Node_Menu_Options::keep_changes() {
  if (!unsaved_changes) return true;
  // A refused or failed save leaves the flag set, so a later call tries again. The flag is lowered
  // only after save_auto has succeeded.
  if (!Globals::game_options || !LoadSaveUtilities::save_auto()) return false;
  unsaved_changes = false;
  return true;
}

Node_Menu_Options::Node_Menu_Options() : Node_Menu_MainMenu(Vocab::options_page_1, kIcon) {
  using node_menu_options::Word;
  // Makes a group row and ties it to the method that fills it. The callback keeps a pointer to
  // this page, so it must not run after the page is gone.
  const auto group = [this](const std::string& label, void (Node_Menu_Options::*fill)(ThreeNode&)) {
    Node_Menu& row = add_new_child(label);
    row.populate_callback = [this, fill](ThreeNode& node) {
      // The old rows go first; without this, opening a group a second time would list its settings
      // twice.
      node.clear();
      (this->*fill)(node);
    };
    return &row;
  };
  input_group = group(Word(Vocab::options_groups, 0, "options_groups"), &Node_Menu_Options::populate_input_options);
  interface_group =
      group(Word(Vocab::options_groups, 2, "options_groups"), &Node_Menu_Options::populate_interface_options);
  game_group =
      group(Word(Vocab::options_game_words, 0, "options_game_words"), &Node_Menu_Options::populate_game_options);
  perf_group = group(Vocab::performance_options_1, &Node_Menu_Options::populate_perf_options);
  adv_group = group(Vocab::advanced_options_1, &Node_Menu_Options::populate_adv_options);
  add_new_child(Vocab::credits_label, [](ThreeNode&, int32_t) {
    if (Scene_NewInterface* scene = get_scene()) scene->call_scene(std::make_unique<Scene_Credits>());
  });
  // Offline the request is dimmed; choosing it says why it cannot be sent.
  add_new_child(Word(Vocab::support_words, 0, "support_words"), support_request).enabled = node_menu_options::Online();
}

// ---- Input ----

void Node_Menu_Options::populate_input_options(ThreeNode& node) {
  using namespace node_menu_options;
  auto& layout = static_cast<Node_Menu&>(node.add_child(std::make_unique<Node_Menu>(LayoutText())));
  layout.SetAction([](ThreeNode& row, int32_t) {
    RPG::AccountPreferences& prefs = Prefs();
    // Goes round the three layouts: 0, 1, 2 and back to 0. The modulus must match the number of
    // names in kLayoutNames.
    prefs.control_layout = (prefs.control_layout + 1) % 3;
    row.SetText(LayoutText());
    RPG::Preferences::Save();
  });
  // The label is copied into the handler, which needs it to rewrite the row long after this method
  // has returned.
  const std::string scale_label = Vocab::input_option_b;
  auto& scale = static_cast<Node_Menu&>(
      node.add_child(std::make_unique<Node_Menu>(StepText(scale_label, RPG::Preferences::get_inputScaleX()))));
  scale.SetAction([scale_label](ThreeNode& row, int32_t) {
    // The steps run from 1 to the maximum: below it the value goes up by one, and at the maximum
    // the remainder is 0, so it starts again at 1. The label is rebuilt from the getter, so it
    // shows what was really stored.
    RPG::Preferences::set_inputScaleX(RPG::Preferences::get_inputScaleX() % RPG::Preferences::kMaxInputScaleStep + 1);
    row.SetText(StepText(scale_label, RPG::Preferences::get_inputScaleX()));
    RPG::Preferences::Save();
  });
  const std::string opacity_label = Vocab::touch_opacity_label;
  auto& opacity = static_cast<Node_Menu&>(
      node.add_child(std::make_unique<Node_Menu>(StepText(opacity_label, RPG::Preferences::get_touchOpacityX()))));
  opacity.SetAction([opacity_label](ThreeNode& row, int32_t) {
    // Wraps from the maximum to 1 in the same way as the scale above, so choosing the row does not
    // lead to step 0.
    RPG::Preferences::set_touchOpacityX(RPG::Preferences::get_touchOpacityX() %
                                            RPG::Preferences::kMaxTouchOpacityStep +
                                        1);
    row.SetText(StepText(opacity_label, RPG::Preferences::get_touchOpacityX()));
    RPG::Preferences::Save();
  });
  // The option stores whether the overlay is hidden while the row shows whether it is visible, so
  // both the getter and the setter negate the value.
  node.add_child(std::make_unique<Node_Toggle>(
      Word(Vocab::options_game_words, 2, "options_game_words"), [] { return !Game_Options::get_HiddenOverlay(); },
      [](bool shown) {
        Game_Options::set_HiddenOverlay(!shown);
        mark_changed();
      }));
  node.add_child(std::make_unique<Node_Toggle>(kForceKeyboardLabel, Game_Options::get_ForceVKeyboard, [](bool on) {
    Game_Options::set_ForceVKeyboard(on);
    mark_changed();
    // An entry already open follows the switch; a new one reads it when it starts.
    Window_TextInput* input = Scene_NewInterface::get_text_input_window();
    if (on && input && input->get_virtual_keyboard()) input->HideVk();
  }));
}

// ---- Interface ----

std::vector<int32_t> Node_Menu_Options::colour_choices(int32_t kind) {
  std::vector<int32_t> choices;
  for (int32_t i = 0; i < Game_Options::kPaletteSize; ++i) {
    const platform::Color colour = Game_Options::palette[size_t(i)];
    // The text colour is the only one that can make every text unreadable.
    if (kind == 0 && colour.A < Game_Options::kReadableAlpha) continue;
    // An entry counts as a repeat only when both its colour and its name match an earlier one; the
    // same colour under another name stays in the list. The first index of each pair is the one
    // kept. The string view makes the names compare by their characters.
    const bool listed = std::any_of(choices.begin(), choices.end(), [&](int32_t j) {
      return Game_Options::palette[size_t(j)] == colour &&
             std::string_view(Game_Options::colour_names[size_t(j)]) == Game_Options::colour_names[size_t(i)];
    });
    if (!listed) choices.push_back(i);
  }
  return choices;
}

void Node_Menu_Options::populate_interface_options(ThreeNode& node) {
  using node_menu_options::Word;
  // Without game options the rows still open, on the fallback entries given below: 0, 0, 1 and 2
  // for the colours and 0 for the cursor.
  const Game_Options* options = node_menu_options::Options();
  const auto choice = [&](const std::string& label, Node_MultiChoice::NameGenerator namer, int32_t count,
                          int32_t selected, NodeActionHandler handler) {
    node.add_child(std::make_unique<Node_MultiChoice>(label, namer, count, selected, handler));
  };
  if (Globals::overscan) {
    // The options are half percents, so 2.5 percent selects 2.5 * 2 = 5. The cast cuts off the
    // fraction; the small addition keeps a product that lands just under a whole number, such as
    // 4.99999, from falling back to option 4.
    choice(kOverscanLabel, [](int32_t i) { return node_menu_options::Percent(i) + kOverscanSuffix; },
           kOverscanChoices, int32_t(RPG::Preferences::get_overscanSizePercent() * 2 + 0.0001f), set_overscan);
  }
  // The options list palette entries; a stored entry that is not offered opens on the first.
  const auto colour_row = [&](size_t word, int32_t kind, int32_t stored) {
    // The handlers below take copies of this list, because the local one ends with this call while
    // the row lives on.
    const std::vector<int32_t> offered = colour_choices(kind);
    // A stored entry listed twice in the palette opens on the option that shows it.
    const auto at = std::find_if(offered.begin(), offered.end(), [stored](int32_t j) {
      // A stored index outside the palette is brought to its nearest end before it is used as a
      // subscript.
      const size_t s = size_t(std::clamp(stored, 0, Game_Options::kPaletteSize - 1));
      return Game_Options::palette[size_t(j)] == Game_Options::palette[s] &&
             std::string_view(Game_Options::colour_names[size_t(j)]) == Game_Options::colour_names[s];
    });
    // The row counts positions in the offered list, not palette entries. If palette entry 1 is
    // left out, option 1 stands for entry 2, so both the name and the stored value must go through
    // the list.
    choice(
        Word(Vocab::options_words, word, "options_words"),
        [offered](int32_t i) { return std::string(Game_Options::colour_names[size_t(offered[size_t(i)])]); },
        int32_t(offered.size()), at == offered.end() ? 0 : int32_t(at - offered.begin()),
        [kind, offered](ThreeNode&, int32_t index) {
          if (index >= 0 && size_t(index) < offered.size()) set_color(kind, offered[size_t(index)]);
        });
  };
  colour_row(4, 0, options ? options->get_FontColor() : 0);
  colour_row(5, 1, options ? options->get_BorderColor() : 0);
  colour_row(6, 2, options ? options->get_HiGradientColor() : 1);
  colour_row(7, 3, options ? options->get_LowGradientColor() : 2);
  choice(
      Word(Vocab::options_words, 9, "options_words"),
      [](int32_t i) { return std::string(Game_Options::cursor_names[size_t(i)]); },
      int32_t(Game_Options::cursor_names.size()), options ? options->get_CursorIndex() : 0, set_cursor);
}

void Node_Menu_Options::set_color(int32_t kind, int32_t index) {
  Game_Options* options = node_menu_options::Options();
  if (!options) return;
  Window_Smart* w = get_smart_window();
  // The flag is raised only for the four known kinds, so an unknown one does not cause a needless
  // save.
  if (kind >= 0 && kind <= 3) mark_changed();
  switch (kind) {
    case 0:
      options->set_FontColor(index);
      // The open window has a font colour of its own. It is refreshed after the option is set, and
      // from the window's default rather than from the index.
      if (w) w->font_color = Window::get_normalFontColor();
      break;
    case 1:
      options->set_BorderColor(index);
      // The border follows the same order: first the option, then the open window's own colour.
      // The two gradient kinds below touch no window member here.
      if (w) w->border_color = Window::border_default_color;
      break;
    case 2:
      options->set_HiGradientColor(index);
      break;
    case 3:
      options->set_LowGradientColor(index);
      break;
    default:
      break;
  }
}

// Without game options nothing is stored, so nothing is marked as waiting for a save either.
void Node_Menu_Options::set_cursor(ThreeNode&, int32_t index) {
  if (Game_Options* options = node_menu_options::Options()) {
    options->set_CursorIndex(index);
    mark_changed();
  }
}

void Node_Menu_Options::set_overscan(ThreeNode& node, int32_t index) {
  // The node handed in is taken to be one of the options, so the list is its parent. A missing
  // parent or an index outside the list leaves the stored size alone.
  const ThreeNode* list = node.parent;
  if (!list || index < 0 || index >= list->child_count()) return;
  const std::string& text = list->get_child(index).text;
  // Option 5 reads "2.5 %": cutting at the blank leaves "2.5", which is parsed as 2.5. The number
  // written by Percent and the one read here must therefore keep the same form.
  const std::string number = text.substr(0, text.find(' '));
  RPG::Preferences::set_overscanSizePercent(std::strtof(number.c_str(), nullptr));
  // Kept with the other options at once, so a restart keeps it too.
  RPG::Preferences::Save();
  // Comes after the new size is stored and saved, and is left out when there is no graphics device
  // to set up.
  if (Globals::graphics_device) Globals::Initialize(false);
}

// ---- Game ----

void Node_Menu_Options::populate_game_options(ThreeNode& node) {
  using node_menu_options::Word;
  // The sliders take their starting position from the sound manager, 0 if there is none, but their
  // handlers write to the game options.
  const RPG::SoundManager* sound = Globals::sound_manager.get();
  node.add_child(std::make_unique<Node_Slider>(Word(Vocab::options_words, 0, "options_words"), set_music_volume, 0,
                                               100, kSliderStep, sound ? sound->get_MusicVolume_100() : 0));
  node.add_child(std::make_unique<Node_Slider>(Word(Vocab::options_words, 1, "options_words"), set_sound_volume, 0,
                                               100, kSliderStep, sound ? sound->get_SoundVolume_100() : 0));
  // Unlike the two volumes, muting belongs to the preferences, so it is saved at once and does not
  // raise the unsaved flag.
  node.add_child(std::make_unique<Node_Toggle>(Word(Vocab::options_words, 2, "options_words"),
                                               RPG::Preferences::get_IsMuted, [](bool muted) {
                                                 RPG::Preferences::set_IsMuted(muted);
                                                 RPG::Preferences::Save();
                                               }));
}

void Node_Menu_Options::set_music_volume(int32_t volume) {
  // The change is marked only when there were options to store it in; set_sound_volume keeps the
  // same rule.
  if (Game_Options* options = node_menu_options::Options()) {
    options->set_MusicVolume(volume);
    mark_changed();
  }
}

void Node_Menu_Options::set_sound_volume(int32_t volume) {
  if (Game_Options* options = node_menu_options::Options()) {
    options->set_SoundVolume(volume);
    mark_changed();
  }
}

// ---- Performance ----

void Node_Menu_Options::set_feature(bool& flag, bool on) {
  // The parameter refers to the constant itself, so it has to be written before the constants are
  // saved. The renderer's copies are refreshed last, from the new value.
  flag = on;
  RPG::Constants::Save();
  apply_feature_flags();
}

// The drawing classes hold copies of these flags, so a flag changed by other means has no effect
// on them until this runs. feature_1 has no copy here.
void Node_Menu_Options::apply_feature_flags() {
  TileMap2D::light_textures_enabled = RPG::Constants::feature_2;
  TileMap2D::render_target_cache = RPG::Constants::feature_4;
  Sprite_Base::full_size_cells = RPG::Constants::feature_16;
}

void Node_Menu_Options::populate_perf_options(ThreeNode& node) {
  // The callbacks hold a reference to the constant, not to a local: the flag passed in is a member
  // of RPG::Constants and outlives the rows. The node is used only while the row is being added.
  const auto feature = [&node](const std::string& label, bool& flag) {
    node.add_child(std::make_unique<Node_Toggle>(label, [&flag] { return flag; },
                                                 [&flag](bool on) { set_feature(flag, on); }));
  };
  feature(Vocab::performance_options_2, RPG::Constants::feature_1);
  feature(Vocab::performance_options_3, RPG::Constants::feature_2);
  feature(Vocab::performance_options_4, RPG::Constants::feature_4);
  feature(Vocab::performance_animations_label, RPG::Constants::feature_16);
  // The particle limit is not one of the constants, so it bypasses set_feature and waits for the
  // next save of the game.
  node.add_child(std::make_unique<Node_Toggle>(Vocab::performance_particles_label, Particle_Engine::get_limit_particle,
                                               [](bool on) {
                                                 Particle_Engine::set_limit_particle(on);
                                                 mark_changed();
                                               }));
}

// ---- Advanced ----

void Node_Menu_Options::populate_adv_options(ThreeNode& node) {
  using namespace node_menu_options;
  // Returns the new row, which the node owns, so that the caller can dim it in the same statement.
  auto add = [&node](const std::string& label, NodeActionHandler handler) -> Node_Menu& {
    return static_cast<Node_Menu&>(node.add_child(std::make_unique<Node_Menu>(label, std::move(handler))));
  };
  add(Vocab::language_option_label, [](ThreeNode&, int32_t) {
    // The pop must come first: pushing the language scene before it would take off the new scene
    // instead of the one on top now.
    Globals::scene_stack_pop_last();
    Globals::scene_stack_push(std::make_unique<Scene_Language>(false));
  });
  node.add_child(std::make_unique<Node_Menu_CrowdTranslation>());
  node.add_child(std::make_unique<Node_Toggle>(Vocab::advanced_stored_label, [] { return Prefs().flag_e; },
                                               [](bool on) {
                                                 Prefs().flag_e = on;
                                                 RPG::Preferences::Save();
                                               }));
  add(Word(Vocab::crash_test_words, 0, "crash_test_words"), [](ThreeNode&, int32_t) {
    RPG::ShutDownDetect::EmulateCrash(RPG::CrashPhase::Starting);
    Messages_Manager::ShowMessage(Word(Vocab::crash_test_words, 1, "crash_test_words"), 0,
                                  Messages_Manager::kWaitForPlayer);
  });
  // Wrapped, because force_cloud_recover has no connection test of its own: the dimming is what
  // stops it for a player who is offline or unregistered.
  add(Vocab::advanced_options_2, WhenEnabled(force_cloud_recover)).enabled = OnlineAndRegistered();
  add(kBackupsLabel, restore_backups);
  // Not wrapped: a dimmed row must still reach the handler, which tells the player that the game
  // is not connected.
  add(Vocab::version_check_label, force_version_check).enabled = Online();
  add(kGraphicsRepairLabel, graphics_fixitall);
}

void Node_Menu_Options::force_cloud_recover(ThreeNode&, int32_t) {
  using node_menu_options::Word;
  // Only asks. The position of the chosen answer goes to on_force_cloud_recovery_confirm, where 0
  // means no, so the declining answer has to be the first word of the list.
  Messages_Manager::EnqueueMessage({Vocab::cloud_recover_confirm}, 2, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{Word(Vocab::cloud_recover_answers, 0, "answers"),
                                                            Word(Vocab::cloud_recover_answers, 1, "answers")},
                                   on_force_cloud_recovery_confirm);
}

void Node_Menu_Options::on_force_cloud_recovery_confirm(int32_t choice) {
  if (choice == 0) return;
  node_menu_options::Log("cloud recovery: the save times are checked again");
  // The recovery itself is a hook set elsewhere; while none is set, a confirmed request leaves
  // just the log line.
  if (LoadSaveUtilities::on_forced_recovery) LoadSaveUtilities::on_forced_recovery();
}

void Node_Menu_Options::restore_backups(ThreeNode&, int32_t) {
  const int32_t slot = LoadSaveUtilities::current_slot();
  bool any_backup = false;
  // One backup of either kind for the current slot is enough to ask the question. Once one is
  // found, the remaining file test is skipped.
  for (const char* kind : {LoadSaveUtilities::kTemporaryKind, LoadSaveUtilities::kSafeKind})
    any_backup = any_backup || LoadSaveUtilities::saves().FileExists(LoadSaveUtilities::backup_file_name(kind, slot));
  if (!any_backup) {
    // Nothing to go back to: nothing to ask.
    if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_buzzer();
    return;
  }
  // Going back to the backup drops the progress since the last save: the player says so first.
  Messages_Manager::EnqueueMessage({kBackupsQuestion}, 2, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{kBackupsCancel, kBackupsConfirm},
                                   on_restore_backups_confirm);
}

void Node_Menu_Options::on_restore_backups_confirm(int32_t choice) {
  // 0 is the position of kBackupsCancel in the list of answers; swapping the two labels there
  // would turn a cancel into a restore.
  if (choice == 0) return;
  LoadSaveUtilities::RestoreBackupSaves(nullptr, 0);
}

void Node_Menu_Options::force_version_check(ThreeNode&, int32_t) {
  if (!node_menu_options::Online()) {
    // The updates come from the server: offline the check cannot run, and the player is told.
    Messages_Manager::ShowMessage(Vocab::social_not_connected, 0, Messages_Manager::kWaitForPlayer);
    return;
  }
  // The menu is left before the task is scheduled, since the task waits for a scene of type 0 on
  // top and would not find it while the menu is open.
  if (Scene_NewInterface* scene = get_scene()) scene->Esci();
  OfflineScheduler* scheduler = Globals::offline_scheduler.get();
  if (!scheduler) return;
  // The task captures nothing from the menu, which may be gone by the time it runs.
  scheduler->Schedule(std::make_shared<Common::ScheduledTask>(
      kVersionCheckTask,
      [] {
        Scene_Base* scene = Globals::get_scene();
        // False means not yet: the conditions are tested again on a later run, and the work is
        // done on the first run that meets them all. The scene is tested for null before its type
        // is read.
        if (!Scene_File::get_can_save() || !scene || scene->get_scene_type() != 0) return false;
        // The temporary save comes before the refresh, so that the current progress is on file
        // before the content may change.
        LoadSaveUtilities::save_temp();
        ContentUpdater::RefreshVersion();
        return true;
      },
      1, -1, 1));
}

void Node_Menu_Options::graphics_fixitall(ThreeNode&, int32_t) {
  // The fade-in needs only the graphics, so it happens even without a map; the picture step after
  // it needs one.
  if (Globals::graphics) Globals::graphics->fadein(kGraphicsFadeSteps);
  if (!Globals::game_map) return;
  // Picture slots may be empty, hence the test. The pictures stay in their slots and only their
  // names are cleared.
  for (const auto& picture : Game_Interpreter::get_screen().pictures)
    if (picture) picture->name.clear();
}

void Node_Menu_Options::support_request(ThreeNode&, int32_t) {
  // The row is dimmed offline but its action still runs, so the connection has to be tested here
  // as well.
  if (!node_menu_options::Online()) {
    Messages_Manager::ShowMessage(Vocab::social_not_connected, 0, Messages_Manager::kWaitForPlayer);
    return;
  }
  // The text is the fourth word of the support list; a shorter list throws in Word, before any
  // request is started.
  ProcFactory::User_SupportEmail(kSupportSubject, node_menu_options::Word(Vocab::support_words, 3, "support_words"))
      ->run();
}
