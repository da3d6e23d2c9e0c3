#pragma once
// The player's standing with the online services and the client of the social and ladder services:
// whether this device has an account and is connected, the arena rank, the friends list, player
// feedback, the ladder requests, the ranked-battle exchange (three opponents, one challenger, the
// battle start) and the upload of a ranked battle's recording and result.
//
// Threads: replies arrive on worker threads. Every handler that changes game state (variables,
// party items, the message model, the lists and numbers below) hands its work to the game thread
// with Globals::RunOnNextUpdate first, so scenes read all of this on the game thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/game_change_log.h"
#include "online/procedure.h"

class Game_BattleRecording;

// One entry of the friends list.
struct FriendConnection {
  enum ConnectionType : int32_t { Received = 0, Sent = 1, Friend = 2 };
  FriendConnection(std::string name_, ConnectionType type_, int32_t rank_)
      : name(std::move(name_)), rank(rank_), type(type_) {}
  std::string name;
  int32_t rank = 1;
  ConnectionType type = Friend;
  bool operator==(const FriendConnection&) const = default;
};

// One player feedback entry.
struct Feedback {
  Feedback(int32_t id_, int32_t likes_, std::string text_) : text(std::move(text_)), id(id_), likes(likes_) {}
  std::string text;
  int32_t id = 0;
  int32_t likes = 0;
  bool liked = false;
};


