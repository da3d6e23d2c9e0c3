/*
 * Runs a polled chat room drawn from the bottom up. Refresh asks for messages from just before the
 * newest one held; Receive parses the reply on whatever thread brings it and queues the result in
 * the shared inbox; TakeIncoming, called by Update, moves the queue into messages and drops
 * repeats. The inbox lock guards that hand-over and nothing else, so messages, scroll_offset and
 * the windows are for the game thread alone. A chat reply also shortens the wait before the next
 * poll. Typed text goes out by textInput_window_onAccept and is shown only when a poll returns it.
 */
#include "online/scene_chat.h"
#include "online/reply_parsing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <regex>

#include "app/command.h"
#include "app/game_options.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/my_sprite_batch.h"
#include "app/vocab.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "map/game_message.h"
#include "online/web_services.h"
#include "online/window_chat_input.h"
#include "online/wire_protocol.h"
#include "platform/sprite_font.h"
#include "ui/scene_registry.h"
#include "ui/window_base.h"
#include "ui/window_virtual_keyboard.h"
#include "util/ext_generic.h"

namespace scene_chat {

constexpr int32_t kScreenWidth = 544;
constexpr int32_t kScreenHeight = 416;
// The input mode in which the entry line opens at once.
constexpr int32_t kKeyboardInput = 2;

int32_t InputMode() { return Globals::input ? Globals::input->inputKind : 0; }

bool Clicked(const Command& c) { return Globals::input && Globals::input->click(c); }

platform::SpriteFont* Font() { return Globals::fonts.empty() ? nullptr : Globals::fonts.front().get(); }

}  // namespace scene_chat

const platform::Color Scene_Chat::kOwnColour(238, 232, 170);
const platform::Color Scene_Chat::kMentionColour(152, 251, 152);

Scene_Chat::ChatMessage::ChatMessage(std::string name_, std::string text_, int64_t time_stamp, int32_t rank_)
    : name(std::move(name_)), text(std::move(text_)), rank(rank_) {
  set_timeStamp(time_stamp);
  const std::string me = RPG::Preferences::get_displayname();
  // Own messages win over mentions. With no display name both tests are skipped, or a nameless
  // sender would count as the player and a bare @ as a mention.
  if (!me.empty() && name == me)
    colour = kOwnColour;
  else if (!me.empty() && text.find(kMentionPrefix + me) != std::string::npos)
    colour = kMentionColour;
  else
    colour = Window_Base::normal_color();
}

void Scene_Chat::ChatMessage::set_timeStamp(int64_t seconds) {
  time_stamp_ = seconds;
  // The second modulo brings times before the epoch into 0 to 86399: -60 becomes 86340, shown as
  // 23:59.
  const int64_t day = ((seconds % 86400) + 86400) % 86400;
  char text_[24];
  std::snprintf(text_, sizeof text_, "%02d:%02d", static_cast<int>(day / 3600), static_cast<int>(day / 60 % 60));
  time_text = text_;
}

bool Scene_Chat::ChatMessage::same_as(const ChatMessage& other) const {
  return time_stamp_ == other.time_stamp_ && rank == other.rank && name == other.name && text == other.text;
}

void Scene_Chat::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Chat, [] { return std::make_unique<Scene_Chat>(); });
}

Scene_Chat::Scene_Chat() {
  messages_window = std::make_unique<Window_Base>(
      platform::Rectangle(0, 0, scene_chat::kScreenWidth, scene_chat::kScreenHeight));
  input_window = std::make_unique<Window_ChatInput>();
  // Both windows must exist by now: SetAreaHeight resizes the first and StartInput sets up the
  // second.
  if (scene_chat::InputMode() != scene_chat::kKeyboardInput || Game_Options::get_ForceVKeyboard()) {
    SetAreaHeight(scene_chat::kScreenHeight);
  } else {
    SetAreaHeight(scene_chat::kScreenHeight - kEntryHeight);
    StartInput();
  }
  start();
}

Scene_Chat::~Scene_Chat() {
  if (input_window) input_window->EndInput();
}

std::string Scene_Chat::channel() { return RPG::Preferences::get_active_language_string(); }

void Scene_Chat::SetAreaHeight(int32_t height) {
  // Update calls this on every pass, so the contents are made anew only when the height changes.
  if (messages_window->home_rect.Height == height) return;
  messages_window->home_rect.Height = height;
  messages_window->create_contents();
  messages_window->update_base();
}

