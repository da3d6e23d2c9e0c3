#pragma once
// The public chat room of the player's language: polls the game server for new messages, shows the
// newest from the bottom up with each sender's name and rank icon, scrolls back on up and down, and
// sends what the player types in the entry line at the bottom. Back leaves it.
//
// Poll replies arrive on the transfer thread; they only parse and queue, and the scene takes the
// messages over on the game thread.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/math_types.h"
#include "ui/scene_base.h"

class Window_Base;
class Window_ChatInput;

class Scene_Chat : public Scene_Base {
 public:
  class ChatMessage {
   public:
    ChatMessage(std::string name_, std::string text_, int64_t time_stamp, int32_t rank_);

    int64_t get_timeStamp() const { return time_stamp_; }
    // Also sets time_text: hours and minutes of the day (UTC).
    void set_timeStamp(int64_t seconds);
    // The same message again (a repeat of a poll).
    bool same_as(const ChatMessage& other) const;

    std::string name;
    std::string text;
    std::string time_text;
    int32_t rank = 0;
    platform::Color colour;

   private:
    int64_t time_stamp_ = 0;
  };

  static constexpr int32_t kMaxMessages = 50;
  static constexpr int32_t kPollFrames = 300;
  static constexpr int32_t kFastPollFrames = 60;
  // Scrolling back stops this many messages before the oldest.
  static constexpr int32_t kScrollKeep = 5;
  static constexpr int32_t kEntryHeight = 48;
  static constexpr int32_t kRowHeight = 24;
  static constexpr int32_t kLineStep = 18;
  static constexpr int32_t kMessageGap = 6;
  static constexpr const char* kMentionPrefix = "@";
  static constexpr const char* kRankedNameSuffix = ":";
  static constexpr const char* kPlainNameSuffix = ":";
  // The prompt of the entry line: this item of the chat texts.
  static constexpr size_t kPromptText = 3;
  // An empty room says so, and how to write, with these items of the chat texts.
  static constexpr size_t kEmptyText = 1, kHowToWriteText = 2;
  static const platform::Color kOwnColour;
  static const platform::Color kMentionColour;

  Scene_Chat();
  ~Scene_Chat() override;
  // The map scene opens it on the chat request.
  static void RegisterScene();

  void Update() override;
  void StartInput();
  void textInput_window_onAccept(const std::optional<std::string>& text);
  // Polls the server for the messages after the newest shown.
  void Refresh();
  // Parses a poll reply and queues its messages for the game thread. Any thread.
  void onMessagesReceived(const std::string& reply);
  void post_draw() override;
  // What an empty room shows instead of messages: a line that says so and, while the entry line is
  // closed, how to open it.
  std::vector<std::string> empty_room_lines() const;
  void returnScene() override;
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  // The room: the active language's code.
  static std::string channel();

  std::unique_ptr<Window_Base> messages_window;
  std::unique_ptr<Window_ChatInput> input_window;
  // Oldest first.
  std::vector<ChatMessage> messages;
  int32_t scroll_offset = 0;
  int32_t max_messages = kMaxMessages;
  int32_t refresh_countdown = 0;
  bool show_ranks = true;

 private:
  // What the poll replies hand over; shared with requests still on the wire when the scene goes.
  struct Inbox {
    std::mutex lock;
    std::deque<ChatMessage> incoming;
    std::optional<int32_t> countdown;
  };
  static void Receive(Inbox& inbox, const std::string& reply);
  void TakeIncoming();
  void SetAreaHeight(int32_t height);
  // Newest at the bottom, from the one scroll_offset places before the newest upward.
  void DrawMessages();

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};
