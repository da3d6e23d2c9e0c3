// The auto-battle rule editor on the battle-powers page: adding, changing and deleting rules of a
// class, the condition chooser's positions and what each choice stores, and where the cursor is
// after every rebuild.
#include <gtest/gtest.h>

#include <memory>

#include "app/vocab.h"
#include "data/enemy_action.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "menus/node_auto_action.h"
#include "menus/node_menu_battle_powers.h"
#include "power_pages_fixture.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"

namespace auto_action_editor_test {

using Condition = Node_AutoAction::Node_ActionCondition;

// Edits the auto-battle rules of the first actor's class through the menu's node tree and checks
// both the stored RPG::Enemy_Action records and the nodes built from them. A test fills the
// records, opens the page, confirms a node with Choose and then reads the record and the menu's
// cursor. Because the list is rebuilt after a choice, nodes have to be fetched again through Rule
// and Cond rather than kept. The records live in the global class object, so a test can also
// change them behind the page's back.
constexpr int32_t kBattlePowersPage = 3;
// Skill ids start at 1 while data_skills is indexed from 0: skill 11 is data_skills[10].
constexpr int32_t kFire = 1, kHeal = 2, kVolley = 11;
// Rows of a rule and of a condition.
constexpr int32_t kActionRow = 0, kUserCondition = 5, kTargetCondition = 8, kRatingRow = 10, kDeleteRow = 11;
// These rows are counted inside a condition, not inside the rule: the target chooser of a rule is
// its child 8, then that node's child 3.
constexpr int32_t kChooserRow = 3, kParam1Row = 4, kParam2Row = 5;

class RuleEditor : public PowerPagesTest {
 protected:
  // The base set-up comes first because Fencer() needs the actors in Globals. Clearing the rules
  // makes the first AddRule produce rule 0.
  void SetUp() override {
    PowerPagesTest::SetUp();
    Fencer().auto_actions.clear();
  }
  static Game_Class& Fencer() { return *Globals::game_actors->get_Item(1)->get_game_class(); }
  // The index is bounds-checked by at(). The result refers into the class's own list, so adding or
  // deleting a rule can invalidate it.
  static RPG::Enemy_Action& RuleRecord(size_t i) { return Fencer().auto_actions.at(i); }
  // Has to run before Rule or Cond, since list_ is null until then. The cast is unchecked and
  // relies on the list being the first child of the page's first child.
  Scene_NewMenu& Open() {
    Scene_NewMenu& menu = OpenOn(kBattlePowersPage);
    list_ = static_cast<Node_AutoActionList*>(&menu.root->get_child(kBattlePowersPage).get_child(0).get_child(0));
    return menu;
  }
  // Child 0 is the title, so rule i is child 1 + i. The add entry follows the rules: with one rule
  // it is child 2.
  Node_AutoAction& Rule(int32_t i) const { return static_cast<Node_AutoAction&>(list_->get_child(1 + i)); }
  Condition& Cond(int32_t rule, bool target) const {
    return static_cast<Condition&>(Rule(rule).get_child(target ? kTargetCondition : kUserCondition));
  }
  // Confirms a choice row, then lets the scene rebuild the list.
  static void Choose(ThreeNode& choice) {
    // The rebuild can destroy the node passed in, so callers must not use that reference after
    // this returns.
    choice.execute();
    Frame();
  }
  // A rule of the fencer's list using `skill` (1-based id; 0 the attack).
  static void AddRule(int32_t skill) {
    RPG::Enemy_Action rule;
    // An attack rule keeps skill_id 1 instead of 0, the same pair of values the editor stores when
    // a rule is switched back to the attack.
    rule.kind = skill > 0 ? 1 : 0;
    rule.skill_id = skill > 0 ? skill : 1;
    Fencer().auto_actions.push_back(rule);
  }

