// The developer page played on the sample game: it stands last in the menu in developer mode, its
// switches reach the game, the party level steps up and down (never below level 1), the four test
// exceptions reach the report handler from their threads, and the benchmark entry leaves the menu
// for the benchmark scene. Screenshots are kept in <build>/developer_page/.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "app/developer_flags.h"
#include "data/account_preferences.h"
#include "menus/node_menu_control_center.h"
#include "menus/node_menu_debug.h"
#include "menus/scene_bench_mark.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "ui/scene_map.h"
#include "util/exception_support.h"

namespace developer_page_test {

using platform::Keys;

class DeveloperPage : public PlayTest {
 protected:
  DeveloperPage() : PlayTest("developer_page") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    Globals::instant_victory = false;
    Node_Menu_Debug::task_wait_step_ms = 1000;
    PlayTest::TearDown();
  }

  static Scene_NewMenu* Menu() { return dynamic_cast<Scene_NewMenu*>(Globals::get_scene()); }

  // The menu opened by its key in developer mode; the developer page is its last page.
  Node_Menu_Debug& OpenPage() {
    Press(Keys::Escape);
    EXPECT_TRUE(StepUntil([] { return Menu() && !Menu()->transitioning(); }, 200));
    runner->Step(20);
    ThreeNode& last = Menu()->root->get_child(Menu()->root->child_count() - 1);
    return dynamic_cast<Node_Menu_Debug&>(last);
  }
  // The entry whose text starts with `text` (a stepper shows its value after its label).
  static ThreeNode& Entry(const ThreeNode& page, const std::string& text) {
    for (int32_t i = 0; i < page.child_count(); ++i)
      if (page.get_child(i).text.starts_with(text)) return page.get_child(i);
    ADD_FAILURE() << "no entry " << text;
    return page.get_child(0);
  }
};

TEST_F(DeveloperPage, SwitchesLevelsExceptionsAndTheBenchmark) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
  runner->Step(30);
  Settle();
  Scene_Base::developer_mode = true;
  Node_Menu_Debug& page = OpenPage();
  Shot("1_page");
  ASSERT_NE(dynamic_cast<Node_Menu_ControlCenter*>(&Entry(page, Node_Menu_ControlCenter::kTitle)), nullptr);

  // Switches.
  Globals::game_system->encounter_disabled = false;
  ASSERT_TRUE(Entry(page, "Random encounters").execute());
  EXPECT_TRUE(Globals::game_system->encounter_disabled);
  ASSERT_TRUE(Entry(page, "Instant victory").execute());
  EXPECT_TRUE(Globals::instant_victory);

  // Party level: up one, then down past level 1.
  Game_Party& party = *Globals::game_party;
  const auto levels = [&] {
    std::multiset<int32_t> all;
    for (Game_Actor* actor : party.get_actor_members()) all.insert(actor->level);
    return all;
  };
  const int32_t start = static_cast<int32_t>(party.get_avg_level());
  ThreeNode& level = Entry(page, "Party level");
  ASSERT_TRUE(level.get_child(0).execute());
  EXPECT_EQ(static_cast<int32_t>(party.get_avg_level()), start + 1);
  for (int i = 0; i < start + 3; ++i) level.get_child(1).execute();
  for (int32_t each : levels()) EXPECT_EQ(each, 1) << "level 1 is the floor";
  for (Game_Actor* actor : party.get_actor_members()) EXPECT_GE(actor->exp, 0);

  // The four test exceptions, each from its own kind of thread, reach the report handler.
  std::mutex lock;
  std::set<std::string> reported;
  Common::ExceptionSupport::set_report_handler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      std::lock_guard guard(lock);
      reported.insert(e.what());
    }
  });
  Node_Menu_Debug::task_wait_step_ms = 1;
  ThreeNode& exceptions = Entry(page, "Test exceptions");
  ASSERT_EQ(exceptions.child_count(), 4);
  for (int32_t i = 0; i < 4; ++i) exceptions.get_child(i).execute();
  Node_Menu_Debug::JoinTestThreads();
  Common::ExceptionSupport::set_report_handler({});
  EXPECT_EQ(reported, (std::set<std::string>{std::string(Node_Menu_Debug::kTimerException) + " - other thread",
                                             std::string(Node_Menu_Debug::kTaskException) + " - other thread",
                                             std::string(Node_Menu_Debug::kContinuedException) + " - other thread",
                                             std::string(Node_Menu_Debug::kGameThreadException) + " - game thread"}));

  // The benchmark: the menu leaves and the map opens the benchmark scene.
  ASSERT_TRUE(Entry(page, "Benchmark").execute());
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_BenchMark*>(Globals::get_scene()) != nullptr; }, 300));
  Settle();
  Shot("2_benchmark");
}

}  // namespace developer_page_test
