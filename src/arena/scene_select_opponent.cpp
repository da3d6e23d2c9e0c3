/*
 * Lets the player pick one of up to three downloaded opponents, pay a kelvstone for another set,
 * or go back. The constructor clears the shared request state and sends the request; Update then
 * counts down until request_done is raised and setDataToWindows fills the columns or closes the
 * scene with a message. An expired set is dropped and requested again in the same way. Refusals,
 * timeouts and going back leave a code in a game variable that outlives the scene. Once `leaving`
 * is set, Update runs only the base class, so a closing scene takes no more input or replies.
 */
#include "arena/scene_select_opponent.h"

#include <algorithm>
#include <mutex>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "arena/arena_scene_support.h"
#include "arena/opponent_records.h"
#include "arena/window_opponent_preview.h"
#include "map/game_message.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "state/game_variables.h"
#include "ui/messages_manager.h"
#include "ui/scene_registry.h"
#include "ui/window_action.h"
#include "util/ext_generic.h"

namespace select_opponent {

namespace Social = SocialUtilities;
namespace Request = SocialUtilities::OpponentRequest;

constexpr int32_t kMenuRows = 2;
constexpr int32_t kPopupBackground = 1;

void SetOutcome(int32_t value) {
  if (Globals::game_variables) Globals::game_variables->set_Item(Social::kRankedStateVariable, value);
}
// Returns 0 without game variables as well, and setDataToWindows reads 0 as no reason recorded
// yet.
int32_t Outcome() {
  return Globals::game_variables ? Globals::game_variables->get_Item(Social::kRankedStateVariable) : 0;
}

bool OpponentClicked(const Command& c) { return Globals::input && Globals::input->click(c); }

std::string OpponentText(size_t i) { return ArenaScenes::Entry(Vocab::opponent_texts, i); }
std::string OpponentPageText(size_t i) { return ArenaScenes::Entry(Vocab::ladder_page_texts, i); }

// The record map is shared, and this code takes the same lock wherever it reads or clears it.
void ClearRecords() {
  std::lock_guard<std::mutex> guard(OpponentRecords::lock());
  OpponentRecords::downloaded().clear();
}

}  // namespace select_opponent

namespace KR {

using namespace select_opponent;

void Scene_SelectOpponent::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::OpponentChoice, [] { return std::make_unique<Scene_SelectOpponent>(); });
}

// The windows are built before the connection check because the refused path also fades out
// through Esci(). Offline or unregistered players get an outcome code and no request is sent.
Scene_SelectOpponent::Scene_SelectOpponent() {
  create_window();
  if (Social::connesso && Social::get_is_registered()) {
    // These flags, names and records are shared and may still hold the previous visit's values.
    // They are reset before the request goes out, so that the resets cannot wipe its answer.
    Request::wait_notice = false;
    opponents_ready = false;
    Request::request_done = false;
    ClearRecords();
    Social::opponent_names.clear();
    wait_counter = wait_frames;
    Social::request3opponents_versioned();
    window_kelvstones->transition_kind = 6;
    window_timer->transition_kind = 5;
    window_menu->transition_kind = 0;
    constexpr std::array<int32_t, 3> kColumnSlides = {8, 4, 7};
    for (size_t i = 0; i < 3; ++i) {
      window_previews[i]->transition_kind = kColumnSlides[i];
      window_fight[i]->transition_kind = kColumnSlides[i];
    }
    StartTransitionIn();
    return;
  }
  SetOutcome(Social::get_is_registered() ? Social::kOfflineRegistered : Social::kNotRegistered);
  Esci();
}

Scene_SelectOpponent::~Scene_SelectOpponent() = default;

