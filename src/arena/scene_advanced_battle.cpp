// The arena hub's frame: its pages, the two ladder requests and the pages they fill (the rank page
// and the battle diary).
#include "arena/scene_advanced_battle.h"

#include <algorithm>
#include <utility>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "online/achievement_provider_base.h"
#include "online/game_icon_log.h"
#include "online/net_public_data.h"
#include "online/procedure.h"
#include "online/smart_request.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "state/game_switches.h"
#include "ui/scene_registry.h"

namespace scene_advanced_battle {

// Without a log the line is dropped.
void HubLog(const std::string& line, bool error) {
  if (const auto log = Procedure::get_log()) error ? log->error(line) : log->log(line);
}

// The arena's pages that need the ladder service: online and with an account.
bool LadderReachable() { return SocialUtilities::connesso && SocialUtilities::get_is_registered(); }

// The pieces between '|', empty ones dropped.
std::vector<std::string> Pieces(const std::string& reply) {
  // For example "a||b|" gives "a" and "b", so the first piece is never an empty one.
  std::vector<std::string> pieces = SocialUtilities::SplitFields(reply, Wire::kDiarySeparator);
  pieces.erase(std::remove(pieces.begin(), pieces.end(), std::string()), pieces.end());
  return pieces;
}

// Works byte by byte; the unsigned char matters because toupper is undefined for a negative char.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace scene_advanced_battle

Scene_AdvancedBattle::Scene_AdvancedBattle() {
  // Every perk id from 1 to 101 in one category.
  perk_categories = {
      {1, 2, 4, 5, 8, 11, 18, 22, 29, 37, 46, 52, 57, 62, 70, 81, 91, 96},
      {16, 25, 30, 38, 42, 47, 53, 58, 63, 71, 77, 82, 92, 94, 97, 100, 101},
      {6, 9, 10, 12, 13, 32, 33, 35, 48, 60, 66, 72, 75, 83, 84, 89},
      {7, 14, 15, 17, 21, 23, 24, 28, 51, 56},
      {27, 39, 44, 49, 54, 59, 65, 68, 78, 88, 99},
      {31, 40, 43, 50, 55, 73, 76},
      {36, 45, 61, 69, 80, 86, 90, 95},
      {41, 64, 67, 74, 79},
      {3, 19, 20, 26, 34, 85, 87, 93, 98},
  };
  build();
  // Comes after the build because it looks at the current node and, when the ladder is out of
  // reach, repopulates the pages within this same call.
  checkRPO();
}

Scene_AdvancedBattle::~Scene_AdvancedBattle() {
  // Only a running count has a loop to stop; at other times the background sound is left alone.
  if (animating) {
    if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->stop_BGS();
  }
}

void Scene_AdvancedBattle::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Arena, [] { return std::make_unique<Scene_AdvancedBattle>(); });
}

void Scene_AdvancedBattle::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  // Switch 224 hides the page when on; with no switches loaded the page is shown.
  const bool skills_shown = !Globals::game_switches || !Globals::game_switches->get_Item(kNoSkillPageSwitch);
  if (skills_shown) MainSkillConfig();
  MainPerksListNodes();
  MainAutoConfig();
  MainBattlebackConfig();
  MainConfigManage();
  const bool online = scene_advanced_battle::LadderReachable();
  const DrawHandler arrow = drawer(&Scene_NewInterface::h_drawNodeNameWithArrow);
  const std::string rank_title = Vocab::arena_rank_texts.empty() ? std::string() : Vocab::arena_rank_texts[0];
  ThreeNode& rank = addNodeToCurrent(rank_title, arrow);
  rank.populate_callback = [this](ThreeNode& n) { on_populate_rpo(n); };
  ThreeNode& diary = addNodeToCurrent(Vocab::battle_diary_label, arrow);
  diary.populate_callback = [this](ThreeNode& n) { on_populate_battleDiary(n); };
  // Out of reach, both entries stay in the list but can be neither selected nor used.
  for (ThreeNode* entry : {&rank, &diary}) entry->selectable = entry->enabled = online;
}

void Scene_AdvancedBattle::Esci() {
  // A scene already sliding out ignores a second call, so the record is not committed twice.
  if (transition_out) return;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->stop_BGS();
  // What was set up here is the party others fight: publish it (only a changed record is uploaded).
  if (Globals::net_public_data) Globals::net_public_data->commit();
  Scene_NewInterface::Esci();
}

