/*
 * Runs a graph of steps and counts them until one completion callback can be made. run starts the
 * root with the procedure's data; a step's method reports through a callback, which starts the
 * accepted children and only then counts its own step as terminated. Counters behind one lock
 * decide the state, so a step must be counted as started before it executes. Those callbacks hold
 * the procedure by shared pointer, which keeps the raw step pointers valid while work is in
 * flight. The log and the worker threads are shared by all procedures, each under its own mutex.
 */
#include "online/procedure.h"

#include <stdexcept>
#include <thread>
#include <utility>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "online/game_icon_log.h"

namespace procedure_engine {

// Constructors take the value and raise it in one atomic operation, so ids stay distinct across
// threads; the first is 0.
std::atomic<int32_t> procedure_counter{0};
std::atomic<int32_t> step_counter{0};

std::mutex log_lock;
std::shared_ptr<Game_IconLog> engine_log;

// The threads of run-mode-2 steps. Finished ones are joined when the next one starts; the rest
// when the game goes.
struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done;
};
std::mutex workers_lock;
std::vector<Worker> workers;

// Joining under the lock is short, because a worker sets its flag as its last act. A worker that
// calls this from its own work still has a false flag, so it cannot try to join itself.
void StartWorker(std::function<void()> work) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::vector<Worker> finished;
  std::lock_guard<std::mutex> guard(workers_lock);
  for (auto it = workers.begin(); it != workers.end();) {
    if (it->done->load()) {
      finished.push_back(std::move(*it));
      it = workers.erase(it);
    } else {
      ++it;
    }
  }
  for (Worker& worker : finished) worker.thread.join();
  workers.push_back({std::thread([work = std::move(work), done] {
                       work();
                       done->store(true);
                     }),
                     done});
}

// The wait of a run-mode-2 step for the resumed event: it fires once, whichever of the event and
// the subscription's id comes first.
struct ResumeWait {
  // subscription stays 0 until add_Resumed has returned its id, which tells the event callback
  // that it has nothing to remove yet.
  std::mutex lock;
  int subscription = 0;
  bool fired = false;
};

const char* const kGeneratedNameFormat = "_step_";

}  // namespace procedure_engine

// --- Steps ---

Procedure::ProcedureNode::ProcedureNode(std::string name_, ProcedureMethod method_, Procedure* master)
    : name(std::move(name_)), method(std::move(method_)), master_proc(master), id(procedure_engine::step_counter++) {}

Procedure::ProcedureNode* Procedure::ProcedureNode::Create(std::string name, ProcedureMethod method,
                                                           Procedure* master) {
  if (!master) throw std::invalid_argument("a procedure step needs its procedure");
  std::unique_ptr<ProcedureNode> step(new ProcedureNode(std::move(name), std::move(method), master));
  ProcedureNode* made = step.get();
  master->node_added(std::move(step));
  return made;
}

bool Procedure::ProcedureNode::StandardCondition(bool ok, const std::shared_ptr<ProcedureData>&) { return ok; }

int32_t Procedure::ProcedureNode::get_id_proc() const { return master_proc->id; }

// A step attached to two parents is in both lists, while parent keeps the later one. It runs once
// for each parent whose result it accepts.
void Procedure::ProcedureNode::add_child(ProcedureNode* child) {
  children.push_back(child);
  child->parent = this;
}

ProcedureNodeCallback Procedure::ProcedureNode::Reporter() {
  std::shared_ptr<Procedure> owner = master_proc->shared_from_this();
  return [owner, this](bool ok, const std::shared_ptr<ProcedureData>& reported) { on_method_completed(ok, reported); };
}

