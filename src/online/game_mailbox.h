#pragma once
// The in-game mailbox: the mails this player received, newest first, saved with the game. Mails
// for this player are delivered straight into it; mails for others need the online services.
//
// Record: Int32 version, Int64 newest_date, Int32 count, then per mail its record and its read
// flag.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/net_mail.h"
#include "util/ibinarizable.h"

namespace Common {
class Log;
}

class Game_MailBox : public IBinarizable {
 public:
  static constexpr int32_t kRecordVersion = 2760;
  // A saved mailbox keeps at most this many mails.
  static constexpr int32_t kMaxStoredMails = 1000;
  // The game variable that holds the number of unread mails.
  static constexpr int32_t kUnreadVariable = 235;

  // Receives the server's reply to a sent mail.
  using Callback = std::function<void(const std::string&)>;

  // The process-wide mailbox, made empty on first use.
  static Game_MailBox& get_instance();
  // Replaces the process-wide mailbox (a loaded save); null drops it.
  static void set_instance(std::shared_ptr<Game_MailBox> mailbox);
  // Where mails that cannot be sent are reported; nothing is written while unset.
  static void set_log(Common::Log* log) { log_ = log; }

  // Puts the mail first, unread, and counts the unread mails into their variable.
  void AddMail(Net_Mail mail);
  // A mail for this player goes into the mailbox; the callback is not called. Mails for others
  // need a display name and the online services.
  void SendMail(Net_Mail mail, const Callback& callback);
  int32_t unread_count() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  // A record that cannot be read leaves the mailbox empty.
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<Net_Mail> mails;
  // The newest date of the last server list that brought new mails.
  int64_t newest_date = 0;

 private:
  static Common::Log* log_;
};
