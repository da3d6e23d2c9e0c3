#pragma once
// An online workflow as a graph of steps. Each step wraps a step method, which starts its work
// (usually one request to the game server) and reports once, on whatever thread the reply comes
// on, with a success flag and the procedure's data bag. When a step reports, the children whose
// conditions accept the result start, the status icons of the game log show the steps' progress,
// and once no step is outstanding the completion callback runs, exactly once, with the result of
// the step that reported last.
//
// A step runs in one of three modes: 0 on the thread that starts it, 1 on the game thread at the
// start of the next frame step, 2 on a thread of its own after the application next comes back
// from the background. Children run after a failed parent only when their conditions say so.
//
// A procedure lives in a shared pointer (it is built, run once and dropped by its caller); the steps
// in flight keep it alive until they have reported.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "online/procedure_data.h"

class Game_IconLog;

using ProcedureNodeCallback = std::function<void(bool ok, const std::shared_ptr<ProcedureData>& data)>;
// Must call `done` exactly once when its work ends.
using ProcedureMethod = std::function<void(const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done)>;
// Whether a child runs after its parent reported `ok`.
using ProcedureCondition = std::function<bool(bool ok, const std::shared_ptr<ProcedureData>& data)>;
using ProcedureCallback = std::function<void(bool ok, const std::shared_ptr<ProcedureData>& data)>;

class Procedure : public std::enable_shared_from_this<Procedure> {
 public:
  // The kind of a step, which chooses its status icons.
  enum class NodeType : int32_t { none = 0, download = 1, upload = 2, login = 3 };
  enum class ProcedureState : int32_t {
    idle = 0,
    running = 1,
    // Set from outside: steps that report afterwards count as aborted and start no children.
    cancelling = 2,
    aborted = 3,
    completed = 4,
    ended_with_aborts = 5,
  };

  class ProcedureNode {
   public:
    // Run modes.
    static constexpr int32_t kDirect = 0;
    static constexpr int32_t kGameThread = 1;
    static constexpr int32_t kAfterResume = 2;

    // A new step of `master`, owned and registered by name there. Throws std::invalid_argument
    // without a procedure, or when the procedure has a step of that name already.
    static ProcedureNode* Create(std::string name, ProcedureMethod method, Procedure* master);

    static bool StandardCondition(bool ok, const std::shared_ptr<ProcedureData>& data);

    const std::string& ToString() const { return name; }
    Procedure* get_master_proc() const { return master_proc; }
    int32_t get_id_proc() const;
    void add_child(ProcedureNode* child);
    void execute(const std::shared_ptr<ProcedureData>& data) { execute(data, false); }
    // `dequeued`: taken out of the game thread's queue; a null bag is the procedure's own.
    void execute(const std::shared_ptr<ProcedureData>& data, bool dequeued);
    // What the step method calls to report.
    void on_method_completed(bool ok, const std::shared_ptr<ProcedureData>& data);

    const std::string name;
    // The steps that may run after this one, in the order they were attached.
    std::vector<ProcedureNode*> children;
    // The step it was last attached to.
    ProcedureNode* parent = nullptr;
    ProcedureMethod method;
    ProcedureCondition condition = &StandardCondition;
    Procedure* const master_proc;
    // The subscription to the resumed event while a run-mode-2 step waits (0: none).
    std::atomic<int> resume_subscription{0};
    const int32_t id;
    int32_t run_mode = kDirect;
    int32_t start_icon = 0;
    int32_t failure_icon = 0;
    int32_t success_icon = 0;

   private:
    ProcedureNode(std::string name_, ProcedureMethod method_, Procedure* master);
    // The callback handed to the step method; it keeps the procedure alive until called.
    ProcedureNodeCallback Reporter();
    void RunAfterResume(const std::shared_ptr<ProcedureData>& data);
  };

  explicit Procedure(std::string name);
  Procedure(const Procedure&) = delete;
  Procedure& operator=(const Procedure&) = delete;
  ~Procedure();

  // A new step, child of the current step (or the root when there is none), which becomes current.
  Procedure& add_step(ProcedureMethod method, std::string step_name, NodeType type);
  // The same with a name made of the procedure's name and the step counter after the step is made.
  Procedure& add_step(ProcedureMethod method, NodeType type);
  Procedure& add_step(ProcedureMethod method, std::string step_name) {
    return add_step(std::move(method), std::move(step_name), NodeType::none);
  }
  Procedure& add_step(ProcedureMethod method) { return add_step(std::move(method), NodeType::none); }
  // Attaches an existing step as a child of the current one and makes it current: how a branch
  // joins another. An unknown name throws std::invalid_argument.
  Procedure& add_step(const std::string& step_name);
  // Attaches the steps as children of the current one and clears the current step, so the builder
  // must pick the branch to extend with set_current. Without a current step throws std::logic_error.
  Procedure& add_steps(const std::vector<ProcedureNode*>& steps);
  // The step of that name becomes current; null when there is none.
  void set_current(const std::string& step_name);
  ProcedureNode* getNode(const std::string& step_name) const;
  void set_last_node_icons(int32_t start, int32_t success, int32_t failure);

  // Starts the root step. Throws std::logic_error when the root has no method or the procedure is
  // not held by a shared pointer.
  void run();

  // The counters' rules, as the steps apply them.
  void one_started();
  // Counts a step that completed normally; when it was the last outstanding one, the procedure
  // completes and the completion callback runs (once, on this thread) with the last result.
  void one_terminated(const std::shared_ptr<ProcedureData>& data);
  void one_aborted();

  ProcedureState get_state() const;
  void set_state(ProcedureState state);
  int32_t get_started() const;
  int32_t get_terminated() const;
  int32_t get_aborted() const;
  bool get_last_result() const;

  ProcedureNode* root = nullptr;
  ProcedureNode* current = nullptr;
  ProcedureCallback on_completed;
  const std::shared_ptr<ProcedureData> data;
  const std::string name;
  const int32_t id;

  // The log the engine writes its lines to and shows its icons on; set by the game object. Any
  // thread.
  static void set_log(std::shared_ptr<Game_IconLog> log);
  static std::shared_ptr<Game_IconLog> get_log();
  // The next ids the counters give (tests read them; they only grow).
  static int32_t next_procedure_id();
  static int32_t next_step_id();
  // Waits for the threads of run-mode-2 steps still running; the game does it before it goes.
  static void JoinThreads();

 private:
  friend class ProcedureNode;
  void node_added(std::unique_ptr<ProcedureNode> step);
  // Shows the icon of a step on the game log, when there is an icon and a log.
  void ShowIcon(int32_t icon, int32_t step_id) const;
  void Log(const std::string& line) const;

  std::map<std::string, std::unique_ptr<ProcedureNode>> nodes_;
  mutable std::mutex lock_;
  int32_t aborted_ = 0;
  int32_t started_ = 0;
  int32_t terminated_ = 0;
  bool last_result_ = true;
  ProcedureState state_ = ProcedureState::idle;
  bool completion_due_ = true;
};
