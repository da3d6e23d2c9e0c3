#pragma once
// The game played through input on the map: steps until something holds, key presses the scene
// sees, walks of whole tiles, the main menu's pages reached by keys, and screenshots kept in
// <build>/<folder>/.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "battle_ui/scene_battle.h"
#include "data/account_preferences.h"
#include "data/preferences.h"
#include "ui/scene_base.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "menus/scene_new_menu.h"
#include "menus/three_node.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "ui/message_item.h"
#include "ui/scene_map.h"
#include "ui/window_message.h"
#include "util/random.h"

// Places of the sample game the play tests walk through.
inline constexpr int32_t kTown = 1, kInn = 2, kField = 3, kMine = 4, kShop = 8, kArenaHall = 9;
// The mine's door on the field; the way in ends on (12, 23) of the mine.
inline constexpr int32_t kDoorX = 8, kDoorY = 27;
inline constexpr int32_t kEntryX = 12, kEntryY = 23;
// The elder's question answered.
inline constexpr int32_t kElderSwitch = 1;
// Pages of the main menu by place (it opens on the second).
inline constexpr int32_t kSocialPage = 4, kJournalPage = 5, kEncyclopediaPage = 6, kOptionsPage = 7;
// A menu takes a held direction once per this many updates: the next press waits them out.
inline constexpr int kRepeatFrames = 15;

class PlayTest : public Game1Test {
 protected:
  explicit PlayTest(std::string folder) : shots_(std::move(folder)) {}