  Node_AutoActionList* list_ = nullptr;
};

TEST_F(RuleEditor, AddingARuleToAnEmptyListSelectsTheNewAttackRule) {
  Scene_NewMenu& menu = Open();
  ASSERT_EQ(list_->child_count(), 2) << "the title and the add entry";
  EXPECT_FALSE(list_->get_child(0).selectable);
  // With no rules the add entry is child 1. After the rebuild that place belongs to the new rule
  // and the add entry has moved to child 2.
  Choose(list_->get_child(1));
  ASSERT_EQ(Fencer().auto_actions.size(), 1u);
  const RPG::Enemy_Action& rule = RuleRecord(0);
  EXPECT_EQ(rule.kind, 0);
  EXPECT_EQ(rule.condition_type, 0);
  EXPECT_EQ(rule.target_condition, 0);
  EXPECT_EQ(rule.int_e, 5);
  ASSERT_EQ(list_->child_count(), 3);
  EXPECT_EQ(menu.current, &Rule(0));
  // An attack rule points at the actor's own attack skill object, not at an entry of the skill
  // list.
  EXPECT_EQ(Rule(0).item, Globals::game_actors->get_Item(1)->attack_skill.get());
}

TEST_F(RuleEditor, ActionChoicesAreTheAttackAndTheSlottedSkills) {
  AddRule(kHeal);  // not in any slot of the fencer
  // An id of -1 empties the slot. The rule for the heal skill stays in the list, dimmed but still
  // reachable by the cursor.
  Fencer().change_active_slots()[0].skill_id = -1;
  Open();
  EXPECT_FALSE(Rule(0).enabled) << "a rule whose skill left the slots is dimmed";
  EXPECT_TRUE(Rule(0).selectable);
  EXPECT_EQ(Rule(0).get_child(kActionRow).child_count(), 1) << "no slotted skill: the attack only";
}

TEST_F(RuleEditor, ChangingTheActionResetsOrCopiesTheSkillsTemplate) {
  Fencer().change_active_slots()[0].skill_id = kFire;
  Fencer().change_item_slots()[0].skill_id = kHeal;
  AddRule(0);
  Scene_NewMenu& menu = Open();
  ThreeNode& actions = Rule(0).get_child(kActionRow);
  ASSERT_EQ(actions.child_count(), 3);  // attack, fire, heal (by priority, then id)
  // Child 2 is the heal skill. The reference `actions` is stale after this call, which is why the
  // row is looked up again below.
  Choose(actions.get_child(2));
  const RPG::Enemy_Action& model = *Globals::data_skills[kHeal - 1]->auto_action;
  EXPECT_EQ(RuleRecord(0).kind, 1);
  EXPECT_EQ(RuleRecord(0).skill_id, kHeal);
  EXPECT_EQ(RuleRecord(0).condition_type, model.condition_type);
  EXPECT_EQ(RuleRecord(0).condition_param2, model.condition_param2);
  EXPECT_EQ(menu.current, &Rule(0).get_child(kActionRow)) << "back on the action row";

  // Values unlike the defaults make the reset visible: choosing the attack must bring int_e from 9
  // back to 5 and int_c from 30 to 0.
  RuleRecord(0).int_e = 9;
  RuleRecord(0).int_c = 30;
  Choose(Rule(0).get_child(kActionRow).get_child(0));
  EXPECT_EQ(RuleRecord(0).kind, 0);
  EXPECT_EQ(RuleRecord(0).skill_id, 1);
  EXPECT_EQ(RuleRecord(0).condition_type, 0);
  EXPECT_EQ(RuleRecord(0).condition_param2, 0);
  EXPECT_EQ(RuleRecord(0).int_c, 0);
  EXPECT_EQ(RuleRecord(0).int_e, 5);
}

TEST_F(RuleEditor, TheTargetChooserGrowsForTheAttackAndSingleTargetSkills) {
  Fencer().change_active_slots()[0].skill_id = kVolley;  // every enemy, paid with embers
  AddRule(0);
  AddRule(kVolley);
  AddRule(kFire);
  Open();
  struct Case {
    int32_t rule;
    bool target;
    int32_t positions;
  };
  // The attack and the single-target skill offer positions 0 to 11 for the target, while the skill
  // that hits every enemy ends at 6. The positions for the actor (7) and the highest mana (11)
  // therefore exist only in the longer chooser.
  for (const Case& c : {Case{0, true, 12}, Case{1, true, 7}, Case{2, true, 12}, Case{1, false, 8}}) {
    SCOPED_TRACE(::testing::Message() << c.rule << (c.target ? " target" : " user"));
    EXPECT_EQ(Cond(c.rule, c.target).get_child(kChooserRow).child_count(), c.positions);
  }
  // Position 3: the skill's resource, or a placeholder the cursor skips.
  ThreeNode& with = Cond(1, false).get_child(kChooserRow).get_child(3);
  EXPECT_TRUE(with.selectable);
  EXPECT_EQ(*with.value_as<int32_t>(), Globals::data_skills[kVolley - 1]->resource_item_id);
  ThreeNode& without = Cond(2, false).get_child(kChooserRow).get_child(3);
  // The placeholder holds position 3 open, so the positions after it keep their numbers when a
  // skill has no resource.
  EXPECT_FALSE(without.selectable);
  EXPECT_FALSE(without.enabled);
}

TEST_F(RuleEditor, ChooserPositionsStoreTheirKindAndResetTheParameters) {
  AddRule(0);
  Scene_NewMenu& menu = Open();
  // The cases below share this one rule and build on each other: the first two expect the 30 and
  // 70 set here, and the third overwrites them with 1 and 1. Reordering the cases changes what
  // they must expect.
  RuleRecord(0).condition_param1 = 30;
  RuleRecord(0).condition_param2 = 70;
  struct Case {
    bool target;
    int32_t position;
    int32_t kind;
    int32_t p1, p2;  // the parameters after the choice
  };
  const Case cases[] = {
      {false, 0, 2, 30, 70},  // hit points
      {false, 1, 3, 30, 70},  // mana keeps the range
      {false, 7, 1, 1, 1},    // the user's turns
      {false, 2, 4, 1, 1},    // a state
      {false, 6, 0, 1, 1},    // always
      {true, 7, 10, 0, 100},  // the actor
      {true, 2, 4, 1, 1},     // a state
      {true, 11, 14, 1, 1},   // highest mana
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.target ? "target " : "user ") << c.position);
    ThreeNode& chooser = Cond(0, c.target).get_child(kChooserRow);
    Choose(chooser.get_child(c.position));
    const RPG::Enemy_Action& rule = RuleRecord(0);
    // The user's condition and the target's use separate fields of the record: condition_type with
    // its two parameters, and target_condition with int_c and int_d.
    EXPECT_EQ(c.target ? rule.target_condition : rule.condition_type, c.kind);
    EXPECT_EQ(c.target ? rule.int_c : rule.condition_param1, c.p1);
    EXPECT_EQ(c.target ? rule.int_d : rule.condition_param2, c.p2);
    EXPECT_EQ(menu.current, &Cond(0, c.target).get_child(kChooserRow)) << "back on the chooser";
  }
}

