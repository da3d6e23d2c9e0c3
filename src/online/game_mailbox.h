#pragma once
// The in-game mailbox: the mails this player received, newest first, saved with the game. Mails
// for this player are delivered straight into it, mails for others go to the server, and the
// server's mail list adds the new ones (instant mails only show in a banner and are never kept).
//
// Record: Int32 version, Int64 newest_date, Int32 count, then per mail its record and its read
// flag.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/net_mail.h"
#include "online/procedure.h"
#include "util/ibinarizable.h"

namespace Common {
class Log;
}
class ProcedureData;
class Window_InstantMessage;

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
  static Common::Log* get_log() { return log_; }
  // The lines a mail's body is split into when it is read.
  static constexpr const char* kLineSeparator = "\n";
  static constexpr const char* kLineSeparatorEscaped = "\\n";

  // Puts the mail first, unread, and counts the unread mails into their variable.
  void AddMail(Net_Mail mail);
  // Removes the mail (by local id), and from the server when it came from there.
  void DelMail(const Net_Mail& mail);
  // Marks the mail read and shows its body (its text for a typed message) in the message box.
  void readMail(Net_Mail& mail);
  // A mail for this player goes into the mailbox; the callback is not called. A mail for another
  // player or for everybody goes to the server, whose reply reaches the callback; without a
  // display name nothing is sent and the callback gets a failure.
  void SendMail(Net_Mail mail, const Callback& callback);
  int32_t unread_count() const;
  // The last step of the mail-list procedure: on the game thread, the new mails of the list (by
  // server id) are added, the instant ones shown in the banner; then the step reports success.
  static void parse_messages_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
  // Adds the new mails of a list reply; game thread.
  void apply_messages_list(const std::string& reply);
  void showMailInInstantWindow(const Net_Mail& mail);
  // The banner, once an instant mail was shown.
  static Window_InstantMessage* instant_window();
  // Drops the banner with the game that showed it (its pictures belong to that game's device).
  static void ResetBanner();

  void binary_write(Common::BinaryWriter& writer) const override;
  // A record that cannot be read leaves the mailbox empty.
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<Net_Mail> mails;
  // The newest date of the last server list that brought new mails.
  int64_t newest_date = 0;

 private:
  // Variable 235, and the mail icon of the game log gone once nothing is unread.
  void count_unread() const;

  static Common::Log* log_;
};
