#pragma once
// The main menu's page of the encyclopedia of what the party has met.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Rizidazud : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 6;
  Node_Menu_Rizidazud() : Node_Menu_MainMenu(Vocab::encyclopedia_title, kIcon) {}
};
