#pragma once
// The main menu's page of the skills each member takes into battle, by slot.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_BattlePowers : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 3;
  Node_Menu_BattlePowers() : Node_Menu_MainMenu(Vocab::battle_powers_title, kIcon) {}
};
