#include "online/game_mailbox.h"

#include <algorithm>

#include "app/globals.h"
#include "data/preferences.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/io_errors.h"
#include "util/log.h"

namespace {

std::shared_ptr<Game_MailBox>& instance() {
  static std::shared_ptr<Game_MailBox> mailbox;
  return mailbox;
}

}  // namespace

Common::Log* Game_MailBox::log_ = nullptr;

Game_MailBox& Game_MailBox::get_instance() {
  if (!instance()) instance() = std::make_shared<Game_MailBox>();
  return *instance();
}

void Game_MailBox::set_instance(std::shared_ptr<Game_MailBox> mailbox) { instance() = std::move(mailbox); }

void Game_MailBox::AddMail(Net_Mail mail) {
  mail.read = false;
  mails.insert(mails.begin(), std::move(mail));
  Globals::game_variables->set_Item(kUnreadVariable, unread_count());
}

void Game_MailBox::SendMail(Net_Mail mail, const Callback&) {
  if (mail.recipient == Net_Mail::kSelfRecipient) {
    AddMail(std::move(mail));
    return;
  }
  if (RPG::Preferences::get_displayname().empty()) return;
  // Sending to other players waits for the online services.
  if (log_) log_->log("mail " + mail.textCode + " to " + mail.recipient + " not sent: the online services are not available");
}

int32_t Game_MailBox::unread_count() const {
  return static_cast<int32_t>(std::count_if(mails.begin(), mails.end(), [](const Net_Mail& mail) { return !mail.read; }));
}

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
    const int32_t count = std::clamp(reader.ReadInt32(), 0, kMaxStoredMails);
    std::vector<Net_Mail> read;
    for (int32_t i = 0; i < count; ++i) {
      Net_Mail mail;
      mail.binary_read(reader);
      mail.read = reader.ReadBoolean();
      read.push_back(std::move(mail));
    }
    mails = std::move(read);
    newest_date = newest;
  } catch (const Common::IOError&) {
    // A damaged record: the mailbox stays empty.
  }
}