void Scene_Chat::StartInput() {
  const std::string prompt = kPromptText < Vocab::chat_texts.size() ? Vocab::chat_texts[kPromptText] : "";
  input_window->setup(prompt, Window_ChatInput::kWidth);
  // Along the bottom, where the message area ends once the entry is open.
  input_window->home_rect.X = 0;
  input_window->home_rect.Y = scene_chat::kScreenHeight - kEntryHeight;
  input_window->update_base();
  input_window->add_onAccept([this](const std::optional<std::string>& text) { textInput_window_onAccept(text); });
  // Here the platform's keyboard dialog is the physical keyboard, which every input mode has: an entry
  // asked for is shown whatever the mode (a touch device without keys gets the on-screen keyboard).
  input_window->visible = true;
}

void Scene_Chat::textInput_window_onAccept(const std::optional<std::string>& text) {
  // all_of is true for an empty text too, so no text, an empty line and blanks alone are all
  // dropped. The unsigned char matters because isspace is undefined for negative values.
  if (!text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); })) return;
  // Not awaited: the message comes back with the next poll.
  RUVev::WebServices::SendChatMessage(channel(), *text);
}

void Scene_Chat::Refresh() {
  // Set before the reply is known: a chat reply cuts it to 60 frames by way of the inbox, while a
  // lost or refused one leaves the full 300.
  refresh_countdown = kPollFrames;
  // Time-stamps are whole seconds: asking from the second before the newest shown also brings the
  // messages that arrived later within that second; the repeats are dropped when they come in.
  int64_t since = 0;
  for (const ChatMessage& m : messages) since = std::max(since, m.get_timeStamp() - 1);
  // The callback holds the inbox and not the scene, so a late reply still has somewhere to write.
  std::shared_ptr<Inbox> inbox = inbox_;
  RUVev::WebServices::ReceiveChatMessages(channel(), since,
                                          [inbox](const std::string& reply) { Receive(*inbox, reply); });
}

void Scene_Chat::onMessagesReceived(const std::string& reply) { Receive(*inbox_, reply); }

void Scene_Chat::Receive(Inbox& inbox, const std::string& reply) {
  if (reply.rfind(Wire::kChatPrefix, 0) != 0) return;
  std::vector<ChatMessage> parsed;
  for (const ReplyParsing::ChatEntry& m : ReplyParsing::ParseChat(reply)) {
    int64_t time = 0;
    int32_t rank = 0;
    // stoll and stoi throw on text that is no number or is out of range; the field then becomes 0
    // and the message is kept.
    try {
      time = std::stoll(m.time);
    } catch (const std::exception&) {
      time = 0;
    }
    try {
      rank = std::stoi(m.rank);
    } catch (const std::exception&) {
      rank = 0;
    }
    parsed.emplace_back(m.name, m.text, time, rank);
  }
  // Locked only after the parsing, so the game thread never waits for it.
  std::lock_guard guard(inbox.lock);
  inbox.countdown = kFastPollFrames;
  for (ChatMessage& message : parsed) inbox.incoming.push_back(std::move(message));
}

void Scene_Chat::TakeIncoming() {
  std::deque<ChatMessage> incoming;
  {
    std::lock_guard guard(inbox_->lock);
    incoming.swap(inbox_->incoming);
    // Exchanged for nullopt so that each reply acts once; left set, it would put the countdown
    // back to 60 on every pass and no further poll would start.
    if (inbox_->countdown) refresh_countdown = *std::exchange(inbox_->countdown, std::nullopt);
  }
  // Messages added earlier in this loop are compared as well, so repeats inside one batch go too.
  for (ChatMessage& message : incoming) {
    // A poll may bring back a message already shown (same second, same sender, same text).
    if (std::any_of(messages.begin(), messages.end(), [&](const ChatMessage& m) { return m.same_as(message); }))
      continue;
    messages.push_back(std::move(message));
    while (static_cast<int32_t>(messages.size()) > max_messages) messages.erase(messages.begin());
  }
}