void Procedure::ProcedureNode::execute(const std::shared_ptr<ProcedureData>& data, bool dequeued) {
  // The queued call passes null, so a game-thread step works on the procedure's own data,
  // whichever bag its parent reported. The dequeued flag keeps it from being queued again.
  if (run_mode == kGameThread && !dequeued) {
    std::shared_ptr<Procedure> owner = master_proc->shared_from_this();
    Globals::RunOnNextUpdate([owner, this] { execute(nullptr, true); });
    return;
  }
  if (run_mode == kAfterResume) {
    RunAfterResume(data ? data : master_proc->data);
    return;
  }
  const std::shared_ptr<ProcedureData>& bag = data ? data : master_proc->data;
  bag->set_step(name, master_proc->name, id, master_proc->id);
  if (!method) throw std::logic_error("the procedure step " + name + " has no method");
  method(bag, Reporter());
}

// The event may fire before add_Resumed returns. In that case the callback finds id 0, sets fired
// and removes nothing, and the code at the end removes the subscription. If id 7 is stored first,
// the callback removes 7 itself. A repeated event finds fired set and returns.
void Procedure::ProcedureNode::RunAfterResume(const std::shared_ptr<ProcedureData>& data) {
  auto wait = std::make_shared<procedure_engine::ResumeWait>();
  ProcedureNodeCallback report = Reporter();
  std::shared_ptr<Procedure> owner = master_proc->shared_from_this();
  const int subscription = ApplicationUtilities::add_Resumed([wait, owner, this, data, report] {
    int to_remove = 0;
    {
      std::lock_guard<std::mutex> guard(wait->lock);
      if (wait->fired) return;
      wait->fired = true;
      to_remove = wait->subscription;
    }
    if (to_remove != 0) ApplicationUtilities::remove_Resumed(to_remove);
    resume_subscription = 0;
    procedure_engine::StartWorker([owner, this, data, report] {
      // An exception leaving a thread's function would end the program, so it is caught and logged
      // here.
      try {
        if (!method) throw std::logic_error("the procedure step " + name + " has no method");
        method(data, report);
      } catch (const std::exception& e) {
        if (auto log = Procedure::get_log()) log->error("procedure step " + name + " of " + owner->name + " threw", &e);
      }
    });
  });
  bool fired = false;
  {
    std::lock_guard<std::mutex> guard(wait->lock);
    wait->subscription = subscription;
    fired = wait->fired;
  }
  if (fired)
    ApplicationUtilities::remove_Resumed(subscription);
  else
    resume_subscription = subscription;
}

void Procedure::ProcedureNode::on_method_completed(bool ok, const std::shared_ptr<ProcedureData>& data) {
  Procedure& proc = *master_proc;
  const std::string procedure_text = proc.name + " (" + std::to_string(proc.id) + ")";
  bool cancelled = false;
  {
    // The result is stored before children start, so a child reporting later overwrites it. A step
    // reporting during a cancel is counted as aborted and starts nothing.
    std::lock_guard<std::mutex> guard(proc.lock_);
    proc.last_result_ = ok;
    cancelled = proc.state_ == ProcedureState::cancelling;
  }
  if (cancelled) {
    proc.Log("step " + std::to_string(id) + " of " + procedure_text + " reported after the cancel");
    proc.one_aborted();
    proc.ShowIcon(failure_icon, id);
    return;
  }
  // Every condition is asked before any child starts.
  std::vector<ProcedureNode*> selected;
  // A direct child can finish inside execute and change the data, which could alter what a
  // sibling's condition sees. An empty condition accepts either result.
  for (ProcedureNode* child : children)
    if (!child->condition || child->condition(ok, data)) selected.push_back(child);
  for (ProcedureNode* child : selected) {
    proc.Log("step " + std::to_string(id) + " of " + procedure_text + " starts step " + child->name);
    // Counting the child first prevents an early completion. With one parent running, started goes
    // from 1 to 2; if the child reports at once, terminated is 1 of 2, and the parent's own count
    // below completes the procedure.
    proc.one_started();
    proc.ShowIcon(child->start_icon, child->id);
    child->execute(data, false);
  }
  proc.Log("step " + name + " of " + procedure_text + (ok ? " succeeded" : " failed"));
  if (ok) {
    proc.ShowIcon(success_icon, id);
  } else {
    if (auto log = Procedure::get_log()) {
      log->proc("the server's reply:");
      const std::optional<std::string> reply = data ? data->get<std::string>(ProcedureData::kReplyText) : std::nullopt;
      if (reply) {
        // The reply is logged line by line: "ab\ncd" gives "ab" with end at 2, then "cd" from 3. A
        // trailing line break gives a last empty line.
        size_t start = 0;
        for (size_t end = reply->find('\n'); end != std::string::npos; end = reply->find('\n', start)) {
          log->proc(reply->substr(start, end - start));
          start = end + 1;
        }
        log->proc(reply->substr(start));
      }
      log->Flush();
    }
    proc.ShowIcon(failure_icon, id);
  }
  proc.one_terminated(data);
}