void Scene_SelectOpponent::create_window() {
  window_timer = std::make_unique<Window_Base>(platform::Rectangle(0, 0, kHeaderWidth, kHeaderHeight));
  window_kelvstones =
      std::make_unique<Window_Base>(platform::Rectangle(kHeaderWidth, 0, kHeaderWidth, kHeaderHeight));
  for (Window_Base* header : {window_timer.get(), window_kelvstones.get()}) {
    header->set_openness(255);
    header->visible = true;
    header->active = true;
  }
  window_menu = std::make_unique<Window_Action>(
      Window::kMenuWidth, std::vector<std::string>{OpponentText(1), OpponentText(2)},
      std::vector<Window_Action::Action>{[this] { refresh(); }, [this] { back(); }}, 1, kMenuRows,
      Window_Selectable::kDefaultSpacing);
  window_menu->align = 1;
  // A refresh costs one kelvstone, so that command starts disabled when the player has none; going
  // back stays available.
  window_menu->enabled = {ArenaScenes::Kelvstones() > 0, true};
  window_menu->setXY(0, kHeaderHeight);
  window_menu->set_openness(255);
  window_menu->visible = true;
  window_menu->active = true;
  window_menu->set_index(1);
  for (int32_t i = 0; i < 3; ++i) {
    // Each column is a pair: the preview shows the opponent, and a one-command window with no back
    // opacity or border lies over it to take the cursor and the accept. It starts disabled,
    // inactive and with no index until a set has arrived.
    auto& overlay = window_fight[static_cast<size_t>(i)];
    overlay = std::make_unique<Window_Action>(kColumnWidth, std::vector<std::string>{OpponentText(3)},
                                              std::vector<Window_Action::Action>{[this, i] { fight(i); }}, 1, 1,
                                              Window_Selectable::kDefaultSpacing);
    overlay->align = 1;
    overlay->set_back_opacity(0);
    overlay->border_color = platform::Color(0, 0, 0, 0);
    overlay->enabled = {false};
    overlay->setXY(kColumnWidth * i, kColumnTop);
    overlay->set_openness(255);
    overlay->visible = true;
    overlay->active = false;
    overlay->set_index(-1);
    window_previews[static_cast<size_t>(i)] = std::make_unique<Window_OpponentPreview>(
        platform::Rectangle(kColumnWidth * i, kColumnTop, kColumnWidth, kColumnHeight));
    window_previews[static_cast<size_t>(i)]->set_openness(255);
    window_previews[static_cast<size_t>(i)]->visible = true;
  }
}

void Scene_SelectOpponent::Update() {
  // During a fade, in or out, neither the wait counter nor the reply handling below runs.
  if (transitioning() || leaving) {
    Scene_Base::Update();
    return;
  }
  if (!opponents_ready && !timed_out_) {
    // Counts updates, not seconds. The step to 0 and the test fall in the same update, so a
    // counter of 3 gives up on the third one.
    if (wait_counter >= 1) --wait_counter;
    if (wait_counter <= 0) {
      timed_out_ = true;
      SetOutcome(Social::kBackOrTimeout);
      fail_with(OpponentText(5));
      return;
    }
  }
  if (Request::request_done) {
    // The flag and the server message are cleared afterwards because setDataToWindows still reads
    // the message. It may also have closed the scene, hence the check on `leaving`.
    setDataToWindows();
    Request::request_done = false;
    Request::server_message.clear();
    expiry_handled = false;
    if (leaving) return;
  }
  // An expiry time of -1 means that none is known, and the last value of `remaining` is then kept.
  if (Request::expiry_time != -1 && opponents_ready) {
    remaining = Request::expiry_time - ArenaScenes::NowUnixSeconds();
    // One second of slack is allowed: -1 still counts as running and -2 starts the renewal.
    // Clearing opponents_ready and expiry_time keeps this block from running again before a new
    // set arrives, and the restarted wait counter puts the same time limit on the new request.
    if (remaining < -1 && !expiry_handled) {
      expiry_handled = true;
      Social::opponent_names.clear();
      ClearRecords();
      set_commands_enabled(false, false);
      Request::request_done = false;
      opponents_ready = false;
      wait_counter = wait_frames;
      Request::expiry_time = -1;
      Social::request3opponents_versioned();
    }
  }
  Scene_Base::Update();
  inputManage();
  if (leaving) return;
  if (Window_Action* current = active_window()) {
    current->Update();
    // The overlay has a single command, so its cursor is stretched to the preview's height less 24
    // to mark the whole column.
    if (current != window_menu.get()) current->set_cursor_Height(window_previews[0]->home_rect.Height - 24);
  }
}

