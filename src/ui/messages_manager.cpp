/*
 * Writes popup texts into the one shared message model and queues those that must wait. On the
 * game thread ShowMessage ends the current popup and fills the model at once; on another thread it
 * posts an entry and blocks until Update has taken it or the wait runs out. Each Update handles at
 * most the front entry: a terminate request immediately, a popup once the model is free and its
 * delay has run down. Answers that do not fit under their text return to the front of the queue as
 * an entry without lines.
 */
#include "ui/messages_manager.h"

#include <algorithm>
#include <condition_variable>
#include <stdexcept>
#include <thread>

#include "app/game1.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "util/ext_generic.h"
#include "map/game_message.h"
#include "ui/window.h"
#include "ui/window_message.h"

namespace {

struct Entry {
  Messages_Manager::UserMessage message;
  // A worker's request to end the popup on screen, kept in order with its popups.
  bool terminate = false;
  // Shown or done: the worker that posted it stops waiting.
  std::shared_ptr<bool> taken;
};

Entry Popup(Messages_Manager::UserMessage message) { return Entry{std::move(message), false, nullptr}; }

// Guards the queue, update_thread and the taken flags. It is not recursive, so Post, MarkTaken and
// on_game_thread must be called without holding it.
std::mutex queue_lock;
std::condition_variable queue_changed;
std::deque<Entry> queue;
std::thread::id update_thread;

void Post(Entry entry, bool front = false) {
  std::lock_guard lock(queue_lock);
  if (front)
    queue.push_front(std::move(entry));
  else
    queue.push_back(std::move(entry));
}

// A worker thread hands its entry to the game thread and waits, bounded, until it is taken.
void PostAndWait(Entry entry) {
  // Shared ownership, because a worker that times out leaves while its entry is still queued;
  // MarkTaken can then still write the flag.
  auto taken = std::make_shared<bool>(false);
  entry.taken = taken;
  // Update counts down before it tests, so a delay of 1 shows the popup on the first call that
  // finds it in front and the model free.
  entry.message.delay = 1;
  std::unique_lock lock(queue_lock);
  queue.push_back(std::move(entry));
  const auto deadline = std::chrono::steady_clock::now() + Messages_Manager::kWorkerWait;
  while (!*taken && std::chrono::steady_clock::now() < deadline)
    queue_changed.wait_for(lock, Messages_Manager::kWorkerPoll);
}

void MarkTaken(const Entry& entry) {
  if (!entry.taken) return;
  {
    // Set under the lock, so a worker cannot miss the change between testing the flag and starting
    // to wait.
    std::lock_guard lock(queue_lock);
    *entry.taken = true;
  }
  queue_changed.notify_all();
}

}  // namespace

// Uses the thread id Game1 recorded, if there is one; otherwise the first caller is remembered as
// the game thread.
bool Messages_Manager::on_game_thread() {
  if (Game1::game_thread_id != std::thread::id()) return std::this_thread::get_id() == Game1::game_thread_id;
  std::lock_guard lock(queue_lock);
  if (update_thread == std::thread::id()) update_thread = std::this_thread::get_id();
  return std::this_thread::get_id() == update_thread;
}

void Messages_Manager::ShowMessage(const std::vector<std::string>& lines, int32_t count, CloseMode mode,
                                   int32_t position) {
  if (!on_game_thread()) {
    PostAndWait(Popup({lines, std::nullopt, nullptr, count, mode, 1, position}));
    return;
  }
  TerminateNow();
  ShowNow(lines, count, mode, position);
}

void Messages_Manager::ShowNow(const std::vector<std::string>& source, int32_t count, CloseMode mode,
                               int32_t position) {
  if (!Globals::game_message) Globals::game_message = std::make_shared<Game_Message>();
  Game_Message& model = *Globals::game_message;
  // On the game thread the model is free whenever a message window is present (it was just
  // terminated); without one, the new popup replaces what is waiting rather than wait forever.
  if (Globals::input) Globals::input->clear();
  model.Clear();
  model.visible = true;
  model.position = position;
  // An empty source becomes one empty line, so lines.back() below is valid.
  std::vector<std::string> lines = source.empty() ? std::vector<std::string>{""} : source;
  // The codes go on before wrapping and joining, so they end the last line. A held popup with
  // count 1 gets the delay text, then the hold text, then the auto-close text.
  for (int32_t i = 0; i < count; ++i) lines.back() += kDelayText;
  if (mode == kAutoClose) lines.back() += kAutoCloseText;
  if (mode == kHeld) lines.back() += std::string(kHoldText) + kAutoCloseText;
  if (position == kBubble) lines = Game_Message::Fit_text_to_width(Window::kMenuWidth, lines);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? Window_Message::kLineEndText : "") + lines[i];
  text = Ext_Generic::MyReplace(text, Vocab::kMessageMarker, Window_Message::kLineEndText);
  text = Ext_Generic::MyReplace(text, kRemovedText, "");
  model.add_texts(text, mode == kHeld);
}

