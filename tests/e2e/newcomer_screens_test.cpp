// What a newcomer reads on the menus, the shop and the battle screen, played through input: a new
// game's inventory shows its gold and says the bag is empty, items show how many there are, a
// potion says what it did and an item with no use buzzes; the shop compares a piece with what the
// hero's current class wears; options lists end on their last option; a toggle's label stops short
// of its mark; the battle's info box hangs under the turn bar's portraits and goes away once it has
// nothing to say; the battle-powers bars count the slots in use. Screenshots are kept in
// <build>/newcomer_screens/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_battle_log.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/sprite_action_queue.h"
#include "battle_ui/sprite_battle_character.h"
#include "battle_ui/spriteset_battle.h"
#include "data/base_item.h"
#include "data/sound_manager.h"
#include "data/usable_item.h"
#include "menus/node_menu_battle_powers.h"
#include "menus/node_menu_inventory.h"
#include "menus/node_menu_journal.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_shop.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "battle_frames.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/party_stats.h"
#include "state/game_temp.h"
#include "state/game_unit.h"
#include "state/game_variables.h"
#include "app/game_options.h"

namespace newcomer_screens_test {

using platform::Color;
using platform::Keys;
using platform::Rectangle;

constexpr int32_t kPotion = 7, kMineKey = 8;
// The shopkeeper behind his counter, spoken to across it.
constexpr int32_t kShopX = 8, kShopY = 4, kFacingUp = 8;
constexpr int32_t kFencer = 1, kMarksman = 2, kBronzeSword = 1;
constexpr int32_t kBattlePowersPage = 3, kMage = 2, kHeal = 2, kStatusPage = 1;
// The battle's first stage row under the turn bar's strip and portraits.
constexpr int kBelowTheBar = 80;

bool Print(Color c) { return c.R > 150 && c.G > 150 && c.B > 150; }

class NewcomerScreens : public PlayTest {
 protected:
  NewcomerScreens() : PlayTest("newcomer_screens") {}

