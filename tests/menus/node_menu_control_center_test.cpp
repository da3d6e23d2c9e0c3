// The control centre: its three groups of live rows, the compensation taken from the clock-offset
// means that exist, and the toggle that switches it on and off.
#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"
#include "menus/node_menu_control_center.h"
#include "menus/node_widgets.h"
#include "util/clock.h"
#include "util/statistical.h"

namespace node_menu_control_center_test {

using CC = Node_Menu_ControlCenter;

// Feeds measures into clock-offset statistics and checks the compensation that comes out, first
// from the bare calculation and then through a toggle row on an opened menu page. The calculation
// takes its statistics as arguments, but the toggle stores its result in the global clock, so the
// page's fixture has to put that clock back. Measures added after the page is built still count.
TEST(ControlCenter, CompensationIsTheMeanOfTheMeansThatExist) {
  Common::Statistical server, cloud;
  EXPECT_EQ(CC::calcCompensation(server, cloud), 0) << "no service has answered";
  cloud.addMeasure(10);
  cloud.addMeasure(20);
  EXPECT_EQ(CC::calcCompensation(server, cloud), 15) << "the cloud alone";
  server.addMeasure(-5);
  // Each service weighs the same however many measures it has: (-5 + 15) / 2 = 5, not the mean of
  // the three measures.
  EXPECT_EQ(CC::calcCompensation(server, cloud), 5) << "both: their average";
  Common::Statistical none;
  EXPECT_EQ(CC::calcCompensation(server, none), -5) << "the server alone";
}

class ControlCenterPage : public MenuTest {
 protected:
  void TearDown() override {
    // The compensation is global and would otherwise carry over into later tests.
    Common::Time::Reset();
    MenuTest::TearDown();
  }
};

TEST_F(ControlCenterPage, TheToggleRecomputesTheCompensationEachTimeItIsSwitchedOn) {
  Common::Statistical server, cloud;
  TestMenuScene& scene = Open([&](TestMenuScene& s) {
    auto page = std::make_unique<Node_Menu>(std::string(CC::kTitle));
    page->add_child(CC::MakeServerClockNode());
    page->add_child(CC::MakeAzureClockNode());
    page->add_child(CC::MakeSavesNode(server, cloud));
    s.addNodeToCurrent(std::move(page));
  });
  ThreeNode& page = scene.At(0);
  ASSERT_EQ(page.child_count(), 3);
  EXPECT_EQ(page.get_child(0).child_count(), 4);
  EXPECT_EQ(page.get_child(1).child_count(), 4);
  ThreeNode& saves = page.get_child(2);
  ASSERT_EQ(saves.child_count(), 4);
  auto* rows = dynamic_cast<Node_Menu_DataVisualization*>(&page.get_child(0).get_child(3));
  ASSERT_NE(rows, nullptr) << "the rows are live values";
  auto* toggle = dynamic_cast<Node_Toggle*>(&saves.get_child(3));
  ASSERT_NE(toggle, nullptr);

  // On before any reply: nothing to compensate, so it reads off again.
  toggle->execute();
  EXPECT_EQ(Common::Time::NetworkCompensation(), 0);
  server.addMeasure(400);
  // A compensation of 0 reads as off, so this second run switches on instead of off.
  toggle->execute();
  EXPECT_EQ(Common::Time::NetworkCompensation(), 400);
  toggle->execute();
  EXPECT_EQ(Common::Time::NetworkCompensation(), 0) << "off";
  cloud.addMeasure(200);
  toggle->execute();
  // (400 + 200) / 2 = 300; the cloud's measure arrived while the toggle was off.
  EXPECT_EQ(Common::Time::NetworkCompensation(), 300) << "on again, from the current statistics";
}

}  // namespace node_menu_control_center_test