namespace SocialUtilities {

// True while the game is connected to the online services: set by every ping's answer and by a
// log-in the server accepted, on the game thread.
inline bool connesso = false;
// What the web client learned of the connection (any thread); the flag follows on the next update.
void learn_connection(bool online);
// The connection flag; when it is off, shows the not-connected popup and answers false.
bool check_connesso();

// An account with a user name that is not blank.
bool get_is_registered();

// The player's arena rank, kept in game variable 97; 0 while none is known or no game is loaded.
inline constexpr int32_t kRankVariable = 97;
int32_t get_Rank();
void set_Rank(int32_t rank);

// Game variables of the social client.
inline constexpr int32_t kFriendCountVariable = 96;
inline constexpr int32_t kRankedStateVariable = 308;
inline constexpr int32_t kLadderTierVariable = 310;
// The arena currency among the party's items.
inline constexpr int32_t kArenaCurrencyItem = 100;
// Achievements for a ranked battle that ended in the first or the second tier.
inline constexpr int32_t kTierOneAchievement = 27;
inline constexpr int32_t kTierTwoAchievement = 28;
// Values of the ranked-battle state variable.
enum RankedState : int32_t {
  kBattleStarted = 1,
  kNoOpponent = 2,
  kOfflineRegistered = 3,
  kConnectionError = 4,
  kNotRegistered = 5,
  kBackOrTimeout = 6,
  kRefusedWithText = 7,
  kRefused = 8,
};
// The version of the game the arena sees.
inline constexpr int32_t kGameVersion = 2760;

// Text entries: the feedback length allowed and the longest message.
inline constexpr size_t kFeedbackMinLength = 10;
inline constexpr size_t kFeedbackMaxLength = 199;
inline constexpr size_t kMessageMaxLength = 200;
// The widths of the text-entry windows.
inline constexpr int32_t kFeedbackEntryWidth = 416;
inline constexpr int32_t kMessageEntryWidth = 450;
inline constexpr int32_t kFriendEntryWidth = 384;

// ---- State (game thread) ----
inline std::vector<Feedback> feedback_list;
inline std::vector<FriendConnection> friend_list;
inline std::vector<Game_ChangeLog> change_log_list;
inline std::string selected_friend;
inline std::string challenger_name;
inline std::string challenger_id;
inline int32_t challenger_stat_a = 0;
inline int32_t challenger_stat_b = 0;
inline int32_t rank_points = 0;
inline int32_t rank_objective = -1;
inline int32_t rank_points_next = 0;
inline int32_t rank_points_beyond = 0;
inline int32_t rank_points_floor = 0;
inline int32_t result_extra_1 = 0;
inline int32_t result_extra_2 = 0;
inline bool result_done = false;
inline bool result_accepted = false;
inline int32_t last_result = 0;
inline int32_t sent_result = 0;
inline std::string last_recording_name;
inline std::string last_result_word;
inline std::vector<std::string> opponent_names;
// The ladder service's name for this device; filled with a default on first use when empty.
inline std::string client_identifier;
// Set when the download of the three proposed opponents' records failed.
inline bool opponent_data_failed = false;

// What the opponent selection reads about its request (it clears them before each request).
namespace OpponentRequest {
inline bool request_done = false;
inline int64_t expiry_time = -1;
inline std::string server_message;
inline bool wait_notice = false;
inline bool limit_notice = false;
// Each opponents request takes the next number; replies to an older one are dropped, so a set that
// was asked for and then replaced (a refresh, an expiry, a scene left and opened again) never lands.
inline uint32_t serial = 0;
// Set when the current request brought a new set of names.
inline bool new_set = false;
}  // namespace OpponentRequest

// Everything above back to its start value (tests, a new account).
void Reset();
std::string ClientId();
// The party's average level, truncated; 0 without a party.
int32_t AveragePartyLevel();

// ---- Text-entry steps ----
void InsertFeedbackText(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void InsertTextForSendMessage(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void InsertNameForSendRequest(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
// What the three steps do with the accepted text (none: cancelled); the step's callback gets the result.
void AcceptFeedbackText(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                        const ProcedureNodeCallback& done);
void AcceptMessageText(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                       const ProcedureNodeCallback& done);
void AcceptFriendName(const std::optional<std::string>& text, const std::shared_ptr<ProcedureData>& data,
                      const ProcedureNodeCallback& done);

// ---- Steps that apply a reply (each hands its work and its callback to the game thread) ----
void parse_feedback_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void parse_friend_list(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void rimuoviAmico(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void accettaRichiesta(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);
void declinaRichiesta(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done);

// ---- Parsers (pure; any thread) ----
std::vector<Game_ChangeLog> changelog_Traduction(const std::string& reply);
std::vector<Feedback> feedBack_Traduction(const std::string& reply);
std::vector<FriendConnection> responseTraduction(const std::string& reply);
// Applies a rank-data reply (game thread).
void rankDataTraduction(const std::string& reply);
// An integer field of a reply: whole text, optional sign, surrounding blanks allowed.
std::optional<int32_t> ParseInt(std::string_view text);
// The pieces between the separators, empty ones kept.
std::vector<std::string> SplitFields(const std::string& text, char separator);

// ---- Account ----
void clearAccountNetData();
void AccountCreated(bool ok, const std::shared_ptr<ProcedureData>& data);

// ---- Ladder service ----
void downloadRankData();
void request_classifica(int32_t start, int32_t count, std::function<void(const std::string&)> done);
void request_SpecificClassifica(int32_t ladder, int32_t start, int32_t count,
                                std::function<void(const std::string&)> done);
void sendAchievCompletamento();
void get_user_public_table(const std::string& user, std::function<void(const std::string&)> done);
// The achievements as the completion summary sends them: one flag per achievement in table order.
std::string AchievementFlags();

// ---- Ranked battle: opponents and challenger ----
void request3opponents_versioned();
void resetopponents();
void selectOpponent(int32_t index);
void namesReceived(const std::string& reply);
void names3opp_completed(bool ok, std::vector<std::string> names);
void on_challengerData3Opp_received(bool ok, const std::shared_ptr<ProcedureData>& data);
void on_challenger_received(const std::string& reply);
void downloadChallegerData(const std::string& name);
void on_challengerData_received(bool ok, const std::shared_ptr<ProcedureData>& data);
void StartRankedBattle(const std::string& name);

// ---- Ranked battle: the result ----
// Closes the recording, uploads it and then the result; the battle scene waits for result_done.
void send_battle_result(int32_t result, const std::shared_ptr<Game_BattleRecording>& recording);
void onGameRecordingSent(int32_t result, const std::string& reply);
void send_battle_result_TryAgain(int32_t result, const std::string& name);
void onBattleResultResponseReceived(const std::string& reply);
void sendResultFailed_callback(int32_t choice);
void sendResultFailed_callbackConfirm(int32_t choice);
// Installs send_battle_result as the battle scene's result sender.
void InstallBattleResultSender();

}  // namespace SocialUtilities