  int PrintIn(const Rectangle& r) const {
    int n = 0;
    for (int y = r.Y; y < r.Bottom(); ++y)
      for (int x = r.X; x < r.Right(); ++x) n += Print(runner->PixelAt(x, y));
    return n;
  }
  // Nothing in the bag but what the caller gives.
  static void EmptyBag() {
    Game_Party& party = *Globals::game_party;
    std::vector<int32_t> ids;
    for (const RPG::BaseItem* record : party.get_items())
      if (record && record->id > Node_Menu_Inventory::kResourceKinds) ids.push_back(record->id);
    for (int32_t id : ids) party.items.erase(id);
  }
  static int32_t Buzzes() {
    const RPG::SoundManager* sound = RPG::SoundManager::get_instance();
    return sound ? sound->system_sound_plays("buzzer") : 0;
  }
  static const ThreeNode& Page(int32_t i) { return Menu()->root->get_child(i); }
  static Scene_Battle* Battle() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
};

TEST_F(NewcomerScreens, ANewGamesInventoryShowsItsGoldAndSaysTheBagIsEmpty) {
  StartOnTheMap();
  Globals::game_party->gold = 0;
  EmptyBag();
  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Settle();
  runner->Step(20);
  Shot("1_empty_inventory");
  const ThreeNode& page = Page(0);
  ASSERT_EQ(page.child_count(), 2) << "the resources and the empty bag's row";
  EXPECT_EQ(page.get_child(1).text, Node_Menu_Inventory::empty_text());
  EXPECT_FALSE(page.get_child(1).selectable);
  // The gold's line is drawn, none included, and the empty bag's words under it.
  const Rectangle resources = RowRect(&page, 0), empty = RowRect(&page, 1);
  ASSERT_GE(resources.Height, Node_Menu_Inventory::kResourceRowHeight) << "no gold line";
  EXPECT_GT(PrintIn(resources), 40) << "the gold line's words";
  ASSERT_GT(empty.Height, 0);
  EXPECT_GT(PrintIn(empty), 40) << "the empty bag's words";
  CloseMenu();

  // With every resource in stock, a line each.
  Game_Party& party = *Globals::game_party;
  party.gold = 50;
  for (int32_t r = 1; r < Game_Party::kGoldItemId; ++r) party.items[r] = 3;
  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Settle();
  runner->Step(20);
  Shot("1b_resources");
  // The gold line shows the currency's name alone: the gold record's own name is not drawn under it.
  const Rectangle stock = RowRect(&Page(0), 0);
  ASSERT_GE(stock.Height, Game_Party::kGoldItemId * Node_Menu_Inventory::kResourceRowHeight);
  RPG::BaseItem& gold = *Globals::data_items[size_t(Game_Party::kGoldItemId - 1)];
  const std::string name = gold.name;
  gold.name = "WWWWWWWWWWWW";
  runner->Step(3);
  const std::vector<Color> named = Region(stock);
  gold.name.clear();
  runner->Step(3);
  const std::vector<Color> unnamed = Region(stock);
  gold.name = name;
  EXPECT_TRUE(named == unnamed) << "the gold record's name is drawn with the currency's";
  // Each line leads with its resource's icon, the gold's too: the icon column changes when the
  // records lose their icons.
  const auto icons = [&] {
    std::vector<std::vector<Color>> cells;
    for (int32_t r = 0; r < Game_Party::kGoldItemId; ++r)
      cells.push_back(Region(Rectangle(stock.X, stock.Y + r * Node_Menu_Inventory::kResourceRowHeight, 24, 24)));
    return cells;
  };
  const std::vector<std::vector<Color>> shown = icons();
  std::vector<int32_t> kept;
  for (int32_t r = 0; r < Game_Party::kGoldItemId; ++r) {
    kept.push_back(Globals::data_items[size_t(r)]->icon_index);
    Globals::data_items[size_t(r)]->icon_index = 0;
  }
  runner->Step(3);
  const std::vector<std::vector<Color>> bare = icons();
  for (int32_t r = 0; r < Game_Party::kGoldItemId; ++r) Globals::data_items[size_t(r)]->icon_index = kept[size_t(r)];
  for (int32_t r = 0; r < Game_Party::kGoldItemId; ++r)
    EXPECT_FALSE(shown[size_t(r)] == bare[size_t(r)]) << Globals::data_items[size_t(r)]->name << " shows no icon";
  // The gold record is the gold: its name is the currency's, not another resource's.
  EXPECT_EQ(gold.name, Vocab::currency_unit);
  CloseMenu();
}

// A potion would do nothing for a party in full health: it is kept, with the buzzer and a word why,
// where it used to be spent for nothing.
TEST_F(NewcomerScreens, APotionForAPartyInFullHealthIsKeptAndSaysWhy) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  EmptyBag();
  const RPG::BaseItem* potion = Globals::data_items[kPotion - 1].get();
  party.gain_item(potion, 2);
  for (Game_Actor* member : party.get_actor_members()) member->set_hp(member->get_maxhp());
  std::vector<int32_t> health;
  for (Game_Actor* member : party.get_actor_members()) health.push_back(member->get_hp());
  const RPG::SoundManager& sound = *RPG::SoundManager::get_instance();
  const auto effect_before = sound.se_instance();

  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, potion->name);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("kept") != std::string::npos; }, 300))
      << "no word of the potion kept: " << TypedText();
  runner->Step(30);
  Shot("3_potion_kept");
  EXPECT_NE(sound.se_instance(), effect_before) << "no buzzer";
  EXPECT_EQ(party.item_number(potion), 2) << "a potion spent for nothing";
  std::vector<int32_t> after;
  for (Game_Actor* member : party.get_actor_members()) after.push_back(member->get_hp());
  EXPECT_EQ(after, health);
  Talk(false);
  Settle();

  // One hero short of health: the potion is used.
  Game_Actor& hurt = *party.get_actor_members().back();
  hurt.set_hp(hurt.get_maxhp() - 10);
  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, potion->name);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("recovers") != std::string::npos; }, 300))
      << TypedText();
  EXPECT_EQ(hurt.get_hp(), hurt.get_maxhp());
  EXPECT_EQ(party.item_number(potion), 1);
  Talk(false);
  Settle();
}