void Scene_Chat::Update() {
  // The countdown starts at 0, so the first pass polls at once.
  if (refresh_countdown > 0)
    --refresh_countdown;
  else
    Refresh();
  TakeIncoming();
  // Read once, before the entry line is updated: a press that closes it is then not also taken as
  // accept or back for the scene.
  const bool entry_open = input_window->visible;
  if (entry_open && input_window->get_virtual_keyboard() && input_window->get_keyboard()) {
    SetAreaHeight(scene_chat::kScreenHeight - input_window->get_keyboard()->home_rect.Height - kEntryHeight);
    messages_window->Update();
    input_window->Update();
    Scene_Base::Update();
    return;
  }
  SetAreaHeight(entry_open ? scene_chat::kScreenHeight - kEntryHeight : scene_chat::kScreenHeight);
  // A press already used elsewhere does not scroll, and one used here is counted so that others
  // can tell.
  if (Globals::input && Globals::input->presses_consumed == 0) {
    int32_t offset = scroll_offset;
    if (Globals::input->click(Command::UP))
      ++offset;
    else if (Globals::input->click(Command::DOWN))
      --offset;
    if (offset != scroll_offset) {
      ++Globals::input->presses_consumed;
      // Up moves to older messages. With 20 messages the offset stops at 15; with 5 or fewer it
      // stays 0.
      scroll_offset = std::max(0, std::min(offset, static_cast<int32_t>(messages.size()) - kScrollKeep));
    }
  }
  if (entry_open) {
    input_window->Update();
  } else if (scene_chat::Clicked(Command::ACCEPT)) {
    StartInput();
  } else if (scene_chat::Clicked(Command::BACK)) {
    returnScene();
    return;
  }
  Scene_Base::Update();
}

void Scene_Chat::returnScene() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
  Globals::scene_stack_pop_last();
}

std::vector<std::string> Scene_Chat::empty_room_lines() const {
  std::vector<std::string> lines;
  const auto item = [](size_t i) { return i < Vocab::chat_texts.size() ? Vocab::chat_texts[i] : std::string(); };
  if (!item(kEmptyText).empty()) lines.push_back(item(kEmptyText));
  if (!input_window->visible && !item(kHowToWriteText).empty()) lines.push_back(item(kHowToWriteText));
  return lines;
}

void Scene_Chat::post_draw() {
  Scene_Base::post_draw();
  if (!Globals::sprite_batch || !interface_visible) return;
  if (messages.empty()) {
    // A room with nothing said yet (or not reached) is no blank screen: it says so, mid-area.
    const std::vector<std::string> lines = empty_room_lines();
    if (lines.empty()) return;
    Window_Base& area = *messages_window;
    // Centres the block and lifts it half a row: for an area of 416 and two lines, 208 - 24 - 12 =
    // 172.
    const int32_t top = area.home_rect.Height / 2 - static_cast<int32_t>(lines.size()) * kRowHeight / 2 - kRowHeight / 2;
    Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
    const platform::Color saved = area.font_color;
    area.font_color = Window_Base::normal_color();
    for (size_t i = 0; i < lines.size(); ++i)
      area.draw_text_now(0, top + static_cast<int32_t>(i) * kRowHeight, area.home_rect.Width, kRowHeight,
                         lines[i], 1);
    area.font_color = saved;
    Globals::sprite_batch->End();
    return;
  }
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  DrawMessages();
  Globals::sprite_batch->End();
}

void Scene_Chat::DrawMessages() {
  platform::SpriteFont* font = scene_chat::Font();
  if (!font) return;
  Window_Base& area = *messages_window;
  const platform::Color saved = area.font_color;
  const int32_t height = area.home_rect.Height;
  const int32_t width = area.home_rect.Width;
  int32_t y = height - 30;
  const auto count = static_cast<int32_t>(messages.size());
  int32_t index = count - 1 - scroll_offset;
  int32_t drawn = 0;
  for (; index >= 0 && y > 0; --index) {
    const ChatMessage& m = messages[static_cast<size_t>(index)];
    const std::string head = m.name + (show_ranks ? kRankedNameSuffix : kPlainNameSuffix);
    const auto w = static_cast<int32_t>(font->MeasureString(head).X);
    const std::vector<std::string> lines = Game_Message::Fit_text_to_width(width - (w + 6), {m.text});
    area.font_color = m.colour;
    int32_t row = y;
    // Lines go from last to first while y climbs, leaving row at the topmost line drawn, where the
    // name belongs. Three lines from y 386 land at 386, 368 and 350; the next message starts at
    // 332 - 6 = 326.
    for (auto line = lines.rbegin(); line != lines.rend() && y > 0; ++line) {
      area.draw_text_now(w + 6, y, width - (w + 6), kRowHeight, *line);
      row = y;
      y -= kLineStep;
    }
    // Ranks 0 and 1 share icon 0; from 2 up the icon is the rank minus 1.
    if (show_ranks) area.draw_rank_device_Icon(m.rank < 2 ? 0 : m.rank - 1, w - 30, row, true);
    area.draw_text_now(6, row, w, kRowHeight, head);
    y -= kMessageGap;
    ++drawn;
  }
  area.font_color = saved;
  // Needed when older messages did not fit or newer ones lie below. With 20 messages, an offset of
  // 3 and 10 drawn, 7 are left above.
  if (index >= 0 || scroll_offset > 0)
    area.draw_scrollbar(width - 8, 0, count, drawn, count - scroll_offset - drawn, height - 6);
}