// focus() switches the other windows off before activating one, so the first active window found
// is the one with the cursor. Null means that none is active.
Window_Action* Scene_SelectOpponent::active_window() const {
  if (window_menu->active) return window_menu.get();
  for (const auto& overlay : window_fight)
    if (overlay->active) return overlay.get();
  return nullptr;
}

int32_t Scene_SelectOpponent::active_overlay() const {
  for (int32_t i = 0; i < 3; ++i)
    if (window_fight[static_cast<size_t>(i)]->active) return i;
  return -1;
}

// Returns slots, not names: if the first and third of three names have a record, the result is {0,
// 2}. Names past the third are ignored.
std::vector<int32_t> Scene_SelectOpponent::names_with_records() const {
  std::vector<int32_t> found;
  std::lock_guard<std::mutex> guard(OpponentRecords::lock());
  const auto& records = OpponentRecords::downloaded();
  for (size_t i = 0; i < Social::opponent_names.size() && i < 3; ++i)
    if (records.contains(Social::opponent_names[i])) found.push_back(static_cast<int32_t>(i));
  return found;
}

void Scene_SelectOpponent::set_commands_enabled(bool fights, bool menu) {
  for (auto& overlay : window_fight) overlay->enabled = {fights};
  window_menu->enabled = {menu, menu};
}

// Pops the scene at once, without the fade that Esci() uses. Callers return right after it, and
// `leaving` stops the rest of Update.
void Scene_SelectOpponent::fail_with(const std::string& text) {
  leaving = true;
  Globals::scene_stack_pop_last();
  Messages_Manager::ShowMessage(text, 1, Messages_Manager::kAutoClose);
  if (Globals::game_message) {
    // Set after ShowMessage, so that these values apply to the message just opened.
    Globals::game_message->background = kPopupBackground;
    Globals::game_message->position = Messages_Manager::kBubble;
  }
}

// Settles a paid refresh first, then closes the scene if fewer than two names or two records are
// there, and otherwise fills the columns.
void Scene_SelectOpponent::setDataToWindows() {
  const std::vector<int32_t> with_records = names_with_records();
  // A paid refresh that brought no usable new set is given back.
  if (refresh_paid) {
    refresh_paid = false;
    // Two names with records are the least that can be offered. A new set of three names with only
    // one record is not usable, so the kelvstone is returned.
    const bool usable = Request::new_set && Social::opponent_names.size() >= 2 && with_records.size() >= 2;
    if (!usable) ArenaScenes::GainKelvstones(1);
  }
  // Read after the possible return of the kelvstone, so that a player who spent the last one can
  // refresh again.
  window_menu->enabled = {ArenaScenes::Kelvstones() > 0, true};
  if (Social::opponent_names.size() < 2) {
    // A code that is already set says more about the cause, so the general one is written only
    // over 0. The branches below choose their text by that code.
    if (Outcome() == 0) SetOutcome(Social::kNoOpponent);
    std::string text;
    if (Outcome() == Social::kRefusedWithText) {
      if (!Request::server_message.empty())
        text = OpponentPageText(11) + Request::server_message + OpponentPageText(12);
      Request::server_message.clear();
    } else if (Outcome() == Social::kRefused) {
      text = OpponentPageText(10);
      Request::limit_notice = false;
    } else if (Request::wait_notice) {
      text = OpponentText(7);
    } else {
      // Reached when neither a refusal nor a wait notice explains the missing names; the stored
      // selection is then also deleted through the web service.
      RUVev::WebServices::deleteOpponentsSelection(ArenaScenes::DisplayName());
      text = OpponentText(5);
    }
    fail_with(text);
    return;
  }
  // Here the wait notice came with enough names, so the set stays on offer and only the refresh
  // command is relabelled and disabled.
  if (Request::wait_notice) {
    window_menu->commands[0] = OpponentText(7);
    window_menu->enabled[0] = false;
  }
  opponents_ready = true;
  // Copied under the lock so that the windows are filled without holding it. The shared pointers
  // keep the records alive even if the map is cleared meanwhile.
  std::map<std::string, std::shared_ptr<PublicData>> records;
  {
    std::lock_guard<std::mutex> guard(OpponentRecords::lock());
    records = OpponentRecords::downloaded();
  }
  auto record_of = [&records](int32_t slot) {
    const auto found = records.find(Social::opponent_names[static_cast<size_t>(slot)]);
    return found == records.end() ? nullptr : found->second;
  };
  if (with_records.size() < 2) {
    if (Outcome() == 0) SetOutcome(Social::kNoOpponent);
    RUVev::WebServices::deleteOpponentsSelection(ArenaScenes::DisplayName());
    Social::opponent_data_failed = false;
    fail_with(OpponentText(5));
    return;
  }
  // With two records the columns close up to the left: for slots 0 and 2, column 0 shows slot 0
  // and column 1 shows slot 2. first_slot and second_slot remember this for fight(), and the third
  // column is emptied and disabled.
  if (with_records.size() == 2) {
    first_slot = with_records[0];
    second_slot = with_records[1];
    window_previews[0]->richiedi_dati(Social::opponent_names[static_cast<size_t>(first_slot)],
                                      record_of(first_slot));
    window_previews[1]->richiedi_dati(Social::opponent_names[static_cast<size_t>(second_slot)],
                                      record_of(second_slot));
    window_previews[2]->public_data.reset();
    window_previews[2]->clear();
    window_fight[0]->enabled = {true};
    window_fight[1]->enabled = {true};
    window_fight[2]->enabled = {false};
  } else {
    for (int32_t i = 0; i < 3; ++i) {
      window_previews[static_cast<size_t>(i)]->richiedi_dati(Social::opponent_names[static_cast<size_t>(i)],
                                                             record_of(i));
      window_fight[static_cast<size_t>(i)]->enabled = {true};
    }
  }
  Social::opponent_data_failed = false;
}

