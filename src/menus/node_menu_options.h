#pragma once
// The main menu's page of the settings, credits and support.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Options : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 7;
  Node_Menu_Options() : Node_Menu_MainMenu(Vocab::options_page_1, kIcon) {}
};
