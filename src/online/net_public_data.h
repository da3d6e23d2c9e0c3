#pragma once
// The player's public party record and the friends' records it last saw. The own record is rebuilt
// from the game (with the published arena configuration over it) and sent to the server when it
// changed; the friends' records are downloaded on request, and what they carry is applied here: the
// messages they left on maps become signs, and a few shared game variables are copied from one of
// them. The whole lives in the save header.
//
// Friends' records are outside input: a record judged as cheating is kept but never applied, and a
// message becomes a sign that can only show its text.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/public_data.h"
#include "util/ibinarizable.h"

class FileManager;
class ProcedureData;
class SingleBattleConfiguration;

class Net_PublicData : public IBinarizable, public std::enable_shared_from_this<Net_PublicData> {
 public:
  // The first integer of a public record in its current form.
  static constexpr int32_t kRecordVersion = 2760;
  // Set when the troop could not build an online opponent; cleared by the next successful set-up.
  static inline bool public_data_error = false;
  // A downloaded challenger waits to be fought; the troop's set-up clears it when it uses it.
  static inline bool pending_challenge = false;

  // The game variables a record publishes, in record order, and at the same place the local
  // variable that receives what a friend published under that id.
  static constexpr int32_t kSharedCount = 18;
  static const std::array<int32_t, kSharedCount> published_variables;
  static const std::array<int32_t, kSharedCount> received_variables;
  // The arena background chosen by the player.
  static constexpr int32_t kBattlebackVariable = 234;
  // Ids of the signs placed for friends' messages start here, above any map's own events.
  static constexpr int32_t kFirstMessageEventId = 9000;

  // The files of the save storage: the record written by each commit, the copy being uploaded and
  // the copy the server confirmed.
  static constexpr const char* kNewRecordFile = "public_new.pub";
  static constexpr const char* kUploadFile = "public_upload.pub";
  static constexpr const char* kSentFile = "public_sent.pub";

  Net_PublicData() = default;
  // A copy holds the records only; no refresh runs for it.
  Net_PublicData(const Net_PublicData& other)
      : IBinarizable(other),
        std::enable_shared_from_this<Net_PublicData>(),
        my_data(other.my_data),
        friends_data(other.friends_data) {}
  Net_PublicData& operator=(const Net_PublicData& other) {
    my_data = other.my_data;
    friends_data = other.friends_data;
    return *this;
  }

  // The world's instance, made empty when the world has none yet (a new game).
  static Net_PublicData& instance();

  // The save-header block: the player's record, a reserved 0, the friend count and the friends'
  // named records.
  void binary_write(Common::BinaryWriter& writer) const override;
  // A block without friends keeps the friends' records already in memory.
  void binary_read(Common::BinaryReader& reader) override;
  // The block as binary_write makes it.
  std::vector<uint8_t> saved_block() const;

  // Rebuilds the own record and, for a registered account, uploads it when it differs from the
  // copy the server last confirmed. Game thread. `done`, when given, learns whether the server
  // holds the record now (on the thread of the last reply; not called without an account).
  void commit(std::function<void(bool)> done = nullptr);
  // Hex MD5 of a stored file; none when it does not exist.
  static std::optional<std::string> getMd5(FileManager& files, const std::string& name);
  void refreshMyData();
  static PublicData generate_public_data_from_local_state();
  static PublicData unbuilt_record();
  static void ApplyBattleConfigOnPublicData(const SingleBattleConfiguration& config, PublicData& record);
  // The server's answer to the record summary: success moves the upload copy over the sent one.
  // True when it did.
  static bool completedCommit(const std::string& reply);

  // Downloads the friends' records and applies them; `done` runs on the game thread once the last
  // one is in. A refresh already running ignores the call; a failed friends list never calls it.
  void refresh_net_data(std::function<void()> done);
  void update_net_messages();
  void update_net_variables();
  void remove_net_messages();
  // Removes the own messages of that sign and publishes the change when there were any.
  void remove_message(int32_t map_id, int32_t event_id);
  bool is_refreshing() const { return refreshing_; }

  // Until the first commit builds it, the own record holds no actors and the perks a new party
  // starts with: the perks any reader gives a record without any, so that a save made before the
  // first build reads back as it was written.
  PublicData my_data = unbuilt_record();
  std::map<std::string, PublicData> friends_data;

 private:
  void totalListReceived(bool ok, const std::shared_ptr<ProcedureData>& data);
  void on_PublicDataReceived(bool ok, const std::shared_ptr<ProcedureData>& data);
  void download_next();
  void finish_refresh();

  std::map<std::string, PublicData> incoming_data_;
  std::deque<std::string> queue_;
  std::function<void()> on_refreshed_;
  std::atomic<bool> refreshing_ = false;
  static inline int32_t next_event_id_ = kFirstMessageEventId;
};