// --- The procedure ---

Procedure::Procedure(std::string name_)
    : data(std::make_shared<ProcedureData>()), name(std::move(name_)), id(procedure_engine::procedure_counter++) {}

Procedure::~Procedure() = default;

void Procedure::node_added(std::unique_ptr<ProcedureNode> step) {
  // The name is copied first because the emplace call may move the step away before the key is
  // read.
  const std::string key = step->name;
  if (!nodes_.emplace(key, std::move(step)).second)
    throw std::invalid_argument("the procedure " + name + " has a step named " + key + " already");
}

Procedure& Procedure::add_step(ProcedureMethod method, std::string step_name, NodeType type) {
  ProcedureNode* step = ProcedureNode::Create(std::move(step_name), std::move(method), this);
  // With no current step the new one becomes the root, replacing an earlier root. After add_steps,
  // call set_current with a known name before adding more.
  if (current)
    current->add_child(step);
  else
    root = step;
  current = step;
  switch (type) {
    case NodeType::download:
      set_last_node_icons(Game_IconLog::kDownloading, Game_IconLog::kDone, Game_IconLog::kDownloadFailed);
      break;
    case NodeType::upload:
      set_last_node_icons(Game_IconLog::kUploading, Game_IconLog::kDone, Game_IconLog::kUploadFailed);
      break;
    case NodeType::login:
      set_last_node_icons(Game_IconLog::kNone, Game_IconLog::kNone, Game_IconLog::kLoginFailed);
      break;
    default:
      break;
  }
  return *this;
}

Procedure& Procedure::add_step(ProcedureMethod method, NodeType type) {
  // With the counter at 41, a procedure named "Mail list" gets the step "Mail list_step_42".
  // Making the step raises the counter, so the next generated name differs.
  std::string generated = name + procedure_engine::kGeneratedNameFormat + std::to_string(next_step_id() + 1);
  return add_step(std::move(method), std::move(generated), type);
}

Procedure& Procedure::add_step(const std::string& step_name) {
  ProcedureNode* step = getNode(step_name);
  if (!step) throw std::invalid_argument("the procedure " + name + " has no step named " + step_name);
  if (current) current->add_child(step);
  current = step;
  return *this;
}

Procedure& Procedure::add_steps(const std::vector<ProcedureNode*>& steps) {
  if (!current) throw std::logic_error("the procedure " + name + " has no current step to attach the steps to");
  for (ProcedureNode* step : steps) current->add_child(step);
  current = nullptr;
  return *this;
}

void Procedure::set_current(const std::string& step_name) { current = getNode(step_name); }

Procedure::ProcedureNode* Procedure::getNode(const std::string& step_name) const {
  const auto found = nodes_.find(step_name);
  return found == nodes_.end() ? nullptr : found->second.get();
}

void Procedure::set_last_node_icons(int32_t start, int32_t success, int32_t failure) {
  if (!current) return;
  current->start_icon = start;
  current->success_icon = success;
  current->failure_icon = failure;
}

