/*
 * Builds the menu's page nodes and puts several reasons to wait in front of the base scene's frame
 * step. Clicks gather in a history shared by all instances of the scene; when it matches the
 * stored order, the running menu is looked up and its mode flipped. The flip only marks the tree
 * for rebuilding, and the next Update replaces it before doing anything else. Update then gives
 * way in turn to the profile window, the text entry, running procedures and a requested load, and
 * otherwise hands over to the base step.
 */
#include "menus/scene_new_menu.h"

#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "app/vocab.h"
#include "menus/node_menu_battle_powers.h"
#include "menus/node_menu_debug.h"
#include "menus/node_menu_inventory.h"
#include "menus/node_menu_journal.h"
#include "menus/node_menu_options.h"
#include "menus/node_menu_powers.h"
#include "menus/node_menu_rizidazud.h"
#include "menus/node_menu_social.h"
#include "ui/window_detailed_social.h"
#include "menus/node_menu_status.h"
#include "online/procedure.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_loading.h"
#include "ui/scene_registry.h"
#include "ui/window_text_input.h"

namespace scene_new_menu {

// Without a switches object every switch counts as off, so no page is hidden.
bool SwitchOn(int32_t id) { return Globals::game_switches && Globals::game_switches->get_Item(id); }

}  // namespace scene_new_menu

FixedList<int32_t>& Scene_NewMenu::click_history() {
  static FixedList<int32_t> history(int32_t(kDeveloperSequence.size()));
  return history;
}

// The tree must exist before an index can be set in it. Calling build here, not in a base
// constructor, lets virtual calls made inside it reach this class's overrides.
Scene_NewMenu::Scene_NewMenu() {
  build();
  click_history().clear();
  set_index(1);
}

void Scene_NewMenu::terminate() {
  Scene_NewInterface::terminate();
  Node_Menu_Options::keep_changes();
}

void Scene_NewMenu::RegisterScenes() {
  SceneRegistry::set_factory(SceneRequest::Menu, [] { return std::make_unique<Scene_NewMenu>(); });
  SceneRegistry::set_factory(SceneRequest::Interface, [] { return std::make_unique<Scene_NewMenu>(); });
}

void Scene_NewMenu::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  // Reset first because this method also runs on a rebuild; if the social page is hidden this
  // time, the pointer stays null and get_social_node returns null.
  social_node = nullptr;
  // The page is made only when its switch is off: order 4, for instance, tests switch 225. A
  // hidden page is never constructed and yields null.
  const auto page = [this](size_t order, auto make) {
    if (!scene_new_menu::SwitchOn(kHidingSwitches[order])) return &addNodeToCurrent(make());
    return static_cast<ThreeNode*>(nullptr);
  };
  page(0, [] { return std::make_unique<Node_Menu_Inventory>(); });
  page(1, [] { return std::make_unique<Node_Menu_Status>(); });
  page(2, [] { return std::make_unique<Node_Menu_Powers>(); });
  page(3, [] { return std::make_unique<Node_Menu_BattlePowers>(); });
  social_node = static_cast<Node_Menu_Social*>(page(4, [] { return std::make_unique<Node_Menu_Social>(); }));
  page(5, [] { return std::make_unique<Node_Menu_Journal>(); });
  page(6, [] { return std::make_unique<Node_Menu_Rizidazud>(); });
  page(7, [] { return std::make_unique<Node_Menu_Options>(); });
  // This page must stay the last one added, because rebuild_pages finds it as the last child.
  if (developer_mode) addNodeToCurrent(std::make_unique<Node_Menu_Debug>());
}

void Scene_NewMenu::clicked_item(ThreeNode&, int32_t index) {
  FixedList<int32_t>& history = click_history();
  history.Add(index + 1);
  if (history.size() != kDeveloperSequence.size()) return;
  if (!std::equal(kDeveloperSequence.begin(), kDeveloperSequence.end(), history.begin())) return;
  // The method is static and has no menu of its own; if the current scene is not this menu, the
  // cast gives null and nothing happens.
  if (auto* menu = dynamic_cast<Scene_NewMenu*>(Globals::get_scene())) menu->ToggleDevMode();
}

void Scene_NewMenu::ToggleDevMode() {
  developer_mode = !developer_mode;
  if (Globals::game_switches) Globals::game_switches->set_Item(kDeveloperSwitch, developer_mode);
  Messages_Manager::ShowMessage(Vocab::developer_mode_text + " " +
                                    (developer_mode ? Vocab::developer_mode_on : Vocab::developer_mode_off),
                                0, Messages_Manager::kAutoClose);
  invalidatePauseMenu();
  // The click that switched it is running inside the old tree: the new one is built next update.
  rebuild_pending_ = true;
}

void Scene_NewMenu::rebuild_pages() {
  rebuild_pending_ = false;
  // Rebuilds still waiting were asked for on the old tree, so they are dropped before it is
  // replaced.
  pending_repopulations.clear();
  PopulateThreeStructure();
  root->populate(*this);
  if (!root->has_children()) {
    // With no page left, the cursor rests on the root, and the base step answers a current node
    // without a parent by calling Esci.
    current = root.get();
    return;
  }
  // Outside developer mode the second page is picked, or the only one: eight pages give index 1,
  // one page gives 0.
  const int32_t pick = developer_mode ? root->child_count() - 1 : std::min(1, root->child_count() - 1);
  current = &root->get_child(0);
  set_index(pick);
  repopulate(root.get());
}

void Scene_NewMenu::Update() {
  if (rebuild_pending_) rebuild_pages();
  // The profile window is modal: while it shows, it alone is updated (it closes itself).
  if (Window_DetailedSocial* profile = Node_Menu_Social::detail_window.get(); profile && profile->visible) {
    profile->Update();
    return;
  }
  if (Window_TextInput* input = get_text_input_window(); input && input->visible) {
    input->Update();
    return;
  }
  // Queued messages skip both waits, so that the base step can update the message window even
  // while a procedure runs.
  if (Messages_Manager::queued() == 0) {
    using State = Procedure::ProcedureState;
    const auto running = [](const auto& p) { return p && p->get_state() == State::running; };
    if (std::any_of(running_procedures.begin(), running_procedures.end(), running)) {
      // A page's online work runs: the menu waits for it, and forgets what has ended meanwhile.
      std::erase_if(running_procedures, [](const auto& p) {
        // A null entry counts as completed and is removed with the ended ones.
        const State state = p ? p->get_state() : State::completed;
        return state == State::aborted || state == State::completed || state == State::ended_with_aborts;
      });
      return;
    }
    Game_Temp* temp = Globals::game_temp.get();
    if (temp && temp->get_next_scene() == Scene_Loading::kLoadRequest) {
      // The file is determined only while the load guard is unset, but the menu stays halted for
      // as long as the request stands.
      if (!LoadSaveUtilities::get_load_guard()) LoadSaveUtilities::determine_load_file();
      return;
    }
  }
  Scene_NewInterface::Update();
}
