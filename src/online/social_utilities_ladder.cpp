// The ladder service's requests and the ranked-battle exchange: three proposed opponents, the
// chosen challenger's record and the start of the battle.
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <regex>

#include "app/game_constants.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "arena/opponent_records.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "menus/scene_new_interface.h"
#include "online/game_achievements.h"
#include "online/game_icon_log.h"
#include "online/proc_factory.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/reply_parsing.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "util/ext_generic.h"

namespace SocialUtilities {

namespace social_ladder {

std::string LadderText(std::string_view text) { return std::string(text); }

void LadderLog(const std::string& line, bool error) {
  if (const auto log = Procedure::get_log()) error ? log->error(line) : log->log(line);
}

// Without a loaded game there is no variable table and the write is dropped, so a reply that lands
// after the game was left does no harm here.
void SetVariable(int32_t id, int32_t value) {
  if (Globals::game_variables) Globals::game_variables->set_Item(id, value);
}

// Reads 0 without a loaded game, the same value as a ranked state in which no outcome has been
// noted yet.
int32_t Variable(int32_t id) { return Globals::game_variables ? Globals::game_variables->get_Item(id) : 0; }

// The query every ladder request starts with.
RUVev::GetParams Ladder(std::string_view op) {
  RUVev::GetParams query;
  query.Add(Wire::kKeyClient, ClientId()).Add(Wire::kKeyArenaOp, op);
  return query;
}

std::string ArenaPath() { return LadderText(Wire::kPathArena); }

// Hands a reply to the game thread.
RUVev::ReplyCallback OnGameThread(void (*handler)(const std::string&)) {
  // The reply is captured by value in both lambdas because the reference ends with the callback,
  // while the handler runs on a later update.
  return [handler](const std::string& reply) { Globals::RunOnNextUpdate([handler, reply] { handler(reply); }); };
}

void ReportProblematicBattle() {
  // The id is empty once a result has been accepted, so a finished battle is not reported. The
  // request is not waited for; a failure only leaves a log line.
  if (challenger_id.empty()) return;
  RUVev::WebServices::deleteProblematicBattle(challenger_id, [](const std::string& reply) {
    if (!reply.starts_with(Wire::kSuccess)) LadderLog("The unusable battle could not be dropped", false);
  });
}

// The reply of a new opponents request, handed to the game thread; dropped there when a newer
// request has been sent since.
RUVev::ReplyCallback CurrentOpponentsRequest() {
  // The number is raised before the request is sent, which outdates every earlier ticket at once.
  // With serial at 4, a request takes 5; if a refresh then takes 6, the reply carrying 5 fails the
  // comparison and is dropped. The comparison runs on the game thread, where the serial may have
  // moved on since the reply arrived.
  const uint32_t ticket = ++OpponentRequest::serial;
  OpponentRequest::new_set = false;
  return [ticket](const std::string& reply) {
    Globals::RunOnNextUpdate([ticket, reply] {
      if (ticket == OpponentRequest::serial) namesReceived(reply);
    });
  };
}

std::string ListEntry(const std::vector<std::string>& list, size_t index) {
  // An index past the end gives an empty text, so a vocabulary list with too few lines cannot
  // cause a read out of bounds.
  return index < list.size() ? list[index] : std::string();
}

}  // namespace social_ladder

using namespace social_ladder;

std::string ClientId() {
  // The number is drawn from the whole 32-bit range and padded to eight hex digits, so 255 gives
  // device-000000ff. Later calls return the stored name, which keeps the client key the same
  // across requests.
  if (client_identifier.empty()) {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> digits;
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", digits(device));
    client_identifier = std::string("device-") + text;
  }
  return client_identifier;
}

int32_t AveragePartyLevel() {
  return Globals::game_party ? static_cast<int32_t>(Globals::game_party->get_avg_level()) : 0;
}

// ---- Ladder service ----

void downloadRankData() {
  RUVev::GetParams query = Ladder(Wire::kOpRankData);
  query.Add(Wire::kKeyArenaName, RPG::Preferences::get_displayname());
  RUVev::SmartRequest::POST(ArenaPath(), query, {}, [](const std::string& reply) {
    if (!reply.starts_with(Wire::kSuccess)) {
      LadderLog("The rank data could not be read", true);
      return;
    }
    Globals::RunOnNextUpdate([reply] { rankDataTraduction(reply); });
  });
}

// The callback is passed on as it is, without the hop to the game thread that the ranked-battle
// requests make. A caller whose callback changes game state has to make that hop itself; the same
// holds for the next function.
void request_classifica(int32_t start, int32_t count, std::function<void(const std::string&)> done) {
  RUVev::GetParams query = Ladder(Wire::kOpLadderPage);
  query.Add(Wire::kKeyArenaName, RPG::Preferences::get_displayname())
      .Add(Wire::kKeyArenaStart, start)
      .Add(Wire::kKeyArenaCount, count);
  RUVev::SmartRequest::GET(ArenaPath(), query, std::move(done), -1);
}

void request_SpecificClassifica(int32_t ladder, int32_t start, int32_t count,
                                std::function<void(const std::string&)> done) {
  RUVev::GetParams query = Ladder(Wire::kOpLadderPageOf);
  query.Add(Wire::kKeyArenaLadder, ladder)
      .Add(Wire::kKeyArenaName, RPG::Preferences::get_displayname())
      .Add(Wire::kKeyArenaStart, start)
      .Add(Wire::kKeyArenaCount, count);
  RUVev::SmartRequest::GET(ArenaPath(), query, std::move(done), -1);
}

std::string AchievementFlags() {
  std::string flags;
  if (!Globals::game_achievements) return flags;
  // The position in the text tells which achievement a flag belongs to, so the table order must
  // not change on the way. An entry is done only when its steps equal the target exactly.
  for (const AchievementData& entry : Globals::game_achievements->get_Values())
    flags += entry.steps == entry.target ? Wire::kAchievementDone : Wire::kAchievementOpen;
  return flags;
}

void sendAchievCompletamento() {
  RUVev::GetParams query;
  query.Add(Wire::kKeyClient, ClientId()).Add(Wire::kKeyArenaOp, Wire::kOpCompletion);
  // The product is truncated, not rounded: a completion of 0.756 is sent as 75. The reply is
  // ignored, so neither success nor failure of this summary has an effect on the game.
  query.Add(Wire::kKeyArenaPercent, static_cast<int32_t>(Game_Party::CalcCompletion() * 100))
      .Add(Wire::kKeyArenaName, RPG::Preferences::get_displayname())
      .Add(Wire::kKeyArenaPlatform, 1)
      .Add(Wire::kKeyArenaFlags, AchievementFlags());
  RUVev::SmartRequest::GET(LadderText(Wire::kPathCompletion), query, [](const std::string&) {}, -1);
}

void get_user_public_table(const std::string& user, std::function<void(const std::string&)> done) {
  RUVev::WebServices::GetPublicTable(user, std::move(done));
}

// ---- Opponents ----

void request3opponents_versioned() {
  RUVev::GetParams query = Ladder(Wire::kOpOpponents);
  query.Add(Wire::kKeyArenaLevel, AveragePartyLevel())
      .Add(Wire::kKeyArenaGameVersion, kGameVersion)
      .Add(Wire::kKeyArenaDataVersion, GameConstants::data_version);
  // The ticket is taken while the arguments are evaluated, before the request goes out, so the
  // reply can never come ahead of its own number. The reset below goes the same way, and its
  // answer is likewise read by namesReceived.
  RUVev::SmartRequest::GET(ArenaPath(), query, CurrentOpponentsRequest(), -1);
}

void resetopponents() {
  RUVev::GetParams query = Ladder(Wire::kOpResetOpponents);
  query.Add(Wire::kKeyArenaLevel, AveragePartyLevel());
  RUVev::SmartRequest::GET(ArenaPath(), query, CurrentOpponentsRequest(), -1);
}

void selectOpponent(int32_t index) {
  // Shown before sending, because the answer is handled on a later update at the earliest.
  Messages_Manager::ShowOperationInProgress();
  RUVev::GetParams query = Ladder(Wire::kOpSelectOpponent);
  query.Add(Wire::kKeyArenaIndex, index);
  RUVev::SmartRequest::GET(ArenaPath(), query, OnGameThread(&on_challenger_received), -1);
}

void namesReceived(const std::string& reply) {
  if (reply.starts_with(Wire::kSuccess)) {
    // Field 0 is the status, 1 to 3 are the names and 4 is the expiry. A reply that splits into
    // status, A, B, C, 3600 gives the names A, B, C and an expiry_time of 3600; an expiry that is
    // no integer leaves the old value.
    const std::vector<std::string> fields = SplitFields(reply, Wire::kFieldSeparator);
    std::vector<std::string> names;
    if (fields.size() > 3) names = {fields[1], fields[2], fields[3]};
    if (fields.size() > 4) {
      if (const auto expiry = ParseInt(fields[4])) OpponentRequest::expiry_time = *expiry;
    }
    names3opp_completed(true, std::move(names));
    return;
  }
  // A wait answer only raises its notice and leaves the ranked state alone, while the limit and
  // the refusal also write a state. These checks do not return: each failure, recognised or not,
  // ends in the log line and the failed completion below.
  if (reply.starts_with(Wire::kOpponentsWait)) OpponentRequest::wait_notice = true;
  if (reply.starts_with(Wire::kOpponentsLimit)) {
    OpponentRequest::limit_notice = true;
    OpponentRequest::request_done = true;
    SetVariable(kRankedStateVariable, kRefused);
  }
  if (reply.starts_with(Wire::kOpponentsRefused)) {
    if (auto message = ReplyParsing::ParseRefusal(reply)) OpponentRequest::server_message = *message;
    OpponentRequest::request_done = true;
    SetVariable(kRankedStateVariable, kRefusedWithText);
  }
  LadderLog("No opponents: " + reply.substr(0, 80), true);
  names3opp_completed(false, {});
}

// On failure opponent_names keeps the previous set and new_set stays false, so the end of the
// request is all that shows. On success the names are published at once, but request_done waits
// for the records of the three opponents.
void names3opp_completed(bool ok, std::vector<std::string> names) {
  if (!ok) {
    OpponentRequest::request_done = true;
    return;
  }
  opponent_names = names;
  OpponentRequest::new_set = true;
  // The caller has just checked its ticket, so the current serial is the one these names belong
  // to. If a refresh raises it during the download, this completion is dropped and request_done is
  // left to the newer request.
  const uint32_t ticket = OpponentRequest::serial;
  ProcFactory::PublicData_GetBlobForNotFriend_Proc(
      names, [ticket](bool done, const std::shared_ptr<ProcedureData>& data) {
        Globals::RunOnNextUpdate([ticket, done, data] {
          if (ticket == OpponentRequest::serial) on_challengerData3Opp_received(done, data);
        });
      })->run();
}

void on_challengerData3Opp_received(bool ok, const std::shared_ptr<ProcedureData>&) {
  // The request counts as done even when the records failed. The failure flag stays set, and
  // on_challengerData_received looks at it before it starts a battle.
  Globals::RunOnNextUpdate([ok] {
    opponent_data_failed = !ok;
    OpponentRequest::request_done = true;
    if (!ok) SetVariable(kRankedStateVariable, kNoOpponent);
  });
}

// ---- The challenger ----

void on_challenger_received(const std::string& reply) {
  // Refusals are sorted out before parsing, so that an error text is never taken for a challenger.
  // Afterwards an empty match stands for both a refusal and an unreadable reply.
  const bool refused = reply.starts_with(Wire::kFailure) || reply == Wire::kNoOpponent ||
                       reply.starts_with(Wire::kCredentialsError) || reply.starts_with(Wire::kNotFound) ||
                       reply.starts_with(Wire::kOpponentsRefused);
  const auto match = refused ? std::nullopt : ReplyParsing::ParseChallenger(reply);
  if (match) {
    challenger_name = match->name;
    // This id names the battle in the later result upload and in the report of an unusable battle,
    // so it must be stored before the download that may lead to either.
    challenger_id = match->battle;
    if (const auto a = ParseInt(match->stat_a)) challenger_stat_a = *a;
    if (const auto b = ParseInt(match->stat_b)) challenger_stat_b = *b;
    downloadChallegerData(challenger_name);
    return;
  }
  if (reply == Wire::kNoOpponent) {
    SetVariable(kRankedStateVariable, kNoOpponent);
    // The state is set in any scene, the popup appears only over this one. With no scene open the
    // cast gives null and the popup is skipped.
    if (dynamic_cast<Scene_NewInterface*>(Globals::get_scene()))
      Messages_Manager::ShowMessage(Vocab::social_no_opponent, 0, Messages_Manager::kAutoClose);
    return;
  }
  Messages_Manager::ShowConnectionError(5);
  SetVariable(kRankedStateVariable, kConnectionError);
}

void downloadChallegerData(const std::string& name) {
  bool known = false;
  {
    // The lock covers the lookup alone; the block ends before the battle starts or a download
    // runs, so neither happens with the records locked.
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    known = OpponentRecords::downloaded().contains(name);
  }
  if (known) {
    StartRankedBattle(name);
    return;
  }
  ProcFactory::PublicData_GetBlobForNotFriend_Proc(name, &on_challengerData_received)->run();
}

// The last step of the challenger procedure runs on the game thread, and so does this.
void on_challengerData_received(bool ok, const std::shared_ptr<ProcedureData>& data) {
  const int32_t state = Variable(kRankedStateVariable);
  if (!ok) {
    opponent_data_failed = false;
    // State 0 means that no outcome has been noted. Only then is the battle reported and the state
    // set to 2; a state already written, such as 4, is kept. The message is shown in either case.
    if (state == 0) {
      ReportProblematicBattle();
      SetVariable(kRankedStateVariable, kNoOpponent);
    }
    Messages_Manager::ShowMessage(Vocab::social_download_failed, 0, Messages_Manager::kWaitForPlayer);
    return;
  }
  // The earlier download of the three records failed, so the battle is not started although this
  // one succeeded. Clearing the flag lets the next attempt through.
  if (opponent_data_failed) {
    if (state == 0) {
      ReportProblematicBattle();
      SetVariable(kRankedStateVariable, kNoOpponent);
    }
    opponent_data_failed = false;
    return;
  }
  StartRankedBattle(data ? data->get<std::string>(ProcFactory::kPublicUser).value_or("") : "");
}

void StartRankedBattle(const std::string& name) {
  // The message still open is ended before the model is cleared and filled with the intro. Without
  // a message model the intro is left out, but the battle starts all the same.
  Messages_Manager::TerminateMessage();
  if (Globals::game_message) {
    Game_Message& message = *Globals::game_message;
    message.Clear();
    message.position = Messages_Manager::kBubble;
    const auto& intro = Vocab::social_ranked_intro;
    message.add_texts(Ext_Generic::Format(ListEntry(intro, 0), {RPG::Preferences::get_displayname(), name}));
    // The second intro line takes stat_b and the third stat_a; swapping them would put the numbers
    // into the wrong sentences.
    message.add_texts(Ext_Generic::Format(ListEntry(intro, 1), {std::to_string(challenger_stat_b)}));
    message.add_texts(Ext_Generic::Format(ListEntry(intro, 2), {std::to_string(challenger_stat_a)}));
    message.add_texts(ListEntry(intro, 3));
  }
  LadderLog("Ranked battle against " + name, false);
  // The flag, the state and the opponent's name are set within one update, so a scene never sees
  // only some of them. The name is used again as the opponent in the result form.
  Game_Troop::online_ranked = true;
  SetVariable(kRankedStateVariable, kBattleStarted);
  // The scene that is open (the arena) starts the battle with a troop given by this name.
  Game_Troop::online_opponent_name = name;
}

}  // namespace SocialUtilities
