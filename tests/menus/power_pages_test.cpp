// The status, powers and battle-powers pages of the main menu on the sample's new game: the reorder
// mode and its limits, the element affinities, casting from the menu (heal, buzzer, cost, dimming),
// and filling skill slots with the cursor landing where the player expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/vocab.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/usable_item.h"
#include "menus/node_menu_battle_powers.h"
#include "menus/node_menu_powers.h"
#include "menus/node_menu_status.h"
#include "menus/node_skill.h"
#include "power_pages_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/party_stats.h"

namespace power_pages_test {

using platform::Keys;
using Status = Node_Menu_Status::Node_Status;
using Castable = Node_Menu_Powers::Node_CastableSkill;
using Target = Castable::Node_MenuSkillTarget;
using Slot = Node_ActorPowers::Node_PowerConfig;

// Plays the main menu with key presses on a new sample game and compares the party, the actors and
// the skill slots with where the cursor ends up. OpenOn pushes the menu, waits until it has slid
// in and puts the cursor on a page; Right then enters the page's rows. Refusals are seen as one
// more buzzer sound, so a test reads Buzzes before the key and again after it. Game data is shared
// between tests, so those that edit a record put it back.
constexpr int32_t kStatusPage = 1, kPowersPage = 2, kBattlePowersPage = 3;
// Record ids start at 1 while the data lists start at 0, so a record is read at its id minus one.
constexpr int32_t kFire = 1, kHeal = 2, kFlee = 10, kPotion = 7;

Game_Party& Party() { return *Globals::game_party; }
Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
// The cast is unchecked and valid for member rows alone; the hint in the last row is not a
// Node_Status.
int32_t ActorAt(const ThreeNode& page, int32_t row) { return static_cast<const Status&>(page.get_child(row)).actor_id; }

// --- Status and tactics ---

TEST_F(PowerPagesTest, ReorderModeMovesTheMemberAndItsRowTogether) {
  Scene_NewMenu& menu = OpenOn(kStatusPage);
  ThreeNode& page = menu.root->get_child(kStatusPage);
  ASSERT_EQ(page.child_count(), 3 + 1) << "one row per member and the hint under them";
  // Right moves from the page to its first member, and Enter picks that member up.
  Press(Keys::Right);
  Press(Keys::Enter);
  ASSERT_TRUE(Scene_NewInterface::reorder_mode);

  // Buzzes waits out the cool-down before it counts, so the number taken here is a clean base for
  // the next key.
  int32_t buzzes = Buzzes();
  Press(Keys::Up);
  EXPECT_EQ(Buzzes(), buzzes + 1) << "the first row cannot go up";
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{1, 2, 3}));

  // Actor 1 changes places with the member below: {1, 2, 3} becomes {2, 1, 3}.
  Press(Keys::Down);
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(ActorAt(page, 1), 1) << "the rows follow without a rebuild";
  EXPECT_EQ(menu.current, &page.get_child(1)) << "the cursor stays on the moved member";
  // The rows also trade positions on screen, so the first still starts at 0 and the second one row
  // height below.
  EXPECT_EQ(page.get_child(0).y, 0);
  EXPECT_EQ(page.get_child(1).y, Status::kHeight);

  Press(Keys::Escape);
  EXPECT_EQ(menu.current->parent, &page) << "back does not leave the column while reordering";
  EXPECT_FALSE(menu.transitioning());
  // This takes actor 1 to the last place, {2, 3, 1}, so the next Down has nowhere to go.
  Press(Keys::Down);
  buzzes = Buzzes();
  Press(Keys::Down);
  EXPECT_EQ(Buzzes(), buzzes + 1) << "the last row cannot go down";
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{2, 3, 1}));

  Press(Keys::Enter);
  EXPECT_FALSE(Scene_NewInterface::reorder_mode);
  // Reordering hangs its own handlers on the member's row. One left behind would keep moving the
  // member when the player only wants to move the cursor.
  EXPECT_FALSE(menu.current->on_up_handler);
  Press(Keys::Up);
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{2, 3, 1})) << "up only moves the cursor again";
}

