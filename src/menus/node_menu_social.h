#pragma once
// The main menu's page of the account, friends, messages, feedback and game slots.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Social : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 4;
  Node_Menu_Social() : Node_Menu_MainMenu(Vocab::social_title, kIcon) {}
};
