/*
 * Shows a page of the ladder with side panels for the player and for the selected entry, and swaps
 * them for a full profile on accept. Pages are requested from the server and their replies are
 * turned into entries in the shared Item_Classifica::list. Update rebuilds the rows when
 * list_changed is raised, so reply handlers do not touch the row list themselves. page_start is
 * static and outlives the scene, while the list is emptied on leaving, which makes the next visit
 * ask again.
 */
#include "arena/scene_ladder.h"

#include <algorithm>
#include <cstdlib>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "arena/item_classifica.h"
#include "arena/ladder_profile_link.h"
#include "arena/window_ladder.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "ui/scene_registry.h"
#include "ui/window_base.h"
#include "util/ext_generic.h"

namespace scene_ladder {

namespace Social = SocialUtilities;

bool LadderClicked(const Command& c) { return Globals::input && Globals::input->click(c); }
std::string LadderScenePageText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_page_texts, i); }
std::string SeasonText(size_t i) { return ArenaScenes::Entry(Vocab::season_texts, i); }

// An empty reply counts as a failure just like one that starts with a known failure prefix.
// Anything else is passed on as ladder data, so a new kind of error reply needs its prefix in that
// table.
bool IsFailure(const std::string& reply) {
  if (reply.empty()) return true;
  for (std::string_view prefix : Wire::kLadderFailurePrefixes)
    if (reply.starts_with(prefix)) return true;
  return false;
}

}  // namespace scene_ladder

using namespace scene_ladder;

void Scene_Ladder::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Ladder, [] { return std::make_unique<Scene_Ladder>(); });
}

// The virtual start() is called from the constructor, so this class's version runs even if a
// derived class overrides it.
Scene_Ladder::Scene_Ladder() {
  end_time = -1;
  start();
}

Scene_Ladder::~Scene_Ladder() = default;

// The token is tested inside the queued call, not when the reply arrives, because the scene can be
// destroyed between the two. The weak pointer does not prolong the scene's life; it only tells
// whether `this` may still be used. The reply is captured by value because the queued call runs
// after the callback has returned.
std::function<void(const std::string&)> Scene_Ladder::on_game_thread(
    void (Scene_Ladder::*handler)(const std::string&)) {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive, handler](const std::string& reply) {
    Globals::RunOnNextUpdate([this, alive, handler, reply] {
      if (alive.lock()) (this->*handler)(reply);
    });
  };
}

void Scene_Ladder::start() {
  create_window();
  const auto& list = Item_Classifica::list;
  // Positions count from 1 and page_start from 0, so with page_start 24 the list is reused only if
  // its first entry has position 25. Any other list belongs to a different page: the rows are
  // emptied and a request is sent, centred on the player if registered.
  if (!list.empty() && list.front().position == page_start + 1) {
    window_ladder->setup(list);
  } else {
    window_ladder->setup({});
    aggiorna_classifica(Social::get_is_registered());
  }
}

void Scene_Ladder::create_window() {
  window_ladder = std::make_unique<Window_Ladder>(kListWidth, Item_Classifica::list, -1);
  window_ladder->set_openness(255);
  window_ladder->visible = true;
  window_ladder->active = true;
  window_ladder->set_index(0);
  // ladderInfo_onCompleted writes into window_ladder, so that window has to exist before this
  // request is made.
  RUVev::WebServices::getLadderInfo(on_game_thread(&Scene_Ladder::ladderInfo_onCompleted));
  window_own_info = std::make_unique<Window_LadderInfo>(platform::Rectangle(kListWidth, 54, kSideWidth, 180));
  window_own_info->set_openness(255);
  window_own_info->visible = true;
  // This entry does not come from a server reply: it is built from a comma-separated line put
  // together here, with the display name handed to Format.
  window_own_info->set_item_classifica(Item_Classifica(Ext_Generic::Format(
      std::string("0,") + LadderScenePageText(5) + ",0,1", {ArenaScenes::DisplayName()})));
  window_selected_info = std::make_unique<Window_LadderInfo>(platform::Rectangle(kListWidth, 236, kSideWidth, 180));
  window_selected_info->set_openness(255);
  window_selected_info->visible = true;
  window_profile = LadderProfile::Make();
  window_profile->visible = false;
}