// The reorder mode used to outlive the moving member's column and its scene, and back then did
// nothing in the menu, the shop and the class scene.
TEST_F(PowerPagesTest, ReorderModeEndsWhenTheMemberIsLeftOrTheSceneEnds) {
  enum class Leave { LeftKey, TapOnAnotherRow, SceneEnds };
  for (const Leave leave : {Leave::LeftKey, Leave::TapOnAnotherRow, Leave::SceneEnds}) {
    SCOPED_TRACE(int(leave));
    Scene_NewMenu& menu = OpenOn(kStatusPage);
    ThreeNode& page = menu.root->get_child(kStatusPage);
    Press(Keys::Right);
    Press(Keys::Enter);
    ASSERT_TRUE(Scene_NewInterface::reorder_mode);
    // The row is kept because the cursor leaves it in two of the cases. When the scene ends the
    // row is destroyed with it, so that case skips the checks after the switch.
    ThreeNode& moving = *menu.current;
    switch (leave) {
      case Leave::LeftKey:
        Press(Keys::Left);
        EXPECT_EQ(menu.current, &page);
        break;
      case Leave::TapOnAnotherRow:
        // What a tap on the second member does to the cursor.
        menu.current = &page.get_child(1);
        page.set_sub_menu_index(1);
        // The cursor was moved without a key, so the menu needs an update to notice that the
        // member was left.
        Frame();
        break;
      case Leave::SceneEnds:
        Globals::clear_stack();
        // Clearing the stack only retires the scene; dropping the retired ones destroys it, and
        // the mode has to be off by then.
        Globals::drop_retired_scenes();
        EXPECT_FALSE(Scene_NewInterface::reorder_mode);
        continue;
    }
    EXPECT_FALSE(Scene_NewInterface::reorder_mode);
    EXPECT_FALSE(moving.on_up_handler) << "the member's arrows go";
    Press(Keys::Escape);
    EXPECT_TRUE(menu.transitioning()) << "back leaves the menu again";
    Globals::clear_stack();
    Globals::drop_retired_scenes();
  }
}

TEST_F(PowerPagesTest, MembersPastTheHeroesKeepTheirPlace) {
  // Actor records 4 to 7 for the test, copies of the first.
  auto& records = Globals::data_actors;
  // The actor list is shared by later tests, so the added records are removed even if an assertion
  // returns early. The menu is cleared first, so no scene is left using records that are about to
  // go.
  struct Restore {
    std::vector<std::unique_ptr<RPG::Actor>>& list;
    size_t size;
    ~Restore() {
      Globals::clear_stack();
      list.resize(size);
    }
  } restore{records, records.size()};
  const size_t before = records.size();
  // Ids continue from the list's length, so each copy sits at its id minus one, where lookups
  // expect it.
  for (int32_t id = int32_t(before) + 1; id <= 7; ++id) {
    auto copy = std::make_unique<RPG::Actor>(*records.front());
    copy->id = id;
    records.push_back(std::move(copy));
  }
  // The game is started again so that it runs with the longer actor list.
  NewGame(true);
  Party().actors = {1, 3, 7};
  Scene_NewMenu& menu = OpenOn(kStatusPage);
  ThreeNode& page = menu.root->get_child(kStatusPage);
  Press(Keys::Right);
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(Scene_NewInterface::reorder_mode);
  int32_t buzzes = Buzzes();
  // Actor 3 is being moved and actor 7 is below it. The buzz shows that a fixed member cannot be
  // pushed out of its place by a neighbour.
  Press(Keys::Down);
  EXPECT_EQ(Buzzes(), buzzes + 1) << "a member with id 7 below";
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{1, 3, 7}));
  // Upwards the neighbour is actor 1, so the move works: {1, 3, 7} becomes {3, 1, 7}.
  Press(Keys::Up);
  EXPECT_EQ(Party().actors, (std::vector<int32_t>{3, 1, 7}));
  EXPECT_EQ(ActorAt(page, 0), 3);
  Press(Keys::Enter);
  // The cursor followed actor 3 to the top row, so two steps down reach actor 7.
  Press(Keys::Down);
  Press(Keys::Down);
  buzzes = Buzzes();
  Press(Keys::Enter);
  EXPECT_EQ(Buzzes(), buzzes + 1) << "actor 7 cannot be picked up";
  EXPECT_FALSE(Scene_NewInterface::reorder_mode);
}

