// The main menu played through keys as a player uses it: the status page's reorder mode ends when
// the cursor leaves the moving member, so back closes the menu again; and the options changed in
// the menu are kept when the menu closes and when the game quits, across a restart of the game on
// the same save folder; the powers page's gold line shows the currency's name alone. Screenshots
// are kept in <build>/menus_as_played/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/vocab.h"
#include "data/sound_manager.h"
#include "data/base_item.h"
#include "data/usable_item.h"
#include "menus/node_menu_options.h"
#include "menus/node_menu_powers.h"
#include "menus/node_menu_status.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/game_party.h"
#include "state/save_load_utilities.h"
#include "ui/scene_map.h"
#include "ui/window.h"

namespace menus_as_played_test {

using platform::Color;
using platform::Keys;

constexpr int32_t kStatusPage = 1, kPowersPage = 2;

class MenusAsPlayed : public PlayTest {
 protected:
  MenusAsPlayed() : PlayTest("menus_as_played") {}

  // The files of the save folder and their bytes.
  std::map<std::string, std::string> SavedFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (!entry.is_regular_file() || entry.path().string().find("save_") == std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
};

// The reorder mode used to stay on after the cursor left the member, and back then did nothing in
// any menu until the member was picked again.
TEST_F(MenusAsPlayed, LeavingTheMovingMemberEndsTheReorderModeAndBackClosesTheMenu) {
  StartOnTheMap();
  const std::vector<int32_t> order = Globals::game_party->actors;
  ASSERT_GE(order.size(), 2u);
  OpenPage(kStatusPage);
  Nav(Keys::Right);
  ASSERT_NE(dynamic_cast<const Node_Menu_Status::Node_Status*>(&Current()), nullptr);
  Nav(Keys::Enter);
  Shot("0_reorder");
  Nav(Keys::Down);
  EXPECT_EQ(Globals::game_party->actors[1], order[0]) << "the member moved down";
  Nav(Keys::Escape);
  ASSERT_NE(Menu(), nullptr) << "back does not leave while the member is moving";

  // Back to the page column: the member's column is left, the mode is over.
  Nav(Keys::Left);
  EXPECT_EQ(&Current(), &Menu()->root->get_child(kStatusPage));
  Nav(Keys::Escape);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200)) << "back closes the menu again";
  Settle();

  // The next menu starts without the mode: down moves the cursor, back closes the menu.
  const std::vector<int32_t> moved = Globals::game_party->actors;
  OpenPage(kStatusPage);
  Nav(Keys::Right);
  Nav(Keys::Down);
  EXPECT_EQ(Globals::game_party->actors, moved) << "down only moves the cursor";
  EXPECT_EQ(&Current(), &Menu()->root->get_child(kStatusPage).get_child(1));
  Nav(Keys::Escape);
  EXPECT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200));
}

// Options travel with the saved game, which used to be written only by the next autosave: a
// volume turned down and the game quit before it was lost. Closing the menu keeps it, and so does
// quitting with the menu still open.
TEST_F(MenusAsPlayed, AnOptionChangedInTheMenuIsKeptWhenTheMenuClosesAndWhenTheGameQuits) {
  enum class Leave { CloseTheMenu, QuitInTheMenu };
  for (const Leave leave : {Leave::CloseTheMenu, Leave::QuitInTheMenu}) {
    SCOPED_TRACE(leave == Leave::CloseTheMenu ? "menu closed" : "quit in the menu");
    StartOnTheMap();
    const int32_t sound = Globals::sound_manager->get_SoundVolume_100();
    ASSERT_GE(sound, Node_Menu_Options::kSliderStep);
    OpenPage(kOptionsPage);
    // Options, then the game group, then its sound slider a step down.
    Nav(Keys::Right);
    Nav(Keys::Down, 2);
    ASSERT_EQ(Current().text, Vocab::options_game_words[0]);
    Nav(Keys::Right);
    Nav(Keys::Down);
    ASSERT_EQ(Current().text, Vocab::options_words[1]);
    Nav(Keys::Right);
    Nav(Keys::Down);
    Nav(Keys::Enter);
    ASSERT_EQ(Globals::game_options->get_SoundVolume(), sound - Node_Menu_Options::kSliderStep);
    Shot(leave == Leave::CloseTheMenu ? "1_volume_then_close" : "2_volume_then_quit");
    if (leave == Leave::CloseTheMenu) {
      const auto saved = SavedFiles();
      ASSERT_NO_FATAL_FAILURE(CloseMenu());
      EXPECT_NE(SavedFiles(), saved) << "closing the menu saves the game, before any quit";
    }

    // The game object goes and a new one starts on the same save folder.
    TearDown();
    SetUp();
    StartOnTheMap();
    EXPECT_EQ(Globals::game_options->get_SoundVolume(), sound - Node_Menu_Options::kSliderStep);
    EXPECT_EQ(Globals::sound_manager->get_SoundVolume_100(), sound - Node_Menu_Options::kSliderStep)
        << "the sound plays at the kept volume";
    // Back to where the next path starts: the volume as it was, kept the same way.
    Globals::game_options->set_SoundVolume(sound);
    ASSERT_TRUE(LoadSaveUtilities::save_temp());
    TearDown();
    SetUp();
  }
}

// The powers page's resources drew the gold item's name and the currency's name over each other.
// Only the currency's name stands there: the gold item's own name leaves the frame unchanged.
TEST_F(MenusAsPlayed, ThePowersPageShowsTheCurrencyNameAloneOnItsGoldLine) {
  StartOnTheMap();
  OpenPage(kPowersPage);
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_NE(dynamic_cast<const Node_Menu_Powers::Node_CastableSkill*>(Current().parent), nullptr);
  Settle();
  Shot("3_resources");
  platform::Rectangle resources;
  for (const auto& row : Menu()->drawn_rows)
    if (row.column == Current().parent && row.index == 0) resources = row.rect;
  ASSERT_GT(resources.Height, 0) << "the resources are drawn above the targets";
  RPG::BaseItem& gold = *Globals::data_items[size_t(Game_Party::kGoldItemId - 1)];
  ASSERT_GT(Globals::game_party->resource_max(Game_Party::kGoldItemId), 0);
  const std::string name = gold.name;
  const auto region = [&] {
    std::vector<Color> pixels;
    for (int y = resources.Y; y < resources.Bottom(); ++y)
      for (int x = resources.X; x < resources.Right(); ++x) pixels.push_back(runner->PixelAt(x, y));
    return pixels;
  };
  gold.name = "WWWWWWWWWWWW";
  runner->Step(3);
  const std::vector<Color> named = region();
  gold.name.clear();
  runner->Step(3);
  const std::vector<Color> unnamed = region();
  gold.name = name;
  EXPECT_TRUE(named == unnamed) << "the gold item's name is drawn under the currency's";
  CloseMenu();
}

}  // namespace menus_as_played_test