// Field 0 is ignored, 1 and 2 go to the ladder window and 3 is the season end in Unix seconds. A
// field that is missing or does not parse leaves the earlier value in place, so a short reply
// still updates what it carries.
void Scene_Ladder::ladderInfo_onCompleted(const std::string& reply) {
  if (!reply.starts_with(Wire::kSuccess)) return;
  const std::vector<std::string> fields =
      Social::SplitFields(reply.substr(Wire::kSuccess.size()), Wire::kLadderFieldSeparator);
  auto field = [&fields](size_t i) { return i < fields.size() ? Social::ParseInt(fields[i]) : std::nullopt; };
  if (const auto v = field(1)) window_ladder->ladder_info_1 = *v;
  if (const auto v = field(2)) window_ladder->ladder_info_2 = *v;
  if (fields.size() > 3) {
    char* end = nullptr;
    const long long value = std::strtoll(fields[3].c_str(), &end, 10);
    // The whole field has to be a number: "1700x" stops at the x and is refused. The empty check
    // is needed because strtoll leaves end on the terminator for an empty string too, which would
    // otherwise store 0.
    if (end && *end == '\0' && !fields[3].empty()) end_time = value;
  }
  // The time window is created by the first successful reply; later ones only refresh the values.
  // Its visibility follows the profile, since the reply can arrive while a profile covers the
  // list.
  if (window_time) return;
  window_time = std::make_unique<Window_Base>(platform::Rectangle(kListWidth, 0, kSideWidth, 52));
  window_time->set_openness(255);
  window_time->visible = !showing_profile();
}

// Without a connection no request goes out and the current rows stay. A centred request passes -1
// as its start because the page is not known here; its own handler then learns page_start from the
// reply.
void Scene_Ladder::aggiorna_classifica(bool centred) {
  if (!Social::connesso) return;
  if (centred)
    Social::request_classifica(-1, Window_Ladder::kPageSize,
                               on_game_thread(&Scene_Ladder::on_classifica_received_centered));
  else
    Social::request_classifica(page_start, Window_Ladder::kPageSize,
                               on_game_thread(&Scene_Ladder::on_classifica_received));
}

void Scene_Ladder::classifica_pagina_successiva() {
  page_start += Window_Ladder::kPageSize;
  aggiorna_classifica(false);
}

void Scene_Ladder::classifica_pagina_precedente() {
  // A centred page can start anywhere, so stepping back may pass the top: with a page size of 12,
  // a start of 5 becomes 0 instead of -7.
  page_start = page_start - Window_Ladder::kPageSize > 0 ? page_start - Window_Ladder::kPageSize : 0;
  aggiorna_classifica(false);
}

// The returned entries are not used here; the window takes the new page from the shared list in
// Update.
void Scene_Ladder::on_classifica_received(const std::string& reply) {
  if (IsFailure(reply)) return;
  Item_Classifica::GeneraClassifica(reply);
}

void Scene_Ladder::on_classifica_received_centered(const std::string& reply) {
  if (IsFailure(reply)) return;
  const std::vector<Item_Classifica> list = Item_Classifica::GeneraClassifica(reply);
  // Brings page_start in line with the page the server chose, so next and previous step from
  // there: a first position of 25 gives 24. An empty page leaves it unchanged.
  if (!list.empty()) page_start = list.front().position - 1;
}

bool Scene_Ladder::showing_profile() const { return window_profile && window_profile->visible; }

// The null check matters for window_time, which does not exist until the ladder info has arrived.
// Going back to the list also clears the profile, so the next one does not open with old content.
void Scene_Ladder::show_list(bool shown) {
  for (Window* w : std::initializer_list<Window*>{window_ladder.get(), window_own_info.get(),
                                                   window_selected_info.get(), window_time.get()})
    if (w) w->visible = shown;
  window_profile->visible = !shown;
  window_profile->active = !shown;
  if (shown) LadderProfile::Clear(*window_profile);
}

void Scene_Ladder::leave() {
  Item_Classifica::list.clear();
  Globals::scene_stack_pop_last();
}