TEST_F(NewcomerScreens, ItemsShowTheirCountAPotionSaysWhatItDidAndAKeyBuzzes) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  EmptyBag();
  party.gain_item(Globals::data_items[kPotion - 1].get(), 1);
  Game_Actor& hero = *party.get_actor_members().front();
  hero.set_hp(1);

  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Globals::data_items[kPotion - 1]->name);
  Settle();
  runner->Step(10);
  Shot("2_one_potion");
  // A single potion shows its count at the row's right end, past its short name.
  const Rectangle row = RowRect(Current().parent, Current().index_on_parent());
  ASSERT_GT(row.Height, 0);
  EXPECT_GT(PrintIn(Rectangle(row.X + 170, row.Y, 40, row.Height)), 2) << "no count for a single potion";

  // Used: the menu closes and the map says what it did.
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120)) << "the menu closes";
  ASSERT_TRUE(StepUntil([] { return MessageUp() && TypedText().find("recovers") != std::string::npos; }, 300))
      << "no word of the potion: " << TypedText();
  runner->Step(30);
  Shot("3_potion_used");
  EXPECT_GT(hero.get_hp(), 1);
  Talk(false);
  Settle();

  // A key has no use from the bag: it buzzes and the menu stays.
  EmptyBag();
  party.gain_item(Globals::data_items[kMineKey - 1].get(), 1);
  ASSERT_NO_FATAL_FAILURE(OpenPage(0));
  Nav(Keys::Right);
  Nav(Keys::Right);
  ASSERT_EQ(Current().text, Globals::data_items[kMineKey - 1]->name);
  runner->Step(12);
  const int32_t buzzes = Buzzes();
  Press(Keys::Enter);
  runner->Step(10);
  EXPECT_EQ(Buzzes(), buzzes + 1);
  EXPECT_NE(Menu(), nullptr) << "the menu closed on a key";
  CloseMenu();
}

// The hero was a Fencer and is a Marksman now: the sword is compared with what the Marksman wears,
// whatever the Fencer once wore.
TEST_F(NewcomerScreens, TheShopComparesAPieceWithWhatTheCurrentClassWears) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  party.gold = 500;
  Game_Actor& hero = *Globals::game_actors->get_Item(1);
  hero.set_class_id(kMarksman);
  ASSERT_EQ(hero.get_class_id(), kMarksman);
  Game_Class& fencer = *Globals::game_classes->get_Item(kFencer);
  Game_Class& marksman = *Globals::game_classes->get_Item(kMarksman);
  fencer.weapon_id = 0;
  marksman.weapon_id = kBronzeSword;

  Player().reserve_transfer(kShop, kShopX, kShopY + 2, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kShop && !Player().get_transfer(); }, 120));
  Settle();
  Talk();
  const auto shop = [] { return dynamic_cast<Scene_NewShop*>(Globals::get_scene()); };
  ASSERT_TRUE(StepUntil([&] { return shop() && !shop()->transitioning(); }, 200)) << "no shop";
  runner->Step(20);
  Nav(Keys::Down);
  ThreeNode& sword = shop()->root->get_child(1);
  ASSERT_EQ(shop()->current, &sword);
  runner->Step(20);
  Shot("4_shop_sword");
  Rectangle description;
  for (const auto& drawn : shop()->drawn_rows)
    if (drawn.column == &sword && drawn.index == 0) description = drawn.rect;
  ASSERT_GT(description.Height, 0) << "the sword's description is not drawn";

  const std::vector<Color> wearing = Region(description);
  // What the old class wore does not come into it...
  fencer.weapon_id = kBronzeSword;
  runner->Step(3);
  EXPECT_TRUE(Region(description) == wearing) << "compared with the Fencer's weapon";
  fencer.weapon_id = 0;
  // ...what the Marksman wears does.
  marksman.weapon_id = 0;
  runner->Step(3);
  Shot("5_shop_sword_unworn");
  EXPECT_FALSE(Region(description) == wearing) << "not compared with the Marksman's weapon";
}

