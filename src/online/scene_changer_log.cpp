/*
 * Fetches the change-log entries from the web service and shows them one window at a time. Update
 * drives it: the first pass that may transition opens a loading window and sends the request, and
 * later passes read the flags that apply_reply sets. Replies go through Deliver, which defers them
 * to a later update and drops them once the scene is gone. The entry list and the done and wait
 * flags are static and outlive the scene, while page and the download flags belong to one
 * instance. Past the last entry the scene waits for a press, then pops itself.
 */
#include "online/scene_changer_log.h"

#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "map/game_message.h"
#include "online/smart_request.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "ui/window_command.h"

namespace changer_log {

bool Clicked(const Command& c) { return Globals::input && Globals::input->click(c); }

}  // namespace changer_log

std::vector<Game_ChangeLog> Scene_ChangerLog::change_log_list;
bool Scene_ChangerLog::changelog_done = false;
bool Scene_ChangerLog::changelog_wait_key = false;
Scene_ChangerLog* Scene_ChangerLog::current_ = nullptr;

Scene_ChangerLog::Scene_ChangerLog() { current_ = this; }

Scene_ChangerLog::~Scene_ChangerLog() {
  // A newer scene may already have registered itself, and its pointer has to stay.
  if (current_ == this) current_ = nullptr;
}

void Scene_ChangerLog::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::ChangeLog, []() -> std::unique_ptr<Scene_Base> {
    // Checked each time the factory runs, not at registration, so the answer follows the
    // connection and the done flag of that moment.
    if (!wanted()) return nullptr;
    return std::make_unique<Scene_ChangerLog>();
  });
}

bool Scene_ChangerLog::wanted() { return !changelog_done && RUVev::WebServices::connected(); }

void Scene_ChangerLog::Reset() {
  change_log_list.clear();
  changelog_done = changelog_wait_key = false;
}

int32_t Scene_ChangerLog::get_last_changelog_id() { return RPG::Preferences::get_trailing_option(); }

void Scene_ChangerLog::set_last_changelog_id(int32_t id) { RPG::Preferences::set_trailing_option(id); }

int32_t Scene_ChangerLog::language_number() {
  const RPG::AccountPreferences* preferences = RPG::Preferences::get_instance();
  const int32_t stored = preferences ? preferences->language : 0;
  return stored == 0 ? 0 : stored - 1;
}

void Scene_ChangerLog::download_next_page() {
  change_log_list.clear();
  // page does two jobs: it starts at -1 so that the first request asks for page 0, and once the
  // reply is in, Update uses it as the index of the entry shown.
  page += 1;
  downloading = true;
  RUVev::GetParams query;
  query.Add(Wire::kKeyChangeLogPage, page)
      .Add(Wire::kKeyChangeLogLanguage, language_number())
      .Add(Wire::kKeyChangeLogLast, get_last_changelog_id());
  Scene_ChangerLog* self = this;
  RUVev::SmartRequest::GET(std::string(Wire::kPathChangeLog), query,
                           [self](const std::string& reply) { Deliver(self, reply); });
}

void Scene_ChangerLog::onCompleted(const std::string& reply) { Deliver(this, reply); }

void Scene_ChangerLog::Deliver(Scene_ChangerLog* scene, const std::string& reply) {
  // The scene may be gone by the next frame step: the reply then goes nowhere.
  Globals::RunOnNextUpdate([scene, reply] {
    // The pointer is compared before it is used, and in the deferred step rather than on arrival,
    // since the scene can be destroyed in between.
    if (current_ == scene) scene->apply_reply(reply);
  });
}

void Scene_ChangerLog::apply_reply(const std::string& reply) {
  received = true;
  if (reply.rfind(Wire::kSuccess, 0) == 0) {
    if (int32_t id = 0; Game_ChangeLog::NewestId(reply, id)) {
      // Stored as soon as the reply is applied, so these entries count as seen even if the player
      // skips them.
      set_last_changelog_id(id);
      RPG::Preferences::Save();
    }
    std::vector<Game_ChangeLog> entries = Game_ChangeLog::Parse(reply);
    change_log_list.insert(change_log_list.end(), entries.begin(), entries.end());
    if (change_log_list.empty()) empty = true;
  } else {
    if (window) window->setup({Vocab::changelog_failure});
    empty = true;
  }
  downloading = false;
}

void Scene_ChangerLog::create_window(const std::vector<std::string>& lines) {
  if (window) window->Dispose();
  window.reset();
  // One to 11 rows: an empty list still gets 1, and 20 lines get 11.
  const auto rows = std::min(static_cast<int32_t>(lines.size()), kMaxRows);
  window = std::make_unique<Window_Command>(kWindowWidth, lines, 1, std::max(rows, 1), 24, 1);
  window->set_openness(0);
  window->set_index(0);
  window->visible = true;
  window->home_rect.X = kWindowX;
  window->home_rect.Y = kWindowY;
  window->update_base();
  window->open();
}

void Scene_ChangerLog::parseNewLogs(int32_t index) {
  const Game_ChangeLog& entry = change_log_list.at(static_cast<size_t>(index));
  // Measured on the window still open, before create_window replaces it; with none the width is
  // 416 - 32 = 384.
  const int32_t width = window ? window->contents_rect.Width : kWindowWidth - 32;
  std::vector<std::string> lines = {entry.short_date()};
  for (const std::string& line : Game_Message::Fit_text_to_width(width, entry.lines())) lines.push_back(line);
  create_window(lines);
  window->set_index(0);
  window->set_top_row(0);
}

void Scene_ChangerLog::GoToNextScene() {
  // The pop may end this scene's life, so only globals are used from here on and the callers
  // return at once.
  Globals::scene_stack_pop_last();
  Scene_Base* below = Globals::get_scene();
  if (below && !dynamic_cast<Scene_Map*>(below)) below->start();
}

void Scene_ChangerLog::Update() {
  Scene_StartupBase::Update();
  if (changelog_done) {
    if (changelog_wait_key) {
      // The news window is gone: the prompt tells the player the screen waits for them. Accept
      // (a key or a tap) and back go on alike.
      if (!waiting_for_player) pulse = 1;
      waiting_for_player = true;
      if (changer_log::Clicked(Command::ACCEPT) || changer_log::Clicked(Command::BACK)) changelog_wait_key = false;
      return;
    }
    waiting_for_player = false;
    if (get_canTransitionToNextScene()) GoToNextScene();
    return;
  }
  if (!window && get_canTransitionToNextScene()) {
    if (RUVev::WebServices::connected()) {
      create_window({Vocab::changelog_loading});
      download_next_page();
    } else {
      changelog_done = changelog_wait_key = true;
    }
  }
  if (!window) return;
  window->Update();
  if (!change_log_list.empty() && received) {
    // Taken once per reply. The accept test sits in the other branch, so a press in this same pass
    // cannot skip the first entry.
    received = false;
    page = 0;
    parseNewLogs(0);
  } else if (!downloading) {
    if (empty) {
      window->visible = false;
      changelog_done = changelog_wait_key = true;
      empty = false;
    }
    if (changer_log::Clicked(Command::ACCEPT)) {
      // With 3 entries, presses take page from 0 to 1 and 2; the next makes 3, which is past the
      // list and ends the showing.
      page += 1;
      if (page < static_cast<int32_t>(change_log_list.size())) {
        parseNewLogs(page);
      } else {
        window->visible = false;
        changelog_done = changelog_wait_key = true;
      }
    }
  }
  if (changer_log::Clicked(Command::BACK)) GoToNextScene();
}
