#pragma once
// One mail of the in-game mailbox. A mail of the game (from a map event or the server) names its
// texts by a code of the localised data texts; a message typed by a friend carries its text in
// the code itself and has no localised fields.
#include <cstdint>
#include <optional>
#include <string>

#include "util/ibinarizable.h"

class Net_Mail : public IBinarizable {
 public:
  // The recipient that means this player: such mails stay in the local mailbox.
  static constexpr const char* kSelfRecipient = "me";
  // The recipient of a mail for everybody.
  static constexpr const char* kBroadcastRecipient = "all";
  // A column of the text row that stands for "no text here".
  static constexpr const char* kSkipMarker = "-";
  static constexpr const char* kDefaultSubject = "";
  static constexpr const char* kDefaultParameters = "";
  // The recipient line when this player has no display name.
  static constexpr const char* kNoDisplayName = "?";
  // Mails of this kind are shown in a banner and never stored.
  static constexpr int32_t kInstantKind = 10;
  // The version written before each record.
  static constexpr int32_t kRecordVersion = 2760;

  // A new empty mail for this player, dated now, with a random local id.
  Net_Mail();
  // A mail to send: undated, localised from its code.
  Net_Mail(std::string recipient, std::string sender, std::string text_code);
  // One line of the server's mail list, "id;sender;text code;parameters;date;kind", localised. A
  // line of fewer than three fields gives none.
  static std::optional<Net_Mail> FromLine(const std::string& line);

  // Fills the title, subject, recipient line and body from the localised data texts by the text
  // code; a code without texts leaves them as they are. A body whose parameters do not fit its
  // text is kept unformatted and logged.
  void RefreshLocalization();

  // Version, recipient, sender, text code, parameters, server id, date, kind. Reading refreshes
  // the localised fields after the texts.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string textCode;
  std::string title;
  std::string subject;
  std::string recipient_name;
  std::string body;
  std::string recipient = kSelfRecipient;
  std::string sender;
  // Values for the body's {0}, {1}, ... separated by commas.
  std::string parameters = kDefaultParameters;
  // Identifies the mail inside the mailbox.
  int32_t local_id = 0;
  bool read = false;
  // 0 for a mail that did not come from the server.
  int64_t server_id = 0;
  // Unix time in seconds.
  int64_t date = 0;
  int32_t kind = 0;
};
