#pragma once
// The main menu's page of the party's status and tactics, and the order of its members.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Status : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 1;
  Node_Menu_Status() : Node_Menu_MainMenu(Vocab::status_description_1, kIcon) {}
};
