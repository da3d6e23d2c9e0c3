// The procedure engine: chains, forks and joins, failures, conditions, cancels, the counters and
// the completion callback, the icons and log lines of the steps, and the structural errors.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "online/proc_factory.h"
#include "procedure_fixture.h"

namespace {

using State = Procedure::ProcedureState;

class ProcedureTest : public ProcedureLogTest {
 protected:
  // A procedure whose completion results land in `results`.
  std::shared_ptr<Procedure> Make(const std::string& name) {
    auto procedure = std::make_shared<Procedure>(name);
    procedure->on_completed = [this](bool ok, const std::shared_ptr<ProcedureData>&) { results.push_back(ok); };
    return procedure;
  }

  std::vector<std::string> ran;
  std::vector<bool> results;
};

TEST_F(ProcedureTest, AChainRunsInOrderWithTheStepFieldsFilledAndCompletesOnce) {
  auto p = Make("chain");
  std::vector<std::string> seen;
  const auto record = [&](const std::string& name) {
    return [&, name](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
      ran.push_back(name);
      seen.push_back(data->current_step() + "/" + data->procedure_name() + "/" + std::to_string(data->step_id()) +
                     "/" + std::to_string(data->procedure_id()));
      done(true, data);
    };
  };
  p->add_step(record("a"), "a").add_step(record("b"), "b").add_step(record("c"), "c");
  EXPECT_EQ(p->get_state(), State::idle);
  p->run();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  const std::string proc = "/chain/";
  const std::string pid = "/" + std::to_string(p->id);
  EXPECT_EQ(seen, (std::vector<std::string>{"a" + proc + std::to_string(p->getNode("a")->id) + pid,
                                            "b" + proc + std::to_string(p->getNode("b")->id) + pid,
                                            "c" + proc + std::to_string(p->getNode("c")->id) + pid}));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(p->get_state(), State::completed);
  EXPECT_EQ(p->get_started(), 3);
  EXPECT_EQ(p->get_terminated(), 3);
  const auto lines = Lines();
  const int start = Find(lines, "procedure chain (" + std::to_string(p->id) + ") runs");
  ASSERT_GE(start, 0);
  EXPECT_GT(Find(lines, "step a of chain", start), start);
  EXPECT_GE(Find(lines, "step c of chain (" + std::to_string(p->id) + ") succeeded", start), 0);
}

// A failing middle step stops the chain, shows its failure icon in place of its start icon, logs
// the server's reply line by line, and the completion gets false; without a reply text the failure
// is logged all the same.
TEST_F(ProcedureTest, AFailureStopsTheChainShowsItsIconAndLogsTheReply) {
  for (const bool with_reply : {true, false}) {
    SCOPED_TRACE(with_reply ? "with a reply" : "without a reply");
    ran.clear();
    results.clear();
    auto p = Make("upload");
    p->add_step(Step(ran, "first"), "first");
    p->add_step(
        [&](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
          ran.push_back("send");
          EXPECT_EQ(IconOf(*p, "send"), Game_IconLog::kUploading);
          if (with_reply) data->set(ProcedureData::kReplyText, "ERR busy\nretry later");
          done(false, data);
        },
        "send", Procedure::NodeType::upload);
    p->add_step(Step(ran, "third"), "third");
    p->run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "send"}));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(p->get_state(), State::completed);
    EXPECT_FALSE(p->get_last_result());
    EXPECT_EQ(IconOf(*p, "send"), Game_IconLog::kUploadFailed);
    const auto lines = Lines();
    const int failed = Find(lines, "step send of upload (" + std::to_string(p->id) + ") failed");
    ASSERT_GE(failed, 0);
    if (with_reply) {
      const int first = Find(lines, "ERR busy", failed);
      ASSERT_GT(first, failed);
      EXPECT_NE(lines[size_t(first) + 1].find("retry later"), std::string::npos);
    }
  }
}