void Procedure::run() {
  // Steps call shared_from_this, which needs an owning shared pointer. Both checks come before
  // one_started, so a refused run leaves the counters unchanged.
  if (weak_from_this().expired()) throw std::logic_error("the procedure " + name + " is not held by a shared pointer");
  Log("procedure " + name + " (" + std::to_string(id) + ") runs");
  if (!root || !root->method) throw std::logic_error("the procedure " + name + " has no first step to run");
  one_started();
  root->execute(data, false);
}

void Procedure::one_started() {
  std::lock_guard<std::mutex> guard(lock_);
  ++started_;
  state_ = ProcedureState::running;
}

void Procedure::one_terminated(const std::shared_ptr<ProcedureData>& reported) {
  ProcedureCallback callback;
  bool result = true;
  {
    std::lock_guard<std::mutex> guard(lock_);
    ++terminated_;
    // Completion needs all started steps to have terminated. With 2 started, 1 aborted and 1
    // terminated, the state becomes ended_with_aborts and no callback is made.
    if (terminated_ >= started_) {
      state_ = ProcedureState::completed;
      if (!completion_due_) return;
      completion_due_ = false;
      // The callback is copied here and called after the lock is released, because it may call
      // get_state or another getter that takes the same lock.
      callback = on_completed;
      result = last_result_;
    } else if (aborted_ + terminated_ >= started_) {
      state_ = ProcedureState::ended_with_aborts;
    }
  }
  if (callback) callback(result, reported);
}

// An abort makes no completion callback, even when it is the last step outstanding.
void Procedure::one_aborted() {
  std::lock_guard<std::mutex> guard(lock_);
  ++aborted_;
  if (aborted_ + terminated_ >= started_) state_ = ProcedureState::aborted;
}

Procedure::ProcedureState Procedure::get_state() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_;
}

void Procedure::set_state(ProcedureState state) {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = state;
}

int32_t Procedure::get_started() const {
  std::lock_guard<std::mutex> guard(lock_);
  return started_;
}

int32_t Procedure::get_terminated() const {
  std::lock_guard<std::mutex> guard(lock_);
  return terminated_;
}

int32_t Procedure::get_aborted() const {
  std::lock_guard<std::mutex> guard(lock_);
  return aborted_;
}

bool Procedure::get_last_result() const {
  std::lock_guard<std::mutex> guard(lock_);
  return last_result_;
}

void Procedure::ShowIcon(int32_t icon, int32_t step_id) const {
  if (icon == 0) return;
  if (auto log = get_log()) log->Process_IconNotification(icon, id, step_id);
}

void Procedure::Log(const std::string& line) const {
  if (auto log = get_log()) log->proc(line);
}

void Procedure::set_log(std::shared_ptr<Game_IconLog> log) {
  std::lock_guard<std::mutex> guard(procedure_engine::log_lock);
  procedure_engine::engine_log = std::move(log);
}

// Returning a shared pointer lets the caller go on using its log after set_log has put another in
// place.
std::shared_ptr<Game_IconLog> Procedure::get_log() {
  std::lock_guard<std::mutex> guard(procedure_engine::log_lock);
  return procedure_engine::engine_log;
}

int32_t Procedure::next_procedure_id() { return procedure_engine::procedure_counter.load(); }

int32_t Procedure::next_step_id() { return procedure_engine::step_counter.load(); }

void Procedure::JoinThreads() {
  std::vector<procedure_engine::Worker> running;
  {
    std::lock_guard<std::mutex> guard(procedure_engine::workers_lock);
    // The list is taken out under the lock and joined outside it, so a running step that needs the
    // lock to start another worker can finish instead of deadlocking. Only workers listed at this
    // moment are waited for.
    running.swap(procedure_engine::workers);
  }
  for (procedure_engine::Worker& worker : running) {
    if (!worker.thread.joinable()) continue;
    // A step's own thread that ends the game cannot wait for itself; it is ending anyway.
    if (worker.thread.get_id() == std::this_thread::get_id())
      worker.thread.detach();
    else
      worker.thread.join();
  }
}