// Every options group ends on an option of its own, and a long toggle label keeps clear of its mark.
TEST_F(NewcomerScreens, OptionsEndOnTheirLastOptionAndLabelsStopShortOfTheirMarks) {
  StartOnTheMap();
  ASSERT_NO_FATAL_FAILURE(OpenPage(kOptionsPage));
  const ThreeNode& options = Page(kOptionsPage);
  const Node_Toggle* snapshot = nullptr;
  for (int32_t g = 0; g < options.child_count(); ++g) {
    const ThreeNode& group = options.get_child(g);
    if (!group.has_children()) continue;
    const ThreeNode& last = group.get_child(group.child_count() - 1);
    EXPECT_NE(last.text, "-") << group.text;
    EXPECT_TRUE(last.enabled) << group.text << ": a dead last row";
    for (int32_t i = 0; i < group.child_count(); ++i)
      if (const auto* toggle = dynamic_cast<const Node_Toggle*>(&group.get_child(i));
          toggle && toggle->text == Vocab::performance_options_2)
        snapshot = toggle;
  }
  ASSERT_NE(snapshot, nullptr) << "no background snapshot toggle";
  // To the snapshot's row.
  const ThreeNode* group = snapshot->parent;
  Nav(Keys::Right);
  while (&Current() != group && Current().index_on_parent() < group->index_on_parent()) Nav(Keys::Down);
  ASSERT_EQ(&Current(), group);
  Nav(Keys::Right);
  while (&Current() != snapshot) {
    const int32_t before = Current().index_on_parent();
    Nav(Keys::Down);
    ASSERT_NE(Current().index_on_parent(), before) << "the snapshot's row cannot be reached";
  }
  Settle();
  runner->Step(10);
  Shot("6_snapshot_toggle");
  const Rectangle row = RowRect(group, snapshot->index_on_parent());
  ASSERT_GT(row.Height, 0);
  // Columns of the row with white print: the label's, a gap, then the mark's.
  std::vector<bool> printed;
  for (int x = row.X; x < row.Right(); ++x) {
    bool any = false;
    for (int y = row.Y + 4; y < row.Bottom() - 4 && !any; ++y) {
      const Color c = runner->PixelAt(x, y);
      any = c.R > 190 && c.G > 190 && c.B > 190;
    }
    printed.push_back(any);
  }
  int mark_start = int(printed.size()) - 1;
  while (mark_start > 0 && !printed[size_t(mark_start)]) --mark_start;
  while (mark_start > 0 && printed[size_t(mark_start - 1)]) --mark_start;
  int label_end = mark_start - 1;
  while (label_end > 0 && !printed[size_t(label_end)]) --label_end;
  ASSERT_GT(mark_start, 150) << "no mark at the row's end";
  EXPECT_GE(mark_start - label_end, 4) << "the label runs into its mark";
  EXPECT_GT(PrintIn(Rectangle(row.X, row.Y, 120, row.Height)), 40) << "no label";
  CloseMenu();
}

