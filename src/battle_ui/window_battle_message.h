#pragma once
// The battle's message box: it keeps its own lines, never closes, and is drawn only while a choice
// is being made in it.
#include "ui/window_message.h"

class Window_BattleMessage : public Window_Message {
 public:
  using Window_Message::Window_Message;

  void open() override;
  void close() override {}
  void Draw() override;

 protected:
  bool is_battle_box() const override { return true; }
};