// Input is handled before a changed list is taken over, so an accept applies to the rows the
// player was looking at.
void Scene_Ladder::Update() {
  const int32_t index = window_ladder->get_index();
  const auto rows = static_cast<int32_t>(window_ladder->entries.size());
  if (index >= 0 && index < rows && LadderClicked(Command::ACCEPT)) {
    const Window_Ladder::Row& row = window_ladder->entries[static_cast<size_t>(index)];
    if (const auto* text = std::get_if<std::string>(&row)) {
      // Command rows are recognised by their text. The empty check keeps a blank row from matching
      // a page text that is itself empty.
      if (!text->empty() && *text == LadderScenePageText(0)) {
        classifica_pagina_precedente();
      } else if (!text->empty() && *text == LadderScenePageText(1)) {
        classifica_pagina_successiva();
      } else if (*text == LadderScenePageText(2)) {
        ArenaScenes::PlayCancel();
        leave();
        Scene_Base::Update();
        // Returns at once because leave() has emptied the list and popped the scene.
        return;
      }
    } else if (showing_profile()) {
      show_list(true);
    } else {
      LadderProfile::Clear(*window_profile);
      LadderProfile::Request(*window_profile, std::get<Item_Classifica>(row).name);
      show_list(false);
    }
  }
  if (Item_Classifica::list_changed) {
    // Before the first page there are no rows: the cursor starts on the first.
    const int32_t remembered = std::max(window_ladder->get_index(), 0);
    window_ladder->setup(Item_Classifica::list);
    const auto count = static_cast<int32_t>(window_ladder->entries.size());
    // Keeps the cursor on the same row number where possible: with 10 rows, a remembered 13
    // becomes 9, and with no rows the index is -1.
    window_ladder->set_index(count == 0 ? -1 : remembered < count ? remembered : count - 1);
    // The same row can now hold another player, so the side panel is refreshed even though the
    // cursor has not moved.
    if (const Item_Classifica* entry = window_ladder->selected_entry())
      window_selected_info->set_item_classifica(*entry);
    Item_Classifica::list_changed = false;
  }
  // The list is not updated under an open profile, so the cursor stays on its row until the
  // profile closes.
  if (!showing_profile()) window_ladder->Update();
  window_own_info->Update();
  window_selected_info->Update();
  if (window_ladder->cursor_moved) {
    if (const Item_Classifica* entry = window_ladder->selected_entry())
      window_selected_info->set_item_classifica(*entry);
    window_ladder->cursor_moved = false;
  }
  // Back works in two steps: it closes an open profile first, and leaves the scene only from the
  // list.
  if (LadderClicked(Command::BACK)) {
    if (showing_profile()) {
      show_list(true);
    } else {
      ArenaScenes::PlayCancel();
      leave();
    }
  }
}

// Unlike leave(), this does not pop the scene from the stack.
void Scene_Ladder::returnScene() {
  ArenaScenes::PlayCancel();
  Item_Classifica::list.clear();
}

std::string Scene_Ladder::time_caption() const { return SeasonText(0) + ":"; }

// Splits the distance to end_time into days, hours and minutes and drops the seconds: 93784
// seconds give 1, 2 and 3.
std::string Scene_Ladder::time_left_text() const {
  const int64_t left = std::llabs(end_time - ArenaScenes::NowUnixSeconds());
  return std::to_string(left / 86400) + SeasonText(1) + " " + std::to_string(left / 3600 % 24) + SeasonText(2) +
         " " + std::to_string(left / 60 % 60) + SeasonText(3);
}

void Scene_Ladder::post_draw() {
  Scene_Base::post_draw();
  // All checks come before SpriteBatchBegin, so an early return cannot leave a batch open without
  // its End.
  if (!Globals::sprite_batch || !interface_visible || !window_time || !window_time->visible) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  const int32_t width = window_time->home_rect.Width - 24;
  window_time->draw_text_now(12, 2, width, 24, time_caption(), 1);
  window_time->draw_text_now(12, 24, width, 24, time_left_text(), 1);
  Globals::sprite_batch->End();
}
