#pragma once
// Popups in the global message window: confirmations, errors, the online notices and questions
// with choices. Shown at once (replacing the current popup) or queued until the window is free.
//
// Threads: on the game thread a popup is shown at once. Another thread never touches the message
// model: it hands its popup to the game thread through the queue and waits, in steps of 100 ms and
// at most kWorkerWait, until the game thread has taken it, so nothing hangs if no window ever comes.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class Messages_Manager {
 public:
  enum CloseMode : int32_t { kAutoClose = 0, kWaitForPlayer = 1, kHeld = 2 };
  using ChoiceCallback = std::function<void(int32_t)>;

  struct UserMessage {
    std::vector<std::string> lines;
    std::optional<std::vector<std::string>> choices;
    ChoiceCallback callback;
    int32_t count = 0;
    CloseMode close_mode = kWaitForPlayer;
    int32_t delay = kQueueDelay;
    int32_t position = kBubble;
  };

  static constexpr int32_t kQueueDelay = 3;
  static constexpr int32_t kBubble = 4;
  static constexpr std::chrono::milliseconds kWorkerPoll{100};
  static constexpr std::chrono::milliseconds kWorkerWait{10000};
  // Appended to the last line: each delay text waits a while, the auto-close text closes the popup,
  // the hold text keeps it up until the program ends it.
  static constexpr const char* kDelayText = "\\|";
  static constexpr const char* kAutoCloseText = "\\^";
  static constexpr const char* kHoldText = "\\!";
  // Removed from popup texts: escaped backslashes would otherwise survive as codes.
  static constexpr const char* kRemovedText = "\\\\";
  static constexpr const char* kConnectionErrorFormat = "{0} ({1})";

  static void ShowMessage(const std::vector<std::string>& lines, int32_t count, CloseMode mode, int32_t position);
  static void ShowMessage(const std::string& text, int32_t count, CloseMode mode);
  static void ShowMessage(const std::string& text);
  static void ShowErrorMessage(const std::string& text);
  static void ShowConnectionError(int32_t code);
  static void ShowOperationInProgress();
  static void TerminateMessage();
  // Adds the answers to the message just shown; when its text leaves no room for them they show in
  // a box of their own right after it. More answers than a box has lines is an error (thrown).
  static void AddMessageChoices(const std::vector<std::string>& choices, ChoiceCallback callback);

  static void EnqueueMessage(const std::vector<std::string>& lines, int32_t count, CloseMode mode,
                             std::optional<std::vector<std::string>> choices, ChoiceCallback callback,
                             int32_t position = kBubble);
  static void EnqueueMessage(const std::vector<std::string>& lines, int32_t count, CloseMode mode);
  static void EnqueueMessage(const std::string& text, int32_t count, CloseMode mode);
  static void EnqueueMessage(const std::string& text);

  // Game thread, last in the frame step: shows the worker threads' popups and the queued ones.
  static void Update();
  // The game thread: the one that calls Update (the first caller of anything here until then).
  static bool on_game_thread();
  static size_t queued();
  // Empties the queues (tests).
  static void Reset();

 private:
  static void ShowNow(const std::vector<std::string>& lines, int32_t count, CloseMode mode, int32_t position);
  static void TerminateNow();
};
