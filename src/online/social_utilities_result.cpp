// The end of a ranked battle: the recording goes to the blob storage, then the result to the
// ladder service, whose answer is applied to the game. A failed upload is never silent: the player
// retries or, after a confirmation, gives the result up.
#include "app/globals.h"
#include "app/vocab.h"
#include "arena/game_battle_recording.h"
#include "battle_ui/scene_battle.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "online/achievement_provider_base.h"
#include "online/azure_api.h"
#include "online/game_icon_log.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "util/file_manager.h"
#include "util/stream.h"

namespace SocialUtilities {

namespace social_result {

// Text 0 is the failure prompt with choices 2 and 3; text 1 is the confirmation with choices 4 and
// 5. A missing text comes out empty.
std::string Entry(size_t index) {
  const auto& texts = Vocab::social_result_upload;
  return index < texts.size() ? texts[index] : std::string();
}

void ShowUploadFailedPrompt() {
  Messages_Manager::EnqueueMessage({Entry(0)}, 0, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{Entry(2), Entry(3)}, &sendResultFailed_callback,
                                   Messages_Manager::kBubble);
}

// The result is settled: the battle scene, which waits for it, learns whether it counted.
void Settle(int32_t result) {
  // Set before the report, so that code reached from it already finds the result settled. Callers
  // must have put result_accepted in order first, since it is passed along here.
  result_done = true;
  Scene_Battle::report_online_result(result, result_accepted);
}

std::vector<uint8_t> ReadRecording(const std::string& name) {
  std::vector<uint8_t> bytes;
  // No save storage, a missing file and an empty file all give no bytes, which the caller treats
  // as a failed attempt.
  if (!RPG::FileTools::Saves || !RPG::FileTools::Saves->FileExists(name)) return bytes;
  std::unique_ptr<Common::Stream> file = RPG::FileTools::Saves->OpenStreamRead(name);
  uint8_t buffer[8192];
  // Only the bytes actually read are appended. With full blocks, a file of 20000 bytes comes in as
  // 8192, 8192 and 3616, and the next read of 0 ends the loop.
  for (size_t read = 0; (read = file->Read(buffer, sizeof buffer)) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + read);
  return bytes;
}

}  // namespace social_result

using namespace social_result;

void InstallBattleResultSender() {
  Scene_Battle::send_ranked_result = [](int32_t result, std::shared_ptr<Game_BattleRecording> recording) {
    send_battle_result(result, recording);
  };
}

void send_battle_result(int32_t result, const std::shared_ptr<Game_BattleRecording>& recording) {
  // Both flags are cleared first, or the waiting battle scene could take the previous battle's
  // outcome for this one.
  result_done = false;
  result_accepted = false;
  std::optional<std::string> file;
  if (recording) file = recording->AddBattleEnd(result, RPG::FileTools::Saves.get());
  // The result and the file name are kept because the failure prompt's callback receives only a
  // choice and needs both to repeat the upload.
  last_result = result;
  last_recording_name = file.value_or("");
  // With no recording, or none that could be closed into a file, there is nothing to upload. The
  // result is settled at once as not accepted, without asking the player.
  if (!file) {
    Settle(result);
    return;
  }
  send_battle_result_TryAgain(last_result, last_recording_name);
}

void send_battle_result_TryAgain(int32_t result, const std::string& name) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadRecording(name);
  } catch (const std::exception&) {
    // A read that breaks off halfway may leave part of the file behind; clearing makes it count as
    // missing, so a truncated recording is not uploaded.
    bytes.clear();
  }
  if (bytes.empty()) {
    // The recording is gone: this attempt fails like an upload that did not reach the storage.
    Globals::RunOnNextUpdate([result] { onGameRecordingSent(result, std::string(Wire::kFailure)); });
    return;
  }
  // Recordings go into the player's own folder of the recordings container.
  const std::string blob = RPG::Preferences::get_username() + "/" + name;
  // The result travels with the callbacks, so the answer is matched to the battle it was sent for.
  Azure::AzureApi::sendFileAsync(std::string(Wire::kContainerRecordings), blob, std::move(bytes),
                                 [result](const std::string& reply) {
                                   Globals::RunOnNextUpdate([result, reply] { onGameRecordingSent(result, reply); });
                                 });
}