std::string Scene_AdvancedBattle::RankText(int32_t entry) {
  const std::vector<std::string>& texts = Vocab::arena_rank_texts;
  // The sign is tested before the cast, since a negative entry would become a huge index. A
  // missing text gives an empty string.
  return entry >= 0 && size_t(entry) < texts.size() ? texts[size_t(entry)] : std::string();
}

// --- Diary ---

void Scene_AdvancedBattle::on_populate_battleDiary(ThreeNode& node) {
  // Kept so that check_rpo_completed can rebuild the page when the reply comes after it was
  // opened.
  diary_node = &node;
  const DrawHandler name = drawer(&Scene_NewInterface::h_drawNodeName);
  // One disabled row serves two cases: the waiting text until a rank request has ended, and the
  // empty-diary text afterwards, also when that request failed.
  if (!rank_data_loaded || fought_battles.empty()) {
    const std::string text =
        rank_data_loaded ? std::string(kEmptyDiaryPrefix) + Vocab::battle_diary_label : std::string(kWaitingText);
    ThreeNode& row = addNodeToCurrent(text, name);
    row.selectable = row.enabled = false;
    return;
  }
  addNodeToCurrent(scene_advanced_battle::Upper(Vocab::battle_diary_label),
                   drawer(&Scene_NewInterface::h_drawNodeNameCentered))
      .selectable = false;
  for (const FoughtBattle& battle : fought_battles) {
    AchievementProviderBase::OnlineBattleDefenceWin(battle.first_name, battle.result);
    const BattleDiaryEntry entry = battle;
    // The name row becomes the parent of its details row. Without the step back to the parent
    // below, the next battle would be nested under this one.
    addNodeToCurrentAndBegin(entry, drawer(&Scene_NewInterface::h_drawBattleName));
    addNodeToCurrent(entry, drawer(&Scene_NewInterface::h_drawBattleDetails)).selectable = false;
    setCurrentNodeToParent();
  }
}

// --- Rank page ---

void Scene_AdvancedBattle::on_populate_rpo(ThreeNode& node) {
  rpo_node = &node;
  const DrawHandler name = drawer(&Scene_NewInterface::h_drawNodeName);
  if (!rank_data_loaded) {
    ThreeNode& row = addNodeToCurrent(std::string(kWaitingText), name);
    row.selectable = row.enabled = false;
    return;
  }
  addNodeToCurrent(RankText(2), [this](ThreeNode& n, std::optional<platform::Point> p) { return h_drawRPO(n, p); })
      .selectable = false;
  ThreeNode& add = addNodeToCurrent(RankText(1), name, [this](ThreeNode& n, int32_t i) { updateRPO(n, i); });
  // Usable only when points are waiting, no count is running and the rank still has room. With 30
  // waiting and 120 of 200 points it is enabled; at 200 of 200, or with an objective of -1, it is
  // not.
  add.enabled = !animating && SocialUtilities::rank_objective >= 1 &&
                SocialUtilities::rank_points < SocialUtilities::rank_points_next;
}

// --- Requests ---

void Scene_AdvancedBattle::SendLadderRequest(std::string_view op, std::function<void(const std::string&)> done) {
  // Both requests go to the same path with the same client and name; only the operation tells them
  // apart.
  RUVev::GetParams query;
  query.Add(Wire::kKeyClient, SocialUtilities::ClientId())
      .Add(Wire::kKeyArenaOp, op)
      .Add(Wire::kKeyArenaName, RPG::Preferences::get_displayname());
  RUVev::SmartRequest::POST(std::string(Wire::kPathArena), query, {}, std::move(done));
}

std::function<void(const std::string&)> Scene_AdvancedBattle::begin_request(RequestKind kind) {
  // Raising the serial makes earlier requests of this kind stale: after two rank requests the
  // serial is 2, and a reply carrying 1 is dropped. The other kind has its own count.
  const int32_t serial = ++request_serials_[size_t(kind)];
  std::weak_ptr<int32_t> alive = alive_;
  // The outer callback may run on a worker thread, so it only passes `this` along. The scene's
  // members are first touched in the queued function, after the check that the scene still lives.
  return [this, alive, kind, serial](const std::string& reply) {
    Globals::RunOnNextUpdate([this, alive, kind, serial, reply] {
      // The scene may be gone, or a newer request of the kind may have replaced this one.
      if (alive.expired() || request_serials_[size_t(kind)] != serial) return;
      if (kind == kRankRequest)
        on_rank_reply(reply);
      else
        on_points_reply(reply);
    });
  };
}

