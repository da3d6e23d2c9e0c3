// How the battle scene ends an online battle. A test battle (a friend's challenge, a saved
// configuration) returns to the map with its result as a message. A ranked battle hands its result
// and recording to the result sender; the server's answer comes back through the scene's online
// result, which Update polls on the game thread, and leads to the online results scene when the
// server confirmed it, or to the map with a message that the result was not recorded.
#include <string>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/recorded_party.h"
#include "battle/game_perks.h"
#include "battle_ui/scene_battle.h"
#include "data/audio_file.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "render/particle_engine.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"

namespace battle_online {

// Colours of the result lines: the opponent's name, a victory, a loss or an unrecorded result.
constexpr int32_t kNameColour = 6;
constexpr int32_t kVictoryColour = 3;
constexpr int32_t kLossColour = 2;
// Entries of the result-upload texts.
constexpr size_t kSendingText = 0, kUnrecordedText = 2, kVictoryText = 3, kLossText = 4;
constexpr int32_t kPopupBackground = 1;

std::string upload_text(size_t entry) {
  return entry < Vocab::battle_result_upload.size() ? Vocab::battle_result_upload[entry] : std::string();
}

std::string coloured(int32_t colour, const std::string& text) {
  return "\\c[" + std::to_string(colour) + "]" + text + "\\c[0]";
}

}  // namespace battle_online

bool Scene_Battle::ranked_time_up() const {
  if (!Game_Troop::online_ranked || time_limit_reached) return false;
  const bool out_of_time = ranked_time_limit > 0 && unix_now() - battle_start_time >= ranked_time_limit;
  return out_of_time || (player_unit.get_all_dead() && enemy_unit.get_all_dead());
}

void Scene_Battle::end_ranked_by_time() {
  Particle_Engine::clear();
  hideWindows();
  battle_end(kDraw);
  time_limit_reached = true;
}

void Scene_Battle::report_online_result(int32_t ending, bool confirmed) {
  online_result = OnlineResult{ending, confirmed};
}

bool Scene_Battle::end_online_battle(int32_t ending) {
  using namespace battle_online;
  if (!Game_Troop::get_is_online_battle()) return false;
  if (!result_unreported) return true;
  player_unit.get_perks().clearDataAfterBattleEnd();
  enemy_unit.get_perks().clearDataAfterBattleEnd();
  if (Game_Troop::online_ranked) {
    if (ending == kVictory) return true;
    result_unreported = false;
    if (Globals::game_message) {
      Globals::game_message->background = kPopupBackground;
      Globals::game_message->position = Messages_Manager::kBubble;
    }
    Messages_Manager::ShowMessage({upload_text(kSendingText)}, 0, Messages_Manager::kWaitForPlayer,
                                  Messages_Manager::kBubble);
    send_result(ending);
    return true;
  }
  result_unreported = false;
  create_multiplayerVictoryMessageAndExit(ending, true);
  if (recording) recording->AddBattleEnd(ending, nullptr);
  return true;
}

void Scene_Battle::send_result(int32_t ending) {
  // Without a result sender (no online services) the result cannot be recorded.
  if (send_ranked_result)
    send_ranked_result(ending, recording);
  else
    report_online_result(ending, false);
}

void Scene_Battle::callNextSceneAfterOnlineBattle(int32_t ending, bool confirmed) {
  if (confirmed) {
    Globals::game_party->battle_recovery();
    if (Globals::game_variables) Globals::game_variables->set_normal_battle();
    leave_battle();
    restore_map_sound();
    clearOnlineBattleData();
    if (auto scene = SceneRegistry::make(SceneRequest::OnlineVictory))
      call_scene(std::move(scene));
    else
      return_to_map_with_result(ending, true);
  } else {
    create_multiplayerVictoryMessageAndExit(ending, false);
  }
  Globals::game_temp->deliver_battle_result(confirmed ? ending : int32_t(kUnconfirmed));
}

void Scene_Battle::create_multiplayerVictoryMessageAndExit(int32_t ending, bool confirmed) {
  Globals::game_party->battle_recovery();
  if (Globals::game_variables) Globals::game_variables->set_normal_battle();
  leave_battle();
  return_to_map_with_result(ending, confirmed);
}

void Scene_Battle::return_to_map_with_result(int32_t ending, bool confirmed) {
  using namespace battle_online;
  const std::string opponent = Game_Troop::online_opponent_name;
  result = ending;
  enter_map();
  if (Globals::game_message) {
    Game_Message& message = *Globals::game_message;
    message.position = Messages_Manager::kBubble;
    message.add_texts(Ext_Generic::Format(Vocab::online_result_header,
                                          {opponent, std::to_string(kNameColour), std::to_string(kNameColour)}));
    if (ending == kVictory && confirmed) {
      message.add_texts(coloured(kVictoryColour, upload_text(kVictoryText)));
    } else if (ending == kVictory || ending == kDefeat) {
      message.add_texts(coloured(kLossColour, upload_text(kLossText)));
      if (!confirmed) message.add_texts(coloured(kLossColour, upload_text(kUnrecordedText)));
    }
  }
  clearOnlineBattleData();
}

void Scene_Battle::restore_map_sound() {
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  if (!sound) return;
  if (Globals::game_temp->map_bgm)
    Globals::game_temp->map_bgm->play();
  else
    sound->stop_BGM();
  if (Globals::game_temp->map_bgs) Globals::game_temp->map_bgs->play();
}

void Scene_Battle::clearOnlineBattleData() {
  if (Globals::game_troop) {
    Globals::game_troop->clear();
    Globals::game_troop->opponent_data.reset();
    Globals::game_troop->opponent_key.clear();
  }
  Game_Troop::online_ranked = false;
  Game_Troop::online_challenge = false;
  Game_Troop::online_opponent_name.clear();
  online_result.reset();
  // A replay was fought by the recording's party: the game's own comes back.
  RecordedParty::Restore();
}