// The opening enemy turns show their lines in the info box under the turn bar; once the last has
// gone, the box goes too, with no command being chosen.
TEST_F(NewcomerScreens, TheBattleInfoBoxHangsUnderThePortraitsAndGoesWhenItHasNothingToSay) {
  StartOnTheMap();
  Globals::game_system->encounter_disabled = false;
  Player().reserve_transfer(kField, 20, 15, 2);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  runner->Step(40);
  SeedRules(20261218);
  const auto battle = [] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); };
  ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
  ASSERT_TRUE(StepUntil([&] { return battle() != nullptr; }, 120));
  const Sprite_ActionQueue& bar = battle()->get_spriteset().get_action_queue();
  // A line at full size in the open box.
  ASSERT_TRUE(StepUntil([&] { return bar.info_open >= 1 && bar.info_text_scale >= 1; }, 900)) << "no battle line";
  Shot("7_battle_line");
  const int centre = Sprite_ActionQueue::kWidth / 2;
  // Dark pixels of the box's middle, under its line and around it.
  const auto dark = [&](int top, int rows = 26) {
    int n = 0;
    for (int y = top; y < top + rows; ++y)
      for (int x = centre - 40; x < centre + 40; ++x) {
        const Color c = runner->PixelAt(x, y);
        n += c.R + c.G + c.B < 200;
      }
    return n;
  };
  EXPECT_GT(dark(Sprite_ActionQueue::kBoxY + 2), 800) << "no dark box under the bar";
  // Between the strip and the box the portraits hang: the box does not reach up there.
  EXPECT_LT(dark(Sprite_ActionQueue::kBoxY - 20, 18), 900) << "the box covers the hanging portraits";

  // Until the box has gone with the last line, it never stands empty: where it is drawn its line is
  // written (a line cut short by the next is gone for a frame or two). A box that opened before its
  // line grew, or closed after it shrank away, stood as an empty dark banner for a third of a second.
  const auto text = [&] {
    int n = 0;
    for (int y = Sprite_ActionQueue::kBoxY + 2; y < Sprite_ActionQueue::kBoxY + 28; ++y)
      for (int x = centre - 40; x < centre + 40; ++x) n += Print(runner->PixelAt(x, y));
    return n;
  };
  int empty_run = 0, longest_empty_run = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        empty_run = dark(Sprite_ActionQueue::kBoxY + 2) > 800 && text() == 0 ? empty_run + 1 : 0;
        longest_empty_run = std::max(longest_empty_run, empty_run);
        if (empty_run == 4) Shot("7b_empty_box");
        return !bar.get_info_line() && Globals::game_battle_log->get_lines() == 0 &&
               (bar.info_open <= 0 || battle()->command_window->active);
      },
      900));
  EXPECT_LE(longest_empty_run, 2) << "an empty dark banner stands over the stage";
  // No line left and no command chosen yet: the box has gone with the last one.
  if (!battle()->command_window->active) {
    runner->Step(2);
    Shot("8_battle_box_gone");
    EXPECT_LT(dark(Sprite_ActionQueue::kBoxY + 2), 100) << "the dark box lingers over the grass";
  }
  EXPECT_LE(bar.info_open, 0.0f);
}