TEST_F(PowerPagesTest, OnlyElementRanksOneAndTwoAreListedAsAffinities) {
  RPG::Class& record = *Globals::data_classes[size_t(Actor(1).get_class_id() - 1)];
  // The class record is shared data. The table is copied before it is replaced and goes back when
  // the test leaves, also after a failure.
  struct Restore {
    RPG::Class& record;
    RPG::Table kept;
    ~Restore() { record.element_ranks = kept; }
  } restore{record, record.element_ranks};
  record.element_ranks = RPG::Table(4);
  // Elements 0 to 3 get the ranks 0, 1, 3 and 2. Ranks 0 and 3 are left out, so the expected pairs
  // of element and rank are {1, 1} and {3, 2}.
  for (int32_t e = 0; e < 4; ++e) record.element_ranks.set(e, 0, 0, std::array<int32_t, 4>{0, 1, 3, 2}[size_t(e)]);
  using Description = Status::Node_Status_Description;
  EXPECT_EQ(Description::affinities(Actor(1)), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 2}}));
}

// --- Castable powers ---

class CastablePowers : public PowerPagesTest {
 protected:
  // The page can hold rows of other kinds, so the heal is found by its type and skill id. If it is
  // missing the helper throws, since it has no row to return.
  Castable& HealNode(Scene_NewMenu& menu) {
    ThreeNode& page = menu.root->get_child(kPowersPage);
    for (auto& child : page.children)
      if (auto* node = dynamic_cast<Castable*>(child.get()); node && node->skill->id == kHeal) return *node;
    throw std::logic_error("no heal on the powers page");
  }
};

TEST_F(CastablePowers, AHealCastOnAWoundedMemberHealsAndIsPaid) {
  Game_Actor& aren = Actor(1);
  Game_Actor& mira = Actor(2);
  // A wounded member is needed, because a heal that changes nothing is refused.
  aren.set_hp(1);
  Scene_NewMenu& menu = OpenOn(kPowersPage);
  Castable& heal = HealNode(menu);
  ASSERT_EQ(heal.owner, &mira) << "the member whose class learned it";
  ASSERT_EQ(heal.child_count(), 1 + 3) << "resources, then one row per member";
  const int32_t mp = mira.mp, casts = Party().party_stats->get_skills_used_map();

  // Onto the heal, into its targets, on the first member.
  Press(Keys::Right);
  ASSERT_EQ(menu.current, &heal) << "the only castable skill of a new game";
  Press(Keys::Right);
  // Row 0 shows the resources and is passed over, so entering the skill lands on the first target.
  ASSERT_EQ(menu.current, &heal.get_child(1));
  Press(Keys::Enter);
  EXPECT_GT(aren.hp, 1);
  EXPECT_LT(mira.mp, mp);
  EXPECT_EQ(Party().party_stats->get_skills_used_map(), casts + 1);
  EXPECT_EQ(sound_->system_sound_plays("use_skill"), 1);
}

TEST_F(CastablePowers, ACastThatHelpsNobodyBuzzesAndCostsNothing) {
  Game_Actor& mira = Actor(2);
  Scene_NewMenu& menu = OpenOn(kPowersPage);
  Castable& heal = HealNode(menu);
  const int32_t mp = mira.mp, casts = Party().party_stats->get_skills_used_map();
  const int32_t buzzes = Buzzes();
  // Nobody is wounded here. The action is called directly on the first member's row, which leaves
  // the cursor out of the test.
  static_cast<Target&>(heal.get_child(1)).on_action(heal.get_child(1), 1);
  EXPECT_EQ(Buzzes(), buzzes + 1);
  EXPECT_EQ(mira.mp, mp);
  EXPECT_EQ(Party().party_stats->get_skills_used_map(), casts);
}

TEST_F(CastablePowers, TheLastAffordableCastDimsTheSkillAndTheCursorLeavesItsTargets) {
  Game_Actor& mira = Actor(2);
  Actor(3).set_hp(1);
  Scene_NewMenu& menu = OpenOn(kPowersPage);
  Castable& heal = HealNode(menu);
  // The caster has the exact price of one cast, so the skill is affordable now and not after it.
  // The row is refreshed by hand because the points were changed outside the menu.
  mira.set_mp(mira.calc_mp_cost(*heal.skill));
  heal.refresh();
  ASSERT_TRUE(heal.enabled);
  menu.current = &heal;
  menu.cursor_right();
  // Row 0 is the resources, so index 3 is the third member, the wounded one.
  menu.set_index(3);
  ASSERT_EQ(menu.current, &heal.get_child(3));
  Press(Keys::Enter);
  EXPECT_GT(Actor(3).hp, 1);
  EXPECT_FALSE(heal.enabled);
  EXPECT_EQ(menu.current, &heal) << "back on the skill row";
}