// The kelvstone is taken before the new set is known, and refresh_paid lets setDataToWindows
// return it if nothing usable comes. The flags are cleared before the request, so an earlier
// answer is not taken for this one.
void Scene_SelectOpponent::refresh() {
  if (!opponents_ready || ArenaScenes::Kelvstones() < 1) {
    ArenaScenes::PlayBuzzer();
    return;
  }
  set_commands_enabled(false, false);
  Request::request_done = false;
  Request::wait_notice = false;
  ArenaScenes::GainKelvstones(-1);
  refresh_paid = true;
  Social::resetopponents();
}

void Scene_SelectOpponent::back() {
  if (!opponents_ready) {
    ArenaScenes::PlayBuzzer();
    return;
  }
  SetOutcome(Social::kBackOrTimeout);
  Esci();
}

// Sounds the buzzer and stays in the scene when the column has no table or the party is too
// strong. Only the upper side is limited: with a margin of 5 and an opponent of level 20, an
// average of 25 may fight and 26 may not.
void Scene_SelectOpponent::fight(int32_t column) {
  const auto& preview = *window_previews[static_cast<size_t>(column)];
  if (!opponents_ready || !preview.table) {
    ArenaScenes::PlayBuzzer();
    return;
  }
  const int32_t level = Social::AveragePartyLevel();
  if (level > preview.table->level + level_margin) {
    ArenaScenes::PlayBuzzer();
    return;
  }
  // Translates the column into a slot of opponent_names; after a set with records for slots 0 and
  // 2, column 1 selects slot 2.
  Social::selectOpponent(column == 0 ? first_slot : column == 1 ? second_slot : 2);
  Esci();
}

// Starts the fade to transparent and leaves the pop to returnScene() at its end, so the scene is
// still updated and drawn in the meantime.
void Scene_SelectOpponent::Esci() {
  leaving = true;
  alpha_from = 255;
  alpha_to = 0;
  transition_step = kSlowTransitionStep;
  StartTransitionOut();
  transition_end_action = [this] { returnScene(); };
}

void Scene_SelectOpponent::returnScene() { Globals::scene_stack_pop_last(); }

// Each other active window gets index -1 and one more Update while still active, so it can take in
// the lost cursor before it is switched off. The target is skipped, which makes focusing the
// current window again harmless.
void Scene_SelectOpponent::focus(Window_Action* to, int32_t index) {
  for (Window_Action* w : {window_menu.get(), window_fight[0].get(), window_fight[1].get(), window_fight[2].get()}) {
    if (w == to || !w->active) continue;
    w->set_index(-1);
    w->Update();
    w->active = false;
  }
  to->active = true;
  to->set_index(index);
}

