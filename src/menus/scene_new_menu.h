#pragma once
// The in-game main menu: a node-tree scene whose first column lists the pages (inventory, status,
// powers, battle powers, social, journal, encyclopedia, options, and the developer page in
// developer mode), each hidden while its switch is on. It opens on the second page. Five clicks on
// entries in a stored order switch the developer mode. While a page's online procedure runs, or a
// load is asked for, the menu waits.
#include <array>
#include <cstdint>

#include "menus/scene_new_interface.h"
#include "util/fixed_list.h"

class Node_Menu_Social;

class Scene_NewMenu : public Scene_NewInterface {
 public:
  // The switches that hide the pages, in page order.
  static constexpr std::array<int32_t, 8> kHidingSwitches = {221, 222, 223, 224, 225, 226, 227, 228};
  // The developer-mode switch the flag is mirrored in.
  static constexpr int32_t kDeveloperSwitch = 16;
  // The entry numbers (index + 1) of the five clicks that switch the developer mode, in order.
  static constexpr std::array<int32_t, 5> kDeveloperSequence = {1, 2, 1, 2, 1};

  Scene_NewMenu();

  void PopulateThreeStructure() override;
  void Update() override;
  // Closing the menu keeps the options changed in it (they travel with the saved game).
  void terminate() override;

  // One click of an entry for the developer-mode switch.
  static void clicked_item(ThreeNode& node, int32_t index);
  // Switches the developer mode; the tree is rebuilt at the next update.
  void ToggleDevMode();

  Node_Menu_Social* get_social_node() const { return social_node; }
  // The last five entry numbers clicked.
  static FixedList<int32_t>& click_history();

  // Registers the menu for the map's menu and interface requests.
  static void RegisterScenes();

 private:
  // Builds the pages anew (after a developer-mode switch) and selects the developer page or the
  // second page.
  void rebuild_pages();

  Node_Menu_Social* social_node = nullptr;
  bool rebuild_pending_ = false;
};