// The result is sent only after the recording is stored. If the ladder service then turns the
// result down, a retry starts over with the recording, under the same blob name.
void onGameRecordingSent(int32_t result, const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    ShowUploadFailedPrompt();
    return;
  }
  // 0 is a win and 3 a draw; every other value, such as 1 or 2, is sent as a loss.
  last_result_word = std::string(result == 0   ? Wire::kResultWin
                                 : result == 3 ? Wire::kResultDraw
                                               : Wire::kResultLoss);
  // Kept for the answer, which is handled after this call has ended and clears last_result before
  // it settles.
  sent_result = result;
  RUVev::GetParams query;
  query.Add(Wire::kKeyClient, ClientId())
      .Add(Wire::kKeyArenaOp, Wire::kOpBattleResult)
      .Add(Wire::kKeyArenaBattle, challenger_id);
  const float level = Globals::game_party ? Globals::game_party->get_avg_level() : 0.0f;
  RUVev::PostParams form;
  form.Add(Wire::kFormResultWord, last_result_word)
      .Add(Wire::kFormResultName, RPG::Preferences::get_displayname())
      .Add(Wire::kFormResultOpponent, Game_Troop::online_opponent_name)
      .Add(Wire::kFormResultLevel, static_cast<int32_t>(level + 0.5f));
  RUVev::SmartRequest::POST(std::string(Wire::kPathArena), query, form, [](const std::string& answer) {
    Globals::RunOnNextUpdate([answer] { onBattleResultResponseReceived(answer); });
  });
}

void onBattleResultResponseReceived(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    if (const auto log = Procedure::get_log()) log->error("The battle result was not accepted: " + reply.substr(0, 80));
    ShowUploadFailedPrompt();
    return;
  }
  const std::vector<std::string> fields = SplitFields(reply, Wire::kFieldSeparator);
  // A field that is missing or no integer gives no value, and the matching number keeps its old
  // state. A short reply is therefore applied as far as it goes and still counts as accepted.
  auto field = [&fields](size_t index) { return index < fields.size() ? ParseInt(fields[index]) : std::nullopt; };
  // The amount replaces the party's count instead of being added: with 40 held and 55 in the
  // reply, the party has 55.
  if (const auto v = field(1); v && Globals::game_party) Globals::game_party->items[kArenaCurrencyItem] = *v;
  if (const auto v = field(2)) {
    if (Globals::game_variables) Globals::game_variables->set_Item(kLadderTierVariable, *v);
    // The tier picks the achievement: 1 gives number 27, 2 gives 28, and other tiers give none.
    if (*v == 1) AchievementProviderBase::set_steps(kTierOneAchievement, 1, false);
    if (*v == 2) AchievementProviderBase::set_steps(kTierTwoAchievement, 1, false);
  }
  if (const auto v = field(3)) rank_points = *v;
  if (const auto v = field(4)) set_Rank(*v);
  if (const auto v = field(5)) rank_points_next = *v;
  if (const auto v = field(6)) rank_points_beyond = *v;
  if (const auto v = field(7)) result_extra_1 = *v;
  if (const auto v = field(8)) rank_points_floor = *v;
  if (const auto v = field(9)) result_extra_2 = *v;
  // From here on the battle can no longer be reported as unusable, since that report needs the id.
  challenger_id.clear();
  last_result_word.clear();
  result_accepted = true;
  last_result = 0;
  last_recording_name.clear();
  Messages_Manager::TerminateMessage();
  // Comes last, with result_accepted already true; it uses sent_result because last_result has
  // just been set to 0.
  Settle(sent_result);
}

void sendResultFailed_callback(int32_t choice) {
  // Choice 1 repeats the upload with the stored result and name. Any other choice asks for
  // confirmation and leaves both in place, as the player may still come back to retry.
  if (choice == 1) {
    send_battle_result_TryAgain(last_result, last_recording_name);
    return;
  }
  Messages_Manager::EnqueueMessage({Entry(1)}, 0, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{Entry(4), Entry(5)}, &sendResultFailed_callbackConfirm,
                                   Messages_Manager::kBubble);
}

void sendResultFailed_callbackConfirm(int32_t choice) {
  // Here choice 1 leads back to the failure prompt, and any other choice gives the result up.
  if (choice == 1) {
    ShowUploadFailedPrompt();
    return;
  }
  // Copied before the reset, so the battle scene is told the real outcome and not 0, which would
  // mean a win.
  const int32_t result = last_result;
  result_accepted = false;
  last_result = 0;
  last_recording_name.clear();
  Settle(result);
}

}  // namespace SocialUtilities
