// The social page's friends, feedback, change-log and game-slot sub-pages and the profile window
// come with their own sources; until then these sub-pages stay empty and the profile row does nothing.
#include "menus/node_menu_social.h"

void Node_Menu_Social::on_populate_game_slots(ThreeNode&) {}
void Node_Menu_Social::on_populate_friendlist(ThreeNode& node) { friendlist_node = &node; }
void Node_Menu_Social::on_populate_feedbacks(ThreeNode& node) { feedback_node = &node; }
void Node_Menu_Social::on_populate_ChangeLog(ThreeNode&) {}
void Node_Menu_Social::startDetailWindow(ThreeNode&) {}
