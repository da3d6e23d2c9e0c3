// Whom a battle-diary row names: the player may have fought as the first or the second player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "arena/battle_diary_entry.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "menus/scene_new_interface.h"

namespace content_drawers_test {

class ContentDrawers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RPG::Preferences::get_instance()) {
      RPG::Preferences::set_instance(std::make_unique<RPG::AccountPreferences>());
      created_ = true;
    }
    RPG::AccountData& account = RPG::Preferences::get_instance()->account;
    saved_ = {account.username, account.displayname};
    account.username = "aren_01";
    account.displayname = "Aren";
  }
  void TearDown() override {
    if (created_) {
      RPG::Preferences::set_instance(nullptr);
      return;
    }
    RPG::AccountData& account = RPG::Preferences::get_instance()->account;
    std::tie(account.username, account.displayname) = saved_;
  }

 private:
  bool created_ = false;
  std::pair<std::string, std::string> saved_;
};

TEST_F(ContentDrawers, ADiaryRowNamesTheOpponent) {
  struct Case {
    const char* first;
    const char* second;
    const char* shown;
  };
  const Case cases[] = {
      {"Aren", "Mira", "Mira"},        // the player fought first: the second player is the opponent
      {"Mira", "Aren", "Mira"},        // the player fought second
      {"aren_01", "Mira", "aren_01"},  // the user name is not the display name
  };
  for (const Case& c : cases) {
    BattleDiaryEntry entry;
    entry.first_name = c.first;
    entry.second_name = c.second;
    EXPECT_EQ(Scene_NewInterface::diary_opponent(entry), c.shown) << c.first << " / " << c.second;
  }
}

}  // namespace content_drawers_test
