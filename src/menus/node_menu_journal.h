#pragma once
// The main menu's page of quests, achievements, secrets and the completion.
// The page's row stands in the menu; its rows come with the page's own work.
#include "app/vocab.h"
#include "menus/node_menu_main_menu.h"

class Node_Menu_Journal : public Node_Menu_MainMenu {
 public:
  static constexpr int32_t kIcon = 5;
  Node_Menu_Journal() : Node_Menu_MainMenu(Vocab::journal_title_2, kIcon) {}
};