// The battle-powers bars count the slots in use out of the slots open: the mage's Heal fills her
// one active slot ("1/1", a full gauge), her empty item slot counts none ("0/1", an empty gauge),
// and once Heal is taken out by keys the active bar looks as the empty item bar does.
TEST_F(NewcomerScreens, BattlePowerBarsCountTheSlotsInUseOutOfTheSlotsOpen) {
  StartOnTheMap();
  Game_Actor& mage = *Globals::game_actors->get_Item(kMage);
  Game_Class& cls = *mage.get_game_class();
  ASSERT_FALSE(cls.active_slots().empty());
  ASSERT_FALSE(cls.item_slots().empty());
  for (auto* slots : {&cls.change_active_slots(), &cls.change_passive_slots(), &cls.change_item_slots()})
    for (Game_Class_Slot& slot : *slots) {
      slot.is_open = false;
      slot.skill_id = -1;
    }
  cls.change_active_slots()[0].is_open = true;
  cls.change_active_slots()[0].skill_id = kHeal;
  cls.change_item_slots()[0].is_open = true;

  ASSERT_NO_FATAL_FAILURE(OpenPage(kBattlePowersPage));
  const ThreeNode& page = Page(kBattlePowersPage);
  int32_t member = -1;
  for (int32_t i = 0; i < page.child_count(); ++i)
    if (const auto* powers = dynamic_cast<const Node_ActorPowers*>(&page.get_child(i)); powers && powers->actor == &mage)
      member = i;
  ASSERT_GE(member, 0) << "no battle powers of the mage";
  Nav(Keys::Right);
  Nav(Keys::Down, member);
  const ThreeNode& powers = page.get_child(member);
  ASSERT_EQ(&Current(), &powers);
  using Bar = Node_ActorPowers::Node_SlotBar;
  const Bar* active = nullptr;
  const Bar* items = nullptr;
  int32_t heal_row = -1;
  for (int32_t i = 0; i < powers.child_count(); ++i) {
    const auto* bar = dynamic_cast<const Bar*>(&powers.get_child(i));
    if (bar && !active) {
      active = bar;
      heal_row = i + 1;
    } else if (bar && bar->text == Vocab::power_item_caption) {
      items = bar;
    }
  }
  ASSERT_NE(active, nullptr);
  ASSERT_NE(items, nullptr);
  Settle();
  runner->Step(10);
  Shot("9_battle_powers");
  EXPECT_EQ(active->numbers(), "1/1") << "Heal held in the one active slot";
  EXPECT_EQ(items->numbers(), "0/1") << "nothing in the one item slot";

  // The bars' right halves (gauge and numbers) as print: white-ish pixels, by place in the row.
  const auto print = [&](const Bar* bar) {
    const Rectangle row = RowRect(&powers, bar->index_on_parent());
    std::vector<bool> mask;
    for (int y = row.Y; y < row.Bottom(); ++y)
      for (int x = row.X + Bar::kCaptionWidth; x < row.Right(); ++x) {
        const Color c = runner->PixelAt(x, y);
        mask.push_back(c.R + c.G + c.B > 450);
      }
    return mask;
  };
  const auto lit = [](const std::vector<bool>& mask) { return std::count(mask.begin(), mask.end(), true); };
  ASSERT_GT(RowRect(&powers, active->index_on_parent()).Height, 0) << "the active bar is not drawn";
  ASSERT_GT(RowRect(&powers, items->index_on_parent()).Height, 0) << "the item bar is not drawn";
  const std::vector<bool> held = print(active), empty = print(items);
  EXPECT_GT(lit(empty), 10) << "no numbers on the item bar";
  const auto differ = [](const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  };
  EXPECT_GT(differ(held, empty), 60) << "a held slot and an empty one look alike";

  // Into the Heal slot and out of it again: accept on a held slot empties it.
  Nav(Keys::Right);
  while (Current().index_on_parent() < heal_row) Nav(Keys::Down);
  ASSERT_EQ(Current().index_on_parent(), heal_row);
  Press(Keys::Enter);
  runner->Step(kRepeatFrames);
  ASSERT_EQ(cls.active_slots()[0].skill_id, -1) << "Heal is still held";
  Settle();
  runner->Step(10);
  Shot("9b_battle_powers_emptied");
  EXPECT_EQ(active->numbers(), "0/1");
  // The rows lie on different shades of the window's gradient: a few edge pixels of the print may
  // fall either side of the threshold.
  EXPECT_LT(differ(print(active), empty), 12) << "the emptied active bar does not read as the empty item bar";
  CloseMenu();
}

// The status page's tags row of a living hero used to show three knocked-out skulls: its class's
// tags have no picture of their own, and the stand-in picture is the death state's. The tags are
// written out instead, and no skull is drawn anywhere on the page.
TEST_F(NewcomerScreens, TheStatusPageWritesAHerosTagsAndShowsNoSkull) {
  StartOnTheMap();
  ASSERT_NO_FATAL_FAILURE(OpenPage(kStatusPage));
  Nav(Keys::Right);
  Settle();
  runner->Step(10);
  Shot("12_status_tags");
  const Game_Actor* hero = Globals::game_party->get_actor_members().front();
  ASSERT_NE(hero, nullptr);
  ASSERT_GT(hero->hp, 0);
  // The skull's bone: a warm near-white, redder than blue, unlike the windows' white print.
  const auto bone = [](Color c) {
    return std::abs(c.R - 236) + std::abs(c.G - 230) + std::abs(c.B - 210) < 36 && c.R > c.B + 12;
  };
  int bones = 0, print = 0;
  // The description's column, right of the member list: the tags row under the status row.
  for (int y = 0; y < 416; ++y)
    for (int x = 300; x < 544; ++x) {
      const Color c = runner->PixelAt(x, y);
      bones += bone(c);
      if (y >= 226 && y < 252 && x >= 400) print += Print(c);
    }
  EXPECT_LT(bones, 8) << "a skull is drawn on a living hero's status page";
  EXPECT_GT(print, 80) << "the tags are not written on their row";
  CloseMenu();
}

