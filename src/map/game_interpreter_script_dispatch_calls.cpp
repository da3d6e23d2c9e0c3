// Script-line rows of group three that hand over to other parts of the game: particles on events,
// online and arena scenes, mail, numbered saves, skills, achievements, web pages, enemies and
// story quests.
#include <regex>
#include <string>
#include <vector>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "arena/ranked_battle.h"
#include "arena/scene_ladder.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_script_dispatch.h"
#include "map/script_keywords.h"
#include "online/net_public_data.h"
#include "online/achievement_provider_base.h"
#include "online/social_utilities.h"
#include "render/particle_engine.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class_slot.h"
#include "state/game_unit.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"

namespace ScriptLines {

namespace {

namespace K = ScriptKeywords;

// The result code of online operations started by scripts, and the code for "not registered".
constexpr int32_t kOnlineResultVariable = 308;
constexpr int32_t kNotRegistered = 5;
// The fade from black after a numbered save is loaded.
constexpr int32_t kLoadFadeSteps = 20;

// The groups of a pattern in the text, lower-cased; no match is a content error.
std::vector<std::string> lower_groups(const std::string& text, const std::regex& pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) throw Game_Interpreter::ContentError("the arguments do not fit");
  std::vector<std::string> groups;
  for (size_t i = 1; i < match.size(); ++i) groups.push_back(Ext_Generic::ToLowerInvariant(match[i].str()));
  return groups;
}

// "particles <events> <generator> <particle>"
void particles(Game_Interpreter& interpreter, const std::string& text) {
  static const std::regex pattern{std::string(K::kParticlePattern)};
  const std::vector<std::string> names = lower_groups(text, pattern);
  for (Sprite* sprite : interpreter.find_sprite_events_by_string(names[0])) {
    Particle_Engine::attach(sprite, Game_Interpreter::find_particle_gen_by_name(names[1]),
                            Game_Interpreter::find_particle_by_string(names[2]));
  }
}

void no_particles(Game_Interpreter& interpreter, const std::string& text) {
  static const std::regex pattern{std::string(K::kNoParticlesPattern)};
  for (Sprite* sprite : interpreter.find_sprite_events_by_string(lower_groups(text, pattern)[0]))
    Particle_Engine::remove_generator(sprite);
}

void choose_opponent(Game_Interpreter&, const std::string&) {
  if (SocialUtilities::get_is_registered())
    request_scene(SceneRequest::OpponentChoice);
  else
    Globals::game_variables->set_Item(kOnlineResultVariable, kNotRegistered);
}

void ladder(Game_Interpreter&, const std::string& text) {
  Scene_Ladder::start_selection = strict_int(matches(text, Pattern::kInteger, 1)[0]);
  request_scene(SceneRequest::Ladder);
}

void mail(Game_Interpreter& interpreter, const std::string& text) { interpreter.send_message(text); }

void interface(Game_Interpreter&, const std::string&) { request_scene(SceneRequest::Interface); }

void arena(Game_Interpreter&, const std::string&) { request_scene(SceneRequest::Arena); }

void chat(Game_Interpreter&, const std::string&) { request_scene(SceneRequest::Chat); }

// Ranked battles.
void ranked_battle(Game_Interpreter&, const std::string&) { RankedBattle::Start(); }

// The load replaces the map and the scene that run this line, so it waits for the start of the
// next frame step.
void load_save(Game_Interpreter&, const std::string& text) {
  const std::string number = std::to_string(strict_int(matches(text, Pattern::kInteger, 1)[0]));
  const std::string name =
      LoadSaveUtilities::account_folder() + Ext_Generic::MyReplace(Scene_File::kFileNamePattern, "{0}", number);
  // A save that cannot be loaded is logged by the loader, and the game goes on as it was.
  Globals::RunOnNextUpdate([name] {
    if (!LoadSaveUtilities::load(name)) return;
    LoadSaveUtilities::continue_loading();
    if (GraphicsManagement* graphics = Globals::graphics.get()) graphics->fadein(kLoadFadeSteps);
  });
}

// "learn skill(actor, skill)": into a slot of the skill's kind.
void learn_skill(Game_Interpreter&, const std::string& text) {
  const std::string arguments = Ext_Generic::MyReplace(after(text, K::kLearnSkill), K::kClose, "");
  const size_t comma = arguments.find(',');
  if (comma == std::string::npos) throw Game_Interpreter::ContentError("learning a skill needs an actor and a skill");
  const int32_t actor_id = strict_int(arguments.substr(0, comma));
  const int32_t skill_id = strict_int(arguments.substr(comma + 1, arguments.find(',', comma + 1) - comma - 1));
  const RPG::Skill* skill = skill_id >= 1 && static_cast<size_t>(skill_id) <= Globals::data_skills.size()
                                ? Globals::data_skills[static_cast<size_t>(skill_id) - 1].get()
                                : nullptr;
  if (!skill) throw Game_Interpreter::ContentError("the database has no skill " + std::to_string(skill_id));
  Globals::game_actors->get_Item(actor_id)->learn_skill(skill_id, 0,
                                                         static_cast<Game_Class_Slot::Type>(skill->skill_kind + 1));
}

void achievement_step(Game_Interpreter&, const std::string& text) {
  if (const std::optional<int32_t> id = tolerant_int(matches(text, Pattern::kInteger, 1)[0]))
    AchievementProviderBase::set_steps(*id, 1, false);
}

// The two numbers of an achievement row; none when either is not a 32-bit integer.
std::optional<std::pair<int32_t, int32_t>> achievement_pair(const std::string& text) {
  const std::vector<std::string> pair = matches(text, Pattern::kPair, 2);
  const std::optional<int32_t> a = tolerant_int(pair[0]);
  const std::optional<int32_t> b = tolerant_int(pair[1]);
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

void achievement_by_variable(Game_Interpreter&, const std::string& text) {
  if (const auto pair = achievement_pair(text))
    AchievementProviderBase::set_steps(pair->first, Globals::game_variables->get_Item(pair->second), false);
}

void achievement_episode(Game_Interpreter&, const std::string& text) {
  if (const auto pair = achievement_pair(text)) AchievementProviderBase::set_steps_KR(pair->first, pair->second);
}

void no_effect(Game_Interpreter&, const std::string&) {}

void open_url(Game_Interpreter&, const std::string& text) {
  ApplicationUtilities::open_http(Ext_Generic::MyReplace(after(text, K::kOpenUrl), K::kClose, ""));
}

void rate_game(Game_Interpreter&, const std::string&) { ApplicationUtilities::open_rate_screen(); }

// "hide enemy n": the n-th enemy (from 1) no longer counts as standing.
void hide_enemy(Game_Interpreter& interpreter, const std::string& text) {
  const int32_t n = strict_int(after(text, K::kHideEnemy));
  Game_Unit* troop = battle_provider(nullptr).unit_of_side(1);
  if (!troop) {
    not_available(interpreter, "the enemy troop");
    return;
  }
  const std::vector<Game_Battler*> enemies = troop->members();
  if (n < 1 || static_cast<size_t>(n) > enemies.size() || !enemies[static_cast<size_t>(n) - 1])
    throw Game_Interpreter::ContentError("the troop has no enemy " + std::to_string(n));
  enemies[static_cast<size_t>(n) - 1]->hidden = true;
}

void quest_start(Game_Interpreter& interpreter, const std::string& text) { interpreter.Start_Quest(text); }
void quest_step(Game_Interpreter& interpreter, const std::string& text) { interpreter.Add_Quest(text); }
void quest_end(Game_Interpreter& interpreter, const std::string& text) { interpreter.End_Quest(text); }
void quest_clear(Game_Interpreter& interpreter, const std::string& text) { interpreter.Clear_Quest(text); }

void open_mailbox_page(Game_Interpreter&, const std::string&) { request_scene(SceneRequest::Messages); }

void refresh_friend_records(Game_Interpreter&, const std::string&) {
  Net_PublicData::instance().refresh_net_data(nullptr);
}

constexpr Row kCallRows[] = {
    {K::kParticles, particles},
    {K::kNoParticles, no_particles},
    {K::kChooseOpponent, choose_opponent},
    {K::kLadder, ladder},
    {K::kMail, mail},
    {K::kInterface, interface},
    {K::kArena, arena},
    {K::kLoadSave, load_save},
    {K::kLearnSkill, learn_skill},
    {K::kAchievementStep, achievement_step},
    {K::kAchievementByVariable, achievement_by_variable},
    {K::kAchievementEpisode, achievement_episode},
    {K::kNoEffect, no_effect},
    {K::kOpenUrl, open_url},
    {K::kRateGame, rate_game},
    {K::kHideEnemy, hide_enemy},
    {K::kQuestStart, quest_start},
    {K::kQuestStep, quest_step},
    {K::kQuestEnd, quest_end},
    {K::kQuestClear, quest_clear},
    {K::kReserved, no_effect},
    {K::kChat, chat},
    // Mail and the friends' public records.
    {K::kMailbox, open_mailbox_page},
    {K::kRefreshFriends, refresh_friend_records},
    // Ranked battles.
    {K::kRankedBattle, ranked_battle},
};

}  // namespace

std::span<const Row> call_rows() { return kCallRows; }

}  // namespace ScriptLines