TEST_F(CastablePowers, TargetRowsAndResourceRowsShrinkForLargerSets) {
  // The skill is copied so that the wider scope does not change the shared record. The copy is
  // declared before the node that points to it, so it outlives the node.
  RPG::Skill everyone = *Globals::data_skills[kHeal - 1];
  everyone.scope = 8;  // all allies
  Castable whole(&everyone);
  // A skill for all allies has one target row for the whole party, beside the resources row.
  ASSERT_EQ(whole.child_count(), 2);
  const auto& row = static_cast<Target&>(whole.get_child(1));
  EXPECT_EQ(row.targets, Party().actors);
  EXPECT_EQ(const_cast<Target&>(row).get_height(), 3 * Target::kWidePitch);
  // The sample has three heroes, so ids are repeated to reach five; the row pitch depends on the
  // number of members.
  Party().actors = {1, 2, 3, 1, 2};
  EXPECT_EQ(Target::pitch(), Target::kNarrowPitch);

  ThreeNode& resources = whole.get_child(0);
  // draw returns the height it used, which gives the row count and pitch without looking at
  // pixels.
  EXPECT_EQ(resources.draw(resources, std::nullopt), 6 * Castable::kNarrowPitch) << "six resources in use";
  // A resource with a maximum of 0 takes no row. Three of the six go, and the remaining three fit
  // at the wide pitch.
  for (int32_t kind : {3, 4, 5}) Party().max_counts[kind] = 0;
  EXPECT_EQ(resources.draw(resources, std::nullopt), 3 * Castable::kWidePitch);
}

// --- Battle powers ---

class BattlePowers : public PowerPagesTest {
 protected:
  void SetUp() override {
    // The base set-up starts the new game, so it has to run before the class's slots can be
    // changed.
    PowerPagesTest::SetUp();
    // Aren's second active slot opens and Flee is learned, so one slot is free for it.
    Game_Class& fencer = *Actor(1).get_game_class();
    fencer.change_active_slots()[1].is_open = true;
    fencer.learned_skills.push_back(kFlee);
  }
  static Node_ActorPowers& Member(Scene_NewMenu& menu, int32_t i) {
    return static_cast<Node_ActorPowers&>(menu.root->get_child(kBattlePowersPage).get_child(i));
  }
};

TEST_F(BattlePowers, EachMemberShowsItsRulesThenBarsAndSlotsByKind) {
  Actor(1).get_game_class()->change_passive_slots()[0].is_open = true;  // no passive skill learned yet
  Scene_NewMenu& menu = OpenOn(kBattlePowersPage);
  Node_ActorPowers& aren = Member(menu, 0);
  const Game_Class& fencer = *Actor(1).get_game_class();
  const int32_t slots =
      int32_t(fencer.active_slots().size() + fencer.passive_slots().size() + fencer.item_slots().size());
  // One row of rules and three bars, for active, passive and item slots, stand beside the slot
  // rows. Each bar comes just before its own slots.
  ASSERT_EQ(aren.child_count(), 1 + 3 + slots);
  const auto& bar = static_cast<const Node_ActorPowers::Node_SlotBar&>(aren.get_child(1));
  EXPECT_EQ(bar.total, 2);
  EXPECT_EQ(bar.used, 1);
  EXPECT_EQ(bar.numbers(), "1/2") << "the bar counts the slots in use out of the open ones";
  // A locked slot: not selectable, no list.
  const auto& locked = static_cast<const Slot&>(aren.get_child(4));
  ASSERT_FALSE(locked.slot->is_open);
  EXPECT_FALSE(locked.selectable);
  EXPECT_FALSE(locked.has_children());
  // An open slot that nothing fits: the header alone.
  const ThreeNode& passive = aren.get_child(2 + int32_t(fencer.active_slots().size()) + 1);
  ASSERT_EQ(passive.child_count(), 1);
  EXPECT_EQ(passive.get_child(0).text, Vocab::power_none_header);
  EXPECT_FALSE(passive.get_child(0).selectable);
  // The held skill leads its slot's list.
  Slot& first = static_cast<Slot&>(aren.get_child(2));
  // The slot is filled through the class, not the menu, so the candidates have to be worked out
  // from the slot's present skill. Flee moves ahead of Fire, though it was learned later.
  Actor(1).get_game_class()->set_slot_skill(*first.slot, kFlee);
  EXPECT_EQ(first.candidates(), (std::vector<int32_t>{kFlee, kFire}));
}