// On a hero's turn the turn pointer (here the gold arrow) points at that hero and at no other.
// The heroes stand in a column, each half hidden behind the one in front: an arrow over the head
// used to land on the body of the hero behind. Now it stands beside the hero, on the side facing
// the foes, clear of every other hero's figure and nearer the acting one than any other.
TEST_F(NewcomerScreens, TheTurnPointerIsDrawnOverTheActingHero) {
  StartOnTheMap();
  Globals::game_options->set_CursorIndex(1);
  ASSERT_NO_FATAL_FAILURE(MeetAFieldBattle());
  Scene_Battle& battle = *Battle();
  ASSERT_TRUE(StepUntil([&] { return battle.command_window->active && !battle.wait_count; }, 1800))
      << "no hero's turn";
  // The pointer fades in and glides to its place.
  runner->Step(60);
  Shot("10_turn_pointer");
  const Game_Battler* hero = battle.get_spriteset().get_active();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->get_side(), Game_Unit::kPartySide);
  ASSERT_NE(hero->sprite, nullptr);
  std::vector<Rectangle> others;
  Rectangle acting;
  for (const auto& figure : battle.get_spriteset().get_actor_sprites()) {
    if (!figure->visible || !figure->bitmap) continue;
    if (figure.get() == hero->sprite)
      acting = battle_frames::FigureBox(*figure);
    else
      others.push_back(battle_frames::FigureBox(*figure));
  }
  ASSERT_GT(acting.Width, 0);
  // The case that went wrong: a hero stands behind the acting one, right over his head.
  ASSERT_TRUE(std::any_of(others.begin(), others.end(), [&](const Rectangle& r) {
    return r.Y < acting.Y && r.Bottom() > acting.Y && r.X < acting.Right() && r.Right() > acting.X;
  })) << "no hero stands behind the acting one in this battle";
  // The arrow's own gold (the heroes' gear is a darker gold), on the stage under the turn bar.
  const std::vector<platform::Point> arrow = battle_frames::PixelsOf(*runner, Color(250, 210, 80, 255), kBelowTheBar, 260);
  ASSERT_GT(arrow.size(), 60u) << "no pointer drawn";
  // Its pixels nearest each hero: the acting one's nearer than any other's, and close.
  const auto nearest = [&](const Rectangle& r) { return battle_frames::Nearest(arrow, r); };
  for (const Rectangle& other : others) EXPECT_GT(nearest(other), 0) << "the arrow covers another hero";
  const double to_acting = nearest(acting);
  for (const Rectangle& other : others)
    EXPECT_LT(to_acting, nearest(other)) << "the arrow is nearer another hero than the acting one";
  EXPECT_LT(to_acting, 12) << "the arrow stands far from the acting hero";
  int64_t sum_y = 0;
  for (const platform::Point& p : arrow) sum_y += p.Y;
  const int middle_y = int(sum_y / int64_t(arrow.size()));
  // Beside the hero's body, not above the head or under the feet.
  EXPECT_GT(middle_y, acting.Y + 6);
  EXPECT_LT(middle_y, acting.Bottom() - 6);
}