void Scene_SelectOpponent::inputManage() {
  // After a move, directions are ignored for input_repeat updates, so a held key steps at a steady
  // pace. Back is tested outside this delay.
  if (input_delay > 0) {
    --input_delay;
  } else {
    const std::array<std::pair<const Command*, void (Scene_SelectOpponent::*)()>, 4> moves = {{
        {&Command::DOWN, &Scene_SelectOpponent::process_down},
        {&Command::UP, &Scene_SelectOpponent::process_up},
        {&Command::LEFT, &Scene_SelectOpponent::process_left},
        {&Command::RIGHT, &Scene_SelectOpponent::process_right},
    }};
    // The loop does not stop at the first hit: directions pressed together are applied in table
    // order, each from where the last one left the focus.
    for (const auto& [command, move] : moves) {
      if (!OpponentClicked(*command)) continue;
      input_delay = input_repeat;
      (this->*move)();
    }
  }
  // Ignored until a set is ready; before that, the wait ends by an answer or by the timeout.
  if (opponents_ready && OpponentClicked(Command::BACK)) {
    SetOutcome(Social::kBackOrTimeout);
    ArenaScenes::PlayCancel();
    Esci();
  }
}

void Scene_SelectOpponent::process_right() {
  const int32_t k = active_overlay();
  // Wraps from column 2 to column 0. In the menu active_overlay() gives -1 and nothing happens.
  if (k >= 0) focus(window_fight[static_cast<size_t>((k + 1) % 3)].get(), 0);
}

void Scene_SelectOpponent::process_left() {
  const int32_t k = active_overlay();
  // Adding 2 modulo 3 steps one column left without going negative: 0 becomes 2 and 2 becomes 1.
  if (k >= 0) focus(window_fight[static_cast<size_t>((k + 2) % 3)].get(), 0);
}

// Up and down form a ring through menu and columns. Up from the first menu row enters the middle
// column, and up from a column returns to the first row; on the other menu row nothing is done
// here.
void Scene_SelectOpponent::process_up() {
  if (window_menu->active) {
    if (window_menu->get_index() == 0) focus(window_fight[1].get(), 0);
    return;
  }
  focus(window_menu.get(), 0);
}

// Mirrors process_up: the second menu row leads to the middle column, and a column leads back to
// the second row.
void Scene_SelectOpponent::process_down() {
  if (window_menu->active) {
    if (window_menu->get_index() == 1) focus(window_fight[1].get(), 0);
    return;
  }
  focus(window_menu.get(), 1);
}

std::string Scene_SelectOpponent::timer_text() const {
  // Applies when `remaining` is below -1 without an expiry being handled, as when a renewed set
  // brought no expiry time and the old value stayed.
  if (remaining < -1 && !expiry_handled) return OpponentText(0);
  // Minutes and seconds, m:ss, the minutes not wrapped at the hour (a new set lasts one); a span
  // just past its end reads 0:00 until the new set comes.
  const int64_t left = std::max<int64_t>(remaining, 0);
  const int64_t seconds = left % 60;
  // A single-digit second gets a leading zero: 3725 seconds read 62:05.
  const std::string span = std::to_string(left / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
  return Ext_Generic::Format(OpponentText(4), {span});
}

void Scene_SelectOpponent::post_draw() {
  Scene_Base::post_draw();
  disegnaKelvstones_e_Timer();
}

// Called after the base class has drawn, so the text is issued after the windows. The checks stand
// before SpriteBatchBegin to keep Begin and End paired.
void Scene_SelectOpponent::disegnaKelvstones_e_Timer() {
  if (!Globals::sprite_batch || !interface_visible) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::FrontToBack);
  window_kelvstones->draw_text_now(48, 10, 260, 24, ArenaScenes::Entry(Vocab::ladder_texts, 9));
  window_kelvstones->draw_text_now(0, 10, 260, 24, std::to_string(ArenaScenes::Kelvstones()), 2);
  window_kelvstones->draw_icon(ArenaScenes::kKelvstoneIcon, 12, 10);
  window_timer->draw_text_now(0, 10, kHeaderWidth, 24, timer_text(), 1);
  Globals::sprite_batch->End();
}

}  // namespace KR