TEST_F(BattlePowers, BuildingTheMenuLeavesEveryPagesSelectionAlone) {
  Party().gain_item(Globals::data_items[kPotion - 1].get(), 1);  // the inventory lists a category
  Scene_NewMenu& menu = OpenOn(kBattlePowersPage);
  EXPECT_EQ(menu.root->get_child(0).get_sub_menu_index(), 1) << "the inventory's first category";
  EXPECT_EQ(Member(menu, 0).get_sub_menu_index(), Node_ActorPowers::kFirstSlotRow);
}

TEST_F(BattlePowers, EquippingAndUnequippingPutTheCursorWhereThePlayerLooks) {
  Scene_NewMenu& menu = OpenOn(kBattlePowersPage);
  Node_ActorPowers& aren = Member(menu, 0);
  // The first Right goes from the page to the member, the second into that member's slot rows.
  Press(Keys::Right);
  Press(Keys::Right);
  ASSERT_EQ(menu.current, &aren.get_child(2)) << "the first slot row is selected first";
  Press(Keys::Down);
  Slot* second = static_cast<Slot*>(menu.current);
  // A skill id of -1 means the slot is empty.
  ASSERT_EQ(second->slot->skill_id, -1);
  Press(Keys::Right);
  auto* choice = dynamic_cast<Node_Skill*>(menu.current);
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->skill->id, kFire);
  // A skill in use elsewhere stays in the list but dimmed, so one skill cannot fill two slots.
  EXPECT_FALSE(choice->enabled) << "held by the first slot";

  int32_t buzzes = Buzzes();
  Press(Keys::Enter);
  EXPECT_EQ(Buzzes(), buzzes + 1);
  EXPECT_EQ(second->slot->skill_id, -1);

  // Flee is the next entry and is free, so Enter puts it in the slot and closes the list.
  Press(Keys::Down);
  Press(Keys::Enter);
  Frame();
  EXPECT_EQ(Actor(1).get_game_class()->active_slots()[1].skill_id, kFlee);
  ASSERT_EQ(menu.current, &aren.get_child(3)) << "back on the slot row";

  // On a filled slot one Enter both empties it and opens its list, so the player can put the skill
  // back or choose another.
  Press(Keys::Enter);
  Frame();
  EXPECT_EQ(Actor(1).get_game_class()->active_slots()[1].skill_id, -1);
  choice = dynamic_cast<Node_Skill*>(menu.current);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->skill->id, kFlee) << "on the removed skill in the slot's list";
  EXPECT_EQ(menu.current->parent, &aren.get_child(3));
}

// Activating an empty slot that no power fits used to put the cursor on the list's header, which
// cannot be selected: no cursor, and up and down did nothing.
TEST_F(BattlePowers, AnEmptySlotThatNothingFitsKeepsTheCursorAndBuzzes) {
  Game_Class& fencer = *Actor(1).get_game_class();
  fencer.change_passive_slots()[0].is_open = true;  // no passive skill learned yet
  Scene_NewMenu& menu = OpenOn(kBattlePowersPage);
  Node_ActorPowers& aren = Member(menu, 0);
  Press(Keys::Right);
  Press(Keys::Right);
  ThreeNode& passive = aren.get_child(2 + int32_t(fencer.active_slots().size()) + 1);
  // The loop is limited to eight steps, so a cursor that cannot reach the slot fails the check
  // below instead of hanging the test.
  for (int i = 0; i < 8 && menu.current != &passive; ++i) Press(Keys::Down);  // past the passive bar
  ASSERT_EQ(menu.current, &passive);
  const int32_t buzzes = Buzzes();
  Press(Keys::Enter);
  EXPECT_EQ(menu.current, &passive) << "the cursor stays on the slot";
  EXPECT_EQ(Buzzes(), buzzes + 1);
  Press(Keys::Up);
  EXPECT_NE(menu.current, &passive) << "and moves on as usual";
  // Up has to reach another row of the same member, not drop out to the page.
  EXPECT_EQ(menu.current->parent, &aren);
}

}  // namespace power_pages_test
