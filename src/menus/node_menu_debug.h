#pragma once
// The main menu's page of the developer tools, shown in developer mode.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Debug : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 7;
  Node_Menu_Debug() : Node_Menu_MainMenu(Vocab::debug_title, kIcon) {}
};