void Scene_AdvancedBattle::checkRPO() {
  if (current && !current->enabled) return;
  if (!scene_advanced_battle::LadderReachable()) {
    // Offline or without an account nothing would answer: the pages show what the save knows.
    check_rpo_completed(false);
    return;
  }
  SendLadderRequest(Wire::kOpRankData, begin_request(kRankRequest));
}

void Scene_AdvancedBattle::on_rank_reply(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    scene_advanced_battle::HubLog("The arena rank data could not be read", true);
    check_rpo_completed(false);
    return;
  }
  const std::vector<std::string> pieces = scene_advanced_battle::Pieces(reply);
  // The first piece holds the rank figures and each later one a battle, hence the loop from 1.
  if (!pieces.empty()) SocialUtilities::rankDataTraduction(pieces.front());
  // A new reply replaces the diary; without this its battles would be added to the old ones.
  fought_battles.clear();
  for (size_t i = 1; i < pieces.size(); ++i) {
    // A diary entry that does not read is left out; the others stay.
    if (std::optional<FoughtBattle> battle = FoughtBattle::Parse(pieces[i]))
      fought_battles.push_back(std::move(*battle));
    else
      scene_advanced_battle::HubLog("A battle of the diary could not be read", true);
  }
  check_rpo_completed(true);
}

void Scene_AdvancedBattle::check_rpo_completed(bool ok) {
  // Set on failure too, so that the pages leave their waiting text whatever the outcome.
  rank_data_loaded = true;
  if (!ok) {
    // With -1 the row that adds points is built disabled.
    SocialUtilities::rank_objective = -1;
    scene_advanced_battle::HubLog("The arena rank is not known", true);
    // The pages stop waiting: the perks of the rank the save knows, and no ladder figures.
    repopulate(perks_page_node);
    repopulate(rpo_node);
    repopulate(diary_node);
    return;
  }
  // Keeps the total from before the addition, because on_points_reply overwrites rank_points.
  points_before = SocialUtilities::rank_points;
  // Brings 0 and every negative value to -1, the same value a failed request leaves.
  if (SocialUtilities::rank_objective < 1) SocialUtilities::rank_objective = -1;
  scene_advanced_battle::HubLog(SocialUtilities::rank_objective > 0 ? "Arena points are waiting to be added"
                                                                     : "No arena points are waiting",
                                false);
  // The pages read the figures while they are rebuilt, so this comes after all of them are
  // settled.
  repopulate(perks_page_node);
  repopulate(rpo_node);
  repopulate(diary_node);
}

void Scene_AdvancedBattle::updateRPO(ThreeNode& node, int32_t) {
  if (!node.enabled) return;
  // Disabled before sending, so a second press cannot ask for the same points twice.
  node.enabled = false;
  SendLadderRequest(Wire::kOpAddPoints, begin_request(kPointsRequest));
}

void Scene_AdvancedBattle::on_points_reply(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) {
    scene_advanced_battle::HubLog("The arena points could not be added", true);
    updateRPO_completed(false);
    return;
  }
  const std::vector<std::string> fields = SocialUtilities::SplitFields(reply, Wire::kFieldSeparator);
  // The second field is the new total, not the amount added: "150" sets rank_points to 150. When
  // it is missing or no number, the old total stays and the request still counts as done.
  if (fields.size() >= 2) {
    if (const auto points = SocialUtilities::ParseInt(fields[1])) SocialUtilities::rank_points = *points;
  }
  updateRPO_completed(true);
}

void Scene_AdvancedBattle::updateRPO_completed(bool ok) {
  if (!ok) {
    scene_advanced_battle::HubLog("The earned arena points stay waiting", true);
    return;
  }
  // Must be set before the rebuild: on_populate_rpo then builds the add row disabled, and the
  // destructor knows there is a loop to stop.
  animating = true;
  repopulate(rpo_node);
}