void Messages_Manager::ShowMessage(const std::string& text, int32_t count, CloseMode mode) {
  ShowMessage(std::vector<std::string>{text}, count, mode, kBubble);
}

void Messages_Manager::ShowMessage(const std::string& text) { ShowMessage(text, 1, kAutoClose); }

void Messages_Manager::ShowErrorMessage(const std::string& text) { ShowMessage(text, 0, kWaitForPlayer); }

// A code below 1 shows the term alone; the term "Offline" with code 404 gives "Offline (404)".
void Messages_Manager::ShowConnectionError(int32_t code) {
  const std::string term = Vocab::connection_error;
  const std::string text =
      code < 1 ? term
               : Ext_Generic::MyReplace(Ext_Generic::MyReplace(kConnectionErrorFormat, "{0}", term), "{1}", std::to_string(code));
  ShowMessage(text, 0, kWaitForPlayer);
}

void Messages_Manager::ShowOperationInProgress() { ShowMessage(Vocab::operation_in_progress, 0, kHeld); }

void Messages_Manager::TerminateMessage() {
  if (on_game_thread())
    TerminateNow();
  else
    PostAndWait(Entry{{}, true, nullptr});
}

// Does nothing without a model or a message window. The queue is left alone, so waiting popups
// still follow.
void Messages_Manager::TerminateNow() {
  Window_Message* window = Globals::get_message_window();
  if (!Globals::game_message || !window) return;
  window->finish_message();
  window->terminate_message();
}

void Messages_Manager::AddMessageChoices(const std::vector<std::string>& choices, ChoiceCallback callback) {
  if (!Globals::game_message) Globals::game_message = std::make_shared<Game_Message>();
  // More answers than the box has lines can never be shown: a question nobody can answer.
  if (int32_t(choices.size()) > Game_Message::max_lines) {
    throw std::length_error(std::to_string(choices.size()) + " answers do not fit a message box");
  }
  // The callback is not moved here, because a refusal still has to hand it to the queue below.
  if (Globals::game_message->setup_choices(choices, 0, callback)) return;
  // The text fills the box: it shows alone, and the answers come in a box of their own as soon as
  // the player has read it, before any other queued message.
  Post(Popup({{}, choices, std::move(callback), 0, kWaitForPlayer, kQueueDelay, kBubble}), true);
}

// The count and mode passed in are not stored: a queued popup has no delay texts and waits for the
// player.
void Messages_Manager::EnqueueMessage(const std::vector<std::string>& lines, int32_t, CloseMode,
                                      std::optional<std::vector<std::string>> choices, ChoiceCallback callback,
                                      int32_t position) {
  Post(Popup({lines, std::move(choices), std::move(callback), 0, kWaitForPlayer, kQueueDelay, position}));
}

void Messages_Manager::EnqueueMessage(const std::vector<std::string>& lines, int32_t count, CloseMode mode) {
  EnqueueMessage(lines, count, mode, std::nullopt, nullptr);
}

void Messages_Manager::EnqueueMessage(const std::string& text, int32_t count, CloseMode mode) {
  EnqueueMessage(std::vector<std::string>{text}, count, mode);
}

void Messages_Manager::EnqueueMessage(const std::string& text) { EnqueueMessage(text, 1, kAutoClose); }

void Messages_Manager::Update() {
  // Called for its side effect: until Game1 has recorded a thread id, it can register the calling
  // thread as the game thread.
  on_game_thread();
  // The entry is moved out of the queue so the lock is released before it is shown; the Post below
  // takes the same lock and would deadlock otherwise.
  Entry entry;
  {
    std::lock_guard lock(queue_lock);
    if (queue.empty()) return;
    // A terminate request skips the busy test, since the popup it must end may be what keeps the
    // model busy.
    if (queue.front().terminate) {
      entry = std::move(queue.front());
      queue.pop_front();
    } else {
      if (!Globals::game_message || Globals::game_message->get_busy()) return;
      // Only calls that find the model free count down: a delay of 3 goes to 2, then 1, and the
      // third call shows the popup.
      if (--queue.front().message.delay >= 1) return;
      entry = std::move(queue.front());
      queue.pop_front();
    }
  }
  if (entry.terminate) {
    TerminateNow();
    MarkTaken(entry);
    return;
  }
  UserMessage& m = entry.message;
  // An entry without lines carries only answers and leaves the model's text as it is.
  if (!m.lines.empty()) ShowNow(m.lines, m.count, m.close_mode, m.position);
  if (m.choices) {
    const auto count = int32_t(m.choices->size());
    if (Globals::game_message->can_append_choices(count))
      Globals::game_message->setup_choices(*m.choices, 0, m.callback);
    else
      Post(Popup({{}, m.choices, m.callback, 0, kWaitForPlayer, kQueueDelay, m.position}), true);
  }
  MarkTaken(entry);
}

size_t Messages_Manager::queued() {
  std::lock_guard lock(queue_lock);
  return queue.size();
}

void Messages_Manager::Reset() {
  std::lock_guard lock(queue_lock);
  queue.clear();
  update_thread = std::this_thread::get_id();
  queue_changed.notify_all();
}
