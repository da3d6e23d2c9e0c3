/*
 * Keeps the player's mails newest first and mirrors the unread count into a game variable. A
 * server list enters through parse_messages_list, which hands the work to the next update; there,
 * known mails are dropped and the rest go to the box or, if instant, to the banner. Mail to
 * oneself goes straight into the box, other mail to the web service. The current mailbox and the
 * banner live in function-local statics, made on first use and replaceable at run time.
 */
#include "online/game_mailbox.h"
#include "online/reply_parsing.h"

#include <algorithm>
#include <regex>
#include <unordered_set>

#include "app/globals.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "online/game_icon_log.h"
#include "online/procedure_data.h"
#include "online/web_services.h"
#include "online/window_instant_message.h"
#include "online/wire_protocol.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/io_errors.h"
#include "util/ext_generic.h"
#include "util/log.h"

namespace {

std::shared_ptr<Game_MailBox>& instance() {
  static std::shared_ptr<Game_MailBox> mailbox;
  return mailbox;
}

// The banner lives from the first instant mail until the game object it was drawn for goes.
std::unique_ptr<Window_InstantMessage>& banner() {
  static std::unique_ptr<Window_InstantMessage> window;
  return window;
}

// The pieces of `text` between any of the separators, empty ones kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::string joined = Ext_Generic::MyReplace(text, Game_MailBox::kLineSeparatorEscaped, Game_MailBox::kLineSeparator);
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t end = joined.find(Game_MailBox::kLineSeparator, start);
    // At the last piece `end` is npos, so the length is huge and substr takes all that remains.
    // Text without a separator comes back as one piece.
    pieces.push_back(joined.substr(start, end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

Common::Log* Game_MailBox::log_ = nullptr;

Game_MailBox& Game_MailBox::get_instance() {
  // Also makes a new box after set_instance was given null. Do not keep the returned reference
  // across set_instance, which may free the box.
  if (!instance()) instance() = std::make_shared<Game_MailBox>();
  return *instance();
}

void Game_MailBox::set_instance(std::shared_ptr<Game_MailBox> mailbox) { instance() = std::move(mailbox); }

void Game_MailBox::count_unread() const {
  const int32_t unread = unread_count();
  if (Globals::game_variables) Globals::game_variables->set_Item(kUnreadVariable, unread);
  // Icon 0 ends the waiting mail icon, which has no time limit of its own.
  if (unread == 0 && Globals::game_log) {
    Globals::game_log->Process_IconNotification(0, Game_IconLog::kMailId, Game_IconLog::kMailId);
  }
}

void Game_MailBox::AddMail(Net_Mail mail) {
  mail.read = false;
  mails.insert(mails.begin(), std::move(mail));
  // The box holds as many as it stores: the oldest go first.
  if (mails.size() > static_cast<size_t>(kMaxStoredMails)) mails.erase(mails.begin() + kMaxStoredMails, mails.end());
  // Does not need count_unread: the mail just put in front is unread, so there is no icon to end.
  if (Globals::game_variables) Globals::game_variables->set_Item(kUnreadVariable, unread_count());
}

void Game_MailBox::DelMail(const Net_Mail& mail) {
  // Both ids are copied first because `mail` may be an element of `mails`; after the erase the
  // reference could name another mail or none.
  const int32_t local_id = mail.local_id;
  const int64_t server_id = mail.server_id;
  std::erase_if(mails, [local_id](const Net_Mail& kept) { return kept.local_id == local_id; });
  // Only mails with a positive server id are removed on the server; others exist just in this box.
  if (server_id > 0) RUVev::WebServices::RemoveMail(server_id);
  count_unread();
}

void Game_MailBox::readMail(Net_Mail& mail) {
  mail.read = true;
  // Done before the message test, so the mail counts as read even when there is no message window
  // to show it.
  count_unread();
  if (!Globals::game_message) return;
  Globals::game_message->position = 1;
  Globals::game_message->visible = true;
  for (const std::string& piece : SplitLines(mail.body)) {
    // An empty piece is replaced by the text code, so a mail with an empty body shows its code
    // once.
    Globals::game_message->add_texts(piece.empty() ? mail.textCode : piece, false);
  }
}

void Game_MailBox::SendMail(Net_Mail mail, const Callback& callback) {
  // Tested before the display name, so mail to oneself needs neither a name nor a request. The
  // callback is not called on this path.
  if (mail.recipient == Net_Mail::kSelfRecipient) {
    AddMail(std::move(mail));
    return;
  }
  if (RPG::Preferences::get_displayname().empty()) {
    if (log_) log_->log("mail " + mail.textCode + " to " + mail.recipient + " not sent: no display name");
    if (callback) callback(std::string(Wire::kFailure) + "no display name");
    return;
  }
  const std::string recipient =
      mail.recipient == Net_Mail::kBroadcastRecipient ? std::string(Wire::kBroadcastRecipient) : mail.recipient;
  RUVev::WebServices::SendMail(recipient, mail.textCode, mail.parameters, mail.kind, callback);
}

void Game_MailBox::parse_messages_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
  std::string reply = data ? data->get<std::string>(ProcedureData::kReplyText).value_or("") : std::string();
  // The reply is copied out now, while the mailbox is looked up only when the update runs, so a
  // box swapped in meanwhile gets the mails. `done` follows once they are in, and reports true
  // even for an empty list.
  Globals::RunOnNextUpdate([data, done = std::move(done), reply = std::move(reply)] {
    get_instance().apply_messages_list(reply);
    if (done) done(true, data);
  });
}

void Game_MailBox::apply_messages_list(const std::string& reply) {
  // Server id 0 marks a mail without an identity of its own, so such mails are never treated as
  // repeats.
  std::unordered_set<int64_t> known;
  for (const Net_Mail& mail : mails) {
    if (mail.server_id != 0) known.insert(mail.server_id);
  }
  std::vector<Net_Mail> fresh;
  for (const std::string& line : ReplyParsing::ParseMailLines(reply)) {
    std::optional<Net_Mail> mail = Net_Mail::FromLine(line);
    if (!mail) {
      if (log_) log_->log("a line of the mail list was skipped: " + line.substr(0, 80));
      continue;
    }
    // A list may repeat a mail the box holds, or name one twice.
    if (mail->server_id != 0 && !known.insert(mail->server_id).second) continue;
    fresh.push_back(std::move(*mail));
  }
  if (fresh.empty()) return;
  // Must come before the loop, which moves the mails out of `fresh`. The list is not empty here,
  // so the iterator can be dereferenced.
  newest_date = std::max_element(fresh.begin(), fresh.end(), [](const Net_Mail& a, const Net_Mail& b) {
                  return a.date < b.date;
                })->date;
  // AddMail inserts at the front, so lines A, B, C end as C, B, A ahead of the older mails: the
  // last line counts as the newest.
  for (Net_Mail& mail : fresh) {
    if (mail.kind == Net_Mail::kInstantKind)
      showMailInInstantWindow(mail);
    else
      AddMail(std::move(mail));
  }
}

// The first instant mail creates the window and later ones reuse it. These mails never enter
// `mails`, so they are neither counted as unread nor saved.
void Game_MailBox::showMailInInstantWindow(const Net_Mail& mail) {
  if (!banner()) banner() = std::make_unique<Window_InstantMessage>();
  banner()->set_text(mail.body.empty() ? mail.textCode : mail.body, 1);
}

// Null until the first instant mail, and again after ResetBanner.
Window_InstantMessage* Game_MailBox::instant_window() { return banner().get(); }

void Game_MailBox::ResetBanner() { banner().reset(); }

int32_t Game_MailBox::unread_count() const {
  return static_cast<int32_t>(
      std::count_if(mails.begin(), mails.end(), [](const Net_Mail& mail) { return !mail.read; }));
}

// The read flag follows each mail's own record; binary_read relies on exactly this order.
void Game_MailBox::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(kRecordVersion);
  writer.WriteInt64(newest_date);
  writer.WriteInt32(static_cast<int32_t>(mails.size()));
  for (const Net_Mail& mail : mails) {
    mail.binary_write(writer);
    writer.WriteBoolean(mail.read);
  }
}

void Game_MailBox::binary_read(Common::BinaryReader& reader) {
  mails.clear();
  newest_date = 0;
  try {
    reader.ReadInt32();
    const int64_t newest = reader.ReadInt64();
    // A negative count becomes 0 and an oversized one is held to the limit, so a damaged number
    // cannot drive the loop.
    const int32_t count = std::clamp(reader.ReadInt32(), 0, kMaxStoredMails);
    std::vector<Net_Mail> read;
    for (int32_t i = 0; i < count; ++i) {
      Net_Mail mail;
      mail.binary_read(reader);
      mail.read = reader.ReadBoolean();
      read.push_back(std::move(mail));
    }
    // The box is filled only after all mails were read, so a record that breaks off at the third
    // mail does not leave two behind. Exceptions other than IOError pass on to the caller.
    mails = std::move(read);
    newest_date = newest;
  } catch (const Common::IOError&) {
    // A damaged record: the mailbox stays empty.
  }
}
