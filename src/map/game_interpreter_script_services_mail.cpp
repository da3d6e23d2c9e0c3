// The script line that puts a mail of the game into the player's mailbox: mail <sender> <text code>.
#include <regex>
#include <string>

#include "map/game_interpreter.h"
#include "map/script_keywords.h"
#include "online/game_mailbox.h"
#include "online/net_mail.h"

void Game_Interpreter::send_message(const std::string& line) {
  static const std::regex pattern{std::string(ScriptKeywords::kMailPattern)};
  std::smatch match;
  if (!std::regex_search(line, match, pattern)) throw ContentError("a mail line needs a sender and a text code: " + line);
  Net_Mail mail;
  mail.sender = match[1].str();
  mail.textCode = match[2].str();
  mail.RefreshLocalization();
  Game_MailBox::get_instance().SendMail(std::move(mail), nullptr);
}
