#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "message_fixture.h"

using platform::Keys;

class MessagesManagerTest : public MessageTest {
 protected:
  // Frames until the model is empty; false when it is still busy after `limit` frames.
  bool RunUntilClosed(Window_Message& w, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (!model().get_busy()) return true;
      Frame(w);
    }
    return !model().get_busy();
  }
};

TEST_F(MessagesManagerTest, CloseModesCloseByThemselvesWaitForThePlayerOrWaitForTheProgram) {
  auto w = MakeWindow();
  Messages_Manager::ShowMessage("Saved");  // mode 0
  EXPECT_EQ(model().position, 4);
  EXPECT_TRUE(RunUntilClosed(*w, 300));

  Messages_Manager::ShowErrorMessage("Failed");  // mode 1
  EXPECT_FALSE(RunUntilClosed(*w, 300));
  Tap(*w, Keys::Enter);
  EXPECT_FALSE(model().get_busy());

  Messages_Manager::ShowOperationInProgress();  // mode 2
  EXPECT_TRUE(model().closed_by_program);
  Frame(*w, 100);
  Tap(*w, Keys::Enter);
  EXPECT_TRUE(model().get_busy());
  Messages_Manager::TerminateMessage();
  EXPECT_FALSE(model().get_busy());
}

TEST_F(MessagesManagerTest, AQueuedPopupWaitsThreeUpdatesAndThenForThePlayer) {
  auto w = MakeWindow();
  Messages_Manager::EnqueueMessage("First", 5, Messages_Manager::kAutoClose);
  Messages_Manager::EnqueueMessage("Second");
  Messages_Manager::Update();
  Messages_Manager::Update();
  EXPECT_FALSE(model().get_busy());
  Messages_Manager::Update();
  ASSERT_TRUE(model().get_busy());
  EXPECT_EQ(model().text_lines[0], "First");
  // Queued popups always wait for the player, whatever their close mode.
  EXPECT_FALSE(RunUntilClosed(*w, 300));
  w->closeMessageEvt();  // the player's confirm
  EXPECT_FALSE(model().get_busy());
  Messages_Manager::Update();
  Messages_Manager::Update();
  EXPECT_FALSE(model().get_busy());
  Messages_Manager::Update();
  ASSERT_TRUE(model().get_busy());
  EXPECT_EQ(model().text_lines[0], "Second");
}

TEST_F(MessagesManagerTest, ChoicesThatDoNotFitShowAsTheirOwnPopupBeforeTheRest) {
  auto w = MakeWindow();
  int32_t chosen = -1;
  Messages_Manager::EnqueueMessage({"One", "Two", "Three"}, 0, Messages_Manager::kWaitForPlayer,
                                   std::vector<std::string>{"Yes", "No"}, [&](int32_t i) { chosen = i; });
  Messages_Manager::EnqueueMessage("Later");
  Frame(*w, 3);
  ASSERT_TRUE(model().get_busy());
  EXPECT_EQ(model().choice_count, 0);
  EXPECT_EQ(Messages_Manager::queued(), 2u);
  OpenAndType(*w);
  TypeAll(*w);
  Tap(*w, Keys::Enter);
  EXPECT_FALSE(model().get_busy());
  Frame(*w, 3);
  ASSERT_TRUE(model().get_busy());
  EXPECT_EQ(model().choice_count, 2);
  TypeAll(*w);
  ASSERT_TRUE(w->active);
  Tap(*w, Keys::Enter);
  EXPECT_EQ(chosen, 0);
  Frame(*w, 3);
  ASSERT_TRUE(model().get_busy());
  EXPECT_EQ(model().text_lines[0], "Later");
}

TEST_F(MessagesManagerTest, ConnectionErrorsShowTheTermAloneOrWithTheCode) {
  auto w = MakeWindow();
  Vocab::connection_error = "No connection";
  Messages_Manager::ShowConnectionError(0);
  EXPECT_EQ(model().text_lines[0], "No connection");
  Messages_Manager::ShowConnectionError(404);
  EXPECT_EQ(model().text_lines[0], "No connection (404)");
}

TEST_F(MessagesManagerTest, PopupsFromFourWorkerThreadsAreAllShownAndAnswered) {
  auto w = MakeWindow();
  std::atomic<int> finished = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([i, &finished] {
      Messages_Manager::ShowErrorMessage("Worker " + std::to_string(i));
      ++finished;
    });
  std::set<std::string> answered;
  // The frame loop keeps running while the workers wait: every frame here returns. However late a
  // busy machine starts the workers, it goes on until 2000 frames after the last one is through
  // (a worker whose popup never comes gives up after its bounded wait).
  for (int after = 0; answered.size() < 4 && after < 2000; after += finished == 4 ? 1 : 0) {
    Frame(*w);
    if (w->pause && model().get_busy()) {
      answered.insert(model().text_lines[0]);
      Tap(*w, Keys::Enter);
    }
  }
  for (auto& t : workers) t.join();
  EXPECT_EQ(finished, 4);
  EXPECT_EQ(answered, (std::set<std::string>{"Worker 0", "Worker 1", "Worker 2", "Worker 3"}));
}
