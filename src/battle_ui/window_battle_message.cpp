/*
 * Calls Window_Base's open directly and draws only while active is set.
 */
#include "battle_ui/window_battle_message.h"

void Window_BattleMessage::open() { Window_Base::open(); }

void Window_BattleMessage::Draw() {
  if (active) Window_Message::Draw();
}
