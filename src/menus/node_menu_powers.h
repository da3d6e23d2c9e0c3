#pragma once
// The main menu's page of the powers the party can cast outside battle.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Powers : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 2;
  Node_Menu_Powers() : Node_Menu_MainMenu(Vocab::powers_title, kIcon) {}
};