  void Shot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(RPG_BINARY_DIR) / shots_;
    std::filesystem::create_directories(folder);
    runner->SaveFrame((folder / (name + ".png")).string());
  }

  // Steps until the condition holds; false when it has not after `limit` steps.
  template <class Condition>
  bool StepUntil(Condition done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runner->Step();
    }
    return done();
  }

  // Steps until no fade, wait or slide runs any more, so the screen shows the scene as it stands.
  void Settle() {
    StepUntil(
        [] {
          const Scene_Base* scene = Globals::get_scene();
          return scene && Globals::graphics->can_pause() && !scene->transition_in && !scene->transition_out;
        },
        120);
    runner->Step();
  }

  // The scene sees the input of the step before: hold the key for two steps and let two pass.
  void Press(platform::Keys key) {
    runner->Key(key, true);
    runner->Step(2);
    runner->Key(key, false);
    runner->Step(2);
  }
  // A press as short as a quick finger's on a slow frame: down and up before the next update.
  void QuickPress(platform::Keys key) {
    runner->Key(key, true);
    runner->Key(key, false);
    runner->Step(3);
  }

  // The game seeds the rules' generator from the clock at start-up, so every run fights other
  // battles; a walk whose end hangs on how a battle goes fixes the seed first.
  static void SeedRules(int32_t seed) { *Globals::random = Random(seed); }

  static Game_Player& Player() { return *Globals::game_player; }
  // No random battles: for the walks that are about something else.
  static void NoEncounters() { Globals::game_system->encounter_disabled = true; }
  static bool MessageUp() { return Globals::game_message && Globals::game_message->visible; }
  // The characters the message window has laid out so far, in order.
  static std::string TypedText() {
    std::string typed;
    if (const Window_Message* window = Globals::get_message_window())
      for (const auto& item : window->text_items)
        if (const auto* text = dynamic_cast<const TextToDraw*>(item.get())) typed += text->text;
    return typed;
  }

  // Holds the key until the player has walked `tiles` tiles and stands still again.
  void Walk(platform::Keys key, int tiles) {
    // No tiles to go is no press (a press as short as no frame still counts).
    if (tiles <= 0) return;
    const int32_t x0 = Player().x, y0 = Player().y;
    runner->Key(key, true);
    StepUntil([&] { return std::abs(Player().x - x0) + std::abs(Player().y - y0) >= tiles; }, 40 * tiles);
    runner->Key(key, false);
    StepUntil([] { return !Player().get_moving(); }, 40);
  }

  // Walks four tiles right and left in turn until an encounter is called or a battle stands
  // (at most 40 walks); false when none came.
  bool WalkUntilAnEncounter() {
    for (int walk = 0; walk < 40; ++walk) {
      Walk(walk % 2 == 0 ? platform::Keys::Right : platform::Keys::Left, 4);
      if (!Globals::game_temp->get_next_scene().empty() || dynamic_cast<Scene_Battle*>(Globals::get_scene()))
        return true;
    }
    return false;
  }

  // Goes to the field, then walks its grass on a fixed seed until a battle stands.
  void MeetAFieldBattle() {
    Globals::game_system->encounter_disabled = false;
    Player().reserve_transfer(kField, 20, 15, 2);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
    runner->Step(40);
    SeedRules(20261218);
    ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()) != nullptr; }, 120));
  }

  // Talks to what stands in front (or, with `press_first` false, goes on with what has started) and
  // presses accept until its messages are gone.
  void Talk(bool press_first = true) {
    if (press_first) Press(platform::Keys::Enter);
    for (int i = 0; i < 10; ++i) {
      // The next box of the same event opens within a few frames of the last one closing.
      StepUntil(MessageUp, i == 0 ? 20 : 8);
      if (!MessageUp()) return;
      runner->Step(10);
      Press(platform::Keys::Enter);
      StepUntil([] { return !MessageUp(); }, 30);
    }
  }

  // Talks to what stands in front and reads each of its boxes (at most `most`) once it has been
  // laid out for `layout_frames`, then closes it; the boxes' texts in order. `first_box` runs while
  // the first box is up (a screenshot, say).
  std::vector<std::string> ReadBoxes(int most, int layout_frames, const std::function<void()>& first_box = {}) {
    std::vector<std::string> boxes;
    Press(platform::Keys::Enter);
    for (int i = 0; i < most; ++i) {
      if (!StepUntil(MessageUp, i == 0 ? 30 : 12)) break;
      runner->Step(layout_frames);
      boxes.push_back(TypedText());
      if (i == 0 && first_box) first_box();
      Press(platform::Keys::Enter);
      StepUntil([] { return !MessageUp(); }, 30);
    }
    return boxes;
  }

  // ---- The main menu ----

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_NewMenu* Menu() { return dynamic_cast<Scene_NewMenu*>(Globals::get_scene()); }
  // The row under the menu's cursor. With no menu up (a step that did not open it) the test fails
  // here, naming what was missing, instead of the program ending on a null menu.
  static const ThreeNode& Current() {
    const Scene_NewMenu* menu = Menu();
    if (!menu || !menu->current) throw std::logic_error("no main menu with a row under its cursor is up");
    return *menu->current;
  }

  // Boots the sample game offline and waits on the map, without random battles.
  void StartOnTheMap(bool choose_english = true) {
    Boot("Desktop", 544, 416);
    if (choose_english) RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Settle();
  }
  // A key the menu takes, and the pause before it takes the next.
  void Nav(platform::Keys key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Press(key);
      runner->Step(kRepeatFrames);
    }
  }
  // Waits until the menu is up and stands still.
  void WaitForMenu() {
    ASSERT_TRUE(StepUntil([] { return Menu() && !Menu()->transitioning(); }, 200)) << "the menu never opened";
    runner->Step(20);
  }
  // Opens the menu from the map.
  void OpenMenu() {
    Press(platform::Keys::Escape);
    WaitForMenu();
  }
  // Opens the menu and goes to a page.
  void OpenPage(int32_t page) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    const int32_t from = Menu()->root->get_sub_menu_index();
    Nav(page > from ? platform::Keys::Down : platform::Keys::Up, std::abs(page - from));
    ASSERT_EQ(&Current(), &Menu()->root->get_child(page));
  }
  // Where row `index` of `column` was drawn in the last frame; empty when it was not.
  static platform::Rectangle RowRect(const ThreeNode* column, int32_t index) {
    for (const auto& row : Menu()->drawn_rows)
      if (row.column == column && row.index == index) return row.rect;
    return {};
  }
  void CloseMenu() {
    for (int i = 0; i < 12 && !MapScene(); ++i) Nav(platform::Keys::Escape);
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 200)) << "the menu never closed";
    Settle();
  }

  // The frame's brightness (R + G + B) at the centre of a map cell (the window is the virtual
  // screen's size).
  // The pixels of `r` in the last frame, row by row.
  std::vector<platform::Color> Region(const platform::Rectangle& r) const {
    std::vector<platform::Color> pixels;
    for (int y = r.Y; y < r.Bottom(); ++y)
      for (int x = r.X; x < r.Right(); ++x) pixels.push_back(runner->PixelAt(x, y));
    return pixels;
  }
  // Whether `text` is drawn inside `r`: the pixels there change when it reads otherwise.
  bool Shows(std::string& text, const platform::Rectangle& r) {
    const std::string kept = text;
    text = "WWWWWWWW";
    runner->Step(3);
    const std::vector<platform::Color> written = Region(r);
    text.clear();
    runner->Step(3);
    const std::vector<platform::Color> blank = Region(r);
    text = kept;
    runner->Step(3);
    return written != blank;
  }
  int CellBrightness(int32_t x, int32_t y) const {
    const Game_Map& map = *Globals::game_map;
    const int sx = x * 32 + 16 - map.display_x / 8, sy = y * 32 + 16 - map.display_y / 8;
    const platform::Color c = runner->PixelAt(sx, sy);
    return c.R + c.G + c.B;
  }
  // The mean colour of a map cell's middle (the window is the virtual screen's size).
  platform::Color CellColour(int32_t x, int32_t y) const {
    const Game_Map& map = *Globals::game_map;
    const int sx = x * 32 - map.display_x / 8, sy = y * 32 - map.display_y / 8;
    int r = 0, g = 0, b = 0, n = 0;
    for (int j = sy + 8; j < sy + 24; ++j)
      for (int i = sx + 8; i < sx + 24; ++i) {
        const platform::Color c = runner->PixelAt(i, j);
        r += c.R, g += c.G, b += c.B, ++n;
      }
    return platform::Color(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 255);
  }
  static int ColourDistance(platform::Color a, platform::Color b) {
    return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
  }
  // Puts the party on a cell of a map, facing the given way, and lets the map settle.
  void PlaceOn(int32_t map_id, int32_t x, int32_t y, int32_t direction) {
    Player().reserve_transfer(map_id, x, y, direction);
    ASSERT_TRUE(StepUntil([&] { return Globals::game_map->get_map_id() == map_id && !Player().get_transfer(); }, 120));
    Settle();
  }
  void PlaceInTown(int32_t x, int32_t y, int32_t direction) { PlaceOn(kTown, x, y, direction); }

 private:
  std::string shots_;
};