// Builders make exclusive branches and join them by name: the join step runs once on either path,
// after the branch's own steps.
TEST_F(ProcedureTest, AForkWithExclusiveBranchesRunsTheJoinStepOnce) {
  for (const std::string& path : {std::string("left"), std::string("right")}) {
    SCOPED_TRACE(path);
    ran.clear();
    results.clear();
    auto p = Make("fork");
    p->data->set("path", path);
    const auto takes = [](std::string which) {
      return [which](bool, const std::shared_ptr<ProcedureData>& data) {
        return data->get<std::string>("path") == which;
      };
    };
    p->add_step(Step(ran, "root"), "root");
    p->add_steps({ProcFactory::makeNode(*p, Step(ran, "left"), "left", takes("left")),
                  ProcFactory::makeNode(*p, Step(ran, "right"), "right", takes("right"))});
    p->set_current("right");
    p->add_step(Step(ran, "join"), "join");
    p->set_current("left");
    p->add_step(Step(ran, "left2"), "left2").add_step("join").add_step(Step(ran, "end"), "end");
    p->run();
    const std::vector<std::string> expected = path == "left"
                                                  ? std::vector<std::string>{"root", "left", "left2", "join", "end"}
                                                  : std::vector<std::string>{"root", "right", "join", "end"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(p->get_started(), int32_t(expected.size()));
    EXPECT_EQ(p->getNode("join")->parent, p->getNode("left2"));
  }
}

// A child whose condition ignores the result runs after a failed parent; a standard child does not.
// The completion gets the result of the step that reported last: the last child's, not the parent's.
TEST_F(ProcedureTest, AConditionThatIgnoresTheResultRunsAfterAFailure) {
  auto p = Make("switch");
  p->add_step(Step(ran, "login", false), "login");
  p->add_steps({ProcFactory::makeNode(*p, Step(ran, "after success"), "after success", nullptr),
                ProcFactory::makeNode(*p, Step(ran, "always", false), "always",
                                      [](bool, const std::shared_ptr<ProcedureData>&) { return true; }),
                ProcFactory::makeNode(*p, Step(ran, "after failure"), "after failure",
                                      [](bool ok, const std::shared_ptr<ProcedureData>&) { return !ok; })});
  p->run();
  EXPECT_EQ(ran, (std::vector<std::string>{"login", "always", "after failure"}));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(p->get_started(), 3);
  EXPECT_EQ(p->get_state(), State::completed);
}

// Steps that report after a cancel start no children and are counted as aborted; the procedure
// ends aborted without its completion, and the failure icon shows.
TEST_F(ProcedureTest, AStepReportingAfterACancelIsAbortedAndNothingFollows) {
  auto p = Make("cancelled");
  ProcedureNodeCallback pending;
  std::shared_ptr<ProcedureData> bag;
  p->add_step(
      [&](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
        pending = std::move(done);
        bag = data;
      },
      "download", Procedure::NodeType::download);
  p->add_step(Step(ran, "next"), "next");
  p->run();
  EXPECT_EQ(p->get_state(), State::running);
  p->set_state(State::cancelling);
  pending(true, bag);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(p->get_aborted(), 1);
  EXPECT_EQ(p->get_terminated(), 0);
  EXPECT_EQ(p->get_state(), State::aborted);
  EXPECT_EQ(IconOf(*p, "download"), Game_IconLog::kDownloadFailed);
}

// Eight branches report at the same moment from eight threads, a thousand times over: each time the
// completion runs exactly once, after every branch, and the counters agree.
TEST_F(ProcedureTest, TheCompletionFiresExactlyOnceUnderEightConcurrentBranches) {
  Procedure::set_log(nullptr);  // a thousand procedures' lines would only slow this down
  constexpr int kBranches = 8, kRounds = 1000;
  std::vector<ProcedureNodeCallback> done(kBranches);
  std::shared_ptr<Procedure> p;
  std::atomic<int> reported{0};
  // The same eight threads serve every round: all report between the two meetings.
  std::barrier meet(kBranches + 1);
  std::vector<std::thread> threads;
  for (int b = 0; b < kBranches; ++b)
    threads.emplace_back([&, b] {
      for (int round = 0; round < kRounds; ++round) {
        meet.arrive_and_wait();
        ++reported;
        done[size_t(b)](true, p->data);
        meet.arrive_and_wait();
      }
    });
  int wrong = 0;
  for (int round = 0; round < kRounds; ++round) {
    p = std::make_shared<Procedure>("branches");
    reported = 0;
    std::atomic<int> completions{0};
    std::atomic<int> seen_at_completion{-1};
    p->on_completed = [&](bool ok, const std::shared_ptr<ProcedureData>&) {
      seen_at_completion = reported.load();
      if (ok) ++completions;
    };
    std::vector<Procedure::ProcedureNode*> branches;
    p->add_step([](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback report) { report(true, data); },
                "root");
    for (int b = 0; b < kBranches; ++b)
      branches.push_back(ProcFactory::makeNode(
          *p,
          [&done, b](const std::shared_ptr<ProcedureData>&, ProcedureNodeCallback report) {
            done[size_t(b)] = std::move(report);
          },
          "branch" + std::to_string(b), nullptr));
    p->add_steps(branches);
    p->run();
    meet.arrive_and_wait();
    meet.arrive_and_wait();
    if (completions != 1 || seen_at_completion != kBranches || p->get_terminated() != kBranches + 1 ||
        p->get_started() != kBranches + 1 || p->get_state() != State::completed)
      ++wrong;
    for (ProcedureNodeCallback& callback : done) callback = nullptr;
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

// A run-mode-2 step waits for the application to come back from the background, then runs once on a
// thread of its own; a second resume does nothing.
TEST_F(ProcedureTest, ARunModeTwoStepRunsOnceOnItsOwnThreadAfterTheResume) {
  auto p = Make("after resume");
  std::mutex lock;
  std::condition_variable finished;
  int runs = 0;
  std::thread::id ran_on;
  p->add_step(Step(ran, "root"), "root");
  p->add_step(
      [&](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
        {
          std::lock_guard<std::mutex> guard(lock);
          ++runs;
          ran_on = std::this_thread::get_id();
        }
        done(true, data);
        finished.notify_all();
      },
      "resumed");
  p->getNode("resumed")->run_mode = Procedure::ProcedureNode::kAfterResume;
  p->run();
  EXPECT_EQ(p->get_state(), State::running);
  EXPECT_NE(p->getNode("resumed")->resume_subscription, 0);
  {
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(runs, 0);
  }
  ApplicationUtilities::onResumed();
  {
    std::unique_lock<std::mutex> guard(lock);
    // Bounds a hang only; the step usually runs at once.
    ASSERT_TRUE(finished.wait_for(guard, std::chrono::seconds(60), [&] { return runs == 1; }));
  }
  Procedure::JoinThreads();
  ApplicationUtilities::onResumed();
  Procedure::JoinThreads();
  EXPECT_EQ(runs, 1);
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(p->get_state(), State::completed);
}

TEST_F(ProcedureTest, StructuralErrorsThrow) {
  const ProcedureMethod noop = [](const std::shared_ptr<ProcedureData>&, ProcedureNodeCallback) {};
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"run without a first step", [] { std::make_shared<Procedure>("p")->run(); }},
      {"run on a first step without a method", [] {
         auto p = std::make_shared<Procedure>("p");
         p->add_step(ProcedureMethod(), "empty");
         p->run();
       }},
      {"run on a procedure not held by a shared pointer", [&] {
         Procedure p("p");
         p.add_step(noop);
         p.run();
       }},
      {"add_steps without a current step", [] { Procedure("p").add_steps({}); }},
      {"joining an unknown step", [&] { Procedure("p").add_step(noop, "a").add_step("b"); }},
      {"two steps of one name", [&] { Procedure("p").add_step(noop, "a").add_step(noop, "a"); }},
      {"a step without a procedure", [&] { Procedure::ProcedureNode::Create("a", noop, nullptr); }},
  };
  for (const Case& c : cases) EXPECT_ANY_THROW(c.act()) << c.name;
}

TEST_F(ProcedureTest, GeneratedStepNamesTakeTheStepCounterAfterTheStepSoTheyNeverRepeat) {
  const ProcedureMethod noop = [](const std::shared_ptr<ProcedureData>&, ProcedureNodeCallback) {};
  Procedure first("same"), second("same");
  first.add_step(noop);
  second.add_step(noop);
  EXPECT_EQ(first.root->name, "same_step_" + std::to_string(first.root->id + 1));
  EXPECT_NE(first.root->name, second.root->name);
  EXPECT_EQ(second.id, first.id + 1);
}

}  // namespace
