// Which message window popups and events use: the current scene's own, else the first live one.
#include <gtest/gtest.h>

#include <memory>

#include "map/game_message.h"
#include "ui/messages_manager.h"
#include "ui/window_message.h"
#include "ui_fixture.h"

namespace {

class OwnMessageScene : public PlainScene {
 public:
  Window_Message* get_message_window() override { return own; }
  Window_Message* own = nullptr;
};

void Register(Window_Message& w) {
  std::lock_guard lock(Globals::windows_lock);
  Globals::windows.push_back(&w);
}

}  // namespace

class MessageWindowLookupTest : public UiTest {};

TEST_F(MessageWindowLookupTest, TheCurrentSceneSaysWhichWindowElseTheFirstLiveOne) {
  EXPECT_EQ(Globals::get_message_window(), nullptr);
  // Made before any scene, so that no scene's list holds them.
  Window_Message live(false);
  Window_Message own(false);
  Register(live);
  EXPECT_EQ(Globals::get_message_window(), &live);
  // A scene without a window of its own looks among the live windows.
  Globals::scene_stack_push(std::make_unique<PlainScene>());
  EXPECT_EQ(Globals::get_message_window(), &live);
  // A scene with its own message slot answers for itself, also while the slot is empty.
  auto owner = std::make_unique<OwnMessageScene>();
  OwnMessageScene* scene = owner.get();
  Globals::scene_stack_push(std::move(owner));
  EXPECT_EQ(Globals::get_message_window(), nullptr);
  scene->own = &own;
  EXPECT_EQ(Globals::get_message_window(), &own);
}

TEST_F(MessageWindowLookupTest, ResettingTheHubEmptiesThePopupQueue) {
  Globals::game_message = std::make_shared<Game_Message>();
  Messages_Manager::EnqueueMessage("Saved.");
  ASSERT_EQ(Messages_Manager::queued(), 1u);
  Globals::Reset();
  EXPECT_EQ(Messages_Manager::queued(), 0u);
}