// Aiming a heal, the party's list turns to a hero's stats page: his class's tags have no picture
// of their own, and the tag icons' stand-in is the knocked-out skull, which hung three times over
// a living hero. The tags are written out instead, and no skull is drawn in the window.
TEST_F(NewcomerScreens, TheTargetStatsPageWritesAHerosTagsAndShowsNoSkull) {
  StartOnTheMap();
  // The game lets the player turn the target list's pages.
  Globals::game_variables->set_Item(Window_BattleTarget::kPageCountVariable, 2);
  ASSERT_NO_FATAL_FAILURE(MeetAFieldBattle());
  Scene_Battle& battle = *Battle();
  ASSERT_TRUE(StepUntil([&] { return battle.command_window->active && !battle.wait_count; }, 1800))
      << "no hero's turn";
  // The mage's turn: Heal is her second command, and it aims at one of the party.
  Nav(Keys::Down);
  Nav(Keys::Enter);
  ASSERT_TRUE(battle.status_window->active) << "the heal does not aim at the party";
  Nav(Keys::Right);
  ASSERT_EQ(battle.status_window->info_page, Window_BattleTarget::kStatsPage);
  runner->Step(10);
  Shot("13_target_stats_tags");
  const Game_Battler* shown = battle.status_window->get_current_battler();
  ASSERT_NE(shown, nullptr);
  ASSERT_GT(shown->hp, 0);
  ASSERT_FALSE(shown->get_tags().empty());
  // The skull's bone: a warm near-white, redder than blue, unlike the windows' white print.
  const auto bone = [](Color c) {
    return std::abs(c.R - 236) + std::abs(c.G - 230) + std::abs(c.B - 210) < 36 && c.R > c.B + 12;
  };
  const Rectangle r = battle.status_window->home_rect;
  int bones = 0, print = 0;
  // The level's row: the tags' place starts right of the level.
  const int row_top = r.Y + battle.status_window->text_offset.Y + 6;
  for (int y = std::max(r.Y, 0); y < std::min(r.Bottom(), 416); ++y)
    for (int x = std::max(r.X, 0); x < std::min(r.Right(), 544); ++x) {
      const Color c = runner->PixelAt(x, y);
      bones += bone(c);
      if (y >= row_top && y < row_top + 24 && x >= r.X + Window_BattleTarget::kFirstTagX) print += Print(c);
    }
  EXPECT_LT(bones, 8) << "a skull is drawn on a living hero's stats page";
  EXPECT_GT(print, 60) << "the tags are not written on the level's row";
}

// Half a minute into the game the journal's first line says "00:31", minutes and seconds, as the
// save screen does, and draws that whole text.
TEST_F(NewcomerScreens, TheJournalsPlayTimeShowsMinutesAndSeconds) {
  StartOnTheMap();
  Game_Party& party = *Globals::game_party;
  ASSERT_TRUE(party.party_stats);
  const int32_t seconds = party.party_stats->total_time();
  ASSERT_LT(seconds, 60) << "the test starts within the game's first minute";
  ASSERT_NO_FATAL_FAILURE(OpenPage(kJournalPage));
  Settle();
  runner->Step(10);
  Shot("11_journal_play_time");
  const ThreeNode& page = Page(kJournalPage);
  const std::string& text = page.get_child(0).text;
  // The page was made as the menu opened, under a minute in: minutes and seconds, "mm:ss".
  ASSERT_GE(text.size(), 5u);
  const std::string time = text.substr(text.size() - 5);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time[0])) && std::isdigit(static_cast<unsigned char>(time[1])) &&
              time[2] == ':' && std::isdigit(static_cast<unsigned char>(time[3])) &&
              std::isdigit(static_cast<unsigned char>(time[4])))
      << text;
  EXPECT_EQ(time.substr(0, 3), "00:") << text;
  // The row's white print is as wide as its text in the windows' font.
  const Rectangle row = RowRect(&page, 0);
  ASSERT_GT(row.Height, 0);
  int left = row.Right(), right = row.X;
  // Inside the window's frame, which the row's box reaches.
  for (int y = row.Y + 2; y < row.Bottom() - 2; ++y)
    for (int x = row.X + 8; x < row.Right() - 8; ++x)
      if (Print(runner->PixelAt(x, y))) left = std::min(left, x), right = std::max(right, x);
  const int width = int(Globals::fonts.front()->MeasureString(text).X);
  EXPECT_NEAR(right - left + 1, width, 6) << "the row does not read \"" << text << "\"";
  CloseMenu();
}

}  // namespace newcomer_screens_test