TEST_F(RuleEditor, ParameterChoicesStoreValuesStateIdsAndActorPlaces) {
  AddRule(0);
  RuleRecord(0).condition_type = 2;
  RuleRecord(0).target_condition = 4;
  RuleRecord(0).int_c = RuleRecord(0).int_d = 1;
  Scene_NewMenu& menu = Open();
  // Choices of this parameter go in steps of ten from 0, so child 4 stores 40, and the row's text
  // shows that number after its caption.
  Choose(Cond(0, false).get_child(kParam2Row).get_child(4));
  EXPECT_EQ(RuleRecord(0).condition_param2, 40);
  EXPECT_EQ(menu.current, &Cond(0, false).get_child(kParam2Row));
  EXPECT_EQ(Cond(0, false).get_child(kParam2Row).text, Vocab::rule_param_captions.at(1) + "40");

  // The state list skips records without a name and stores the id, not the place.
  ThreeNode& states = Cond(0, true).get_child(kParam1Row);
  int32_t named = 0;
  // The list may hold null entries, so the pointer is tested before the name.
  for (const auto& state : Globals::data_states) named += state && !state->name.empty();
  ASSERT_EQ(states.child_count(), named);
  // The node stores a pointer to the state. It is copied out before Choose, as the node itself may
  // not survive the rebuild.
  const auto* last = *states.get_child(named - 1).value_as<const RPG::State*>();
  Choose(states.get_child(named - 1));
  EXPECT_EQ(RuleRecord(0).int_c, last->id);

  RuleRecord(0).target_condition = 10;
  // The condition kind was changed directly in the record, so the rows must be rebuilt by hand
  // before the first parameter offers actors instead of states.
  list_->populate(menu);
  Choose(Cond(0, true).get_child(kParam1Row).get_child(2));
  EXPECT_EQ(RuleRecord(0).int_c, 2) << "the actor's place among the four";
}

TEST_F(RuleEditor, RatingAndDeletionRebuildAndReselect) {
  AddRule(0);
  Scene_NewMenu& menu = Open();
  // The child's index equals the rating it stores.
  Choose(Rule(0).get_child(kRatingRow).get_child(8));
  EXPECT_EQ(RuleRecord(0).int_e, 8);
  EXPECT_EQ(Rule(0).get_child(kRatingRow).text, Vocab::rule_rating + "8");
  EXPECT_EQ(menu.current, &Rule(0).get_child(kRatingRow));

  // Puts the cursor on a row that the deletion removes, so the rebuild has to find it a new place.
  menu.current = &Rule(0).get_child(kDeleteRow);
  Choose(Rule(0).get_child(kDeleteRow));
  EXPECT_TRUE(Fencer().auto_actions.empty());
  ASSERT_EQ(list_->child_count(), 2);
  EXPECT_EQ(menu.current, &list_->get_child(1)) << "on the add entry";
}

}  // namespace auto_action_editor_test
