// The rule texts: condition kinds of the rule editor's choices, the short titles and the full
// texts of both sides of an action entry for every condition kind, resource names and scopes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ui_fixture.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/actor.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "menus/traduci.h"

namespace traduci_test {

// Skills and actors are counted differently in these tests: skill ids start at 1 in the order of
// the AddSkill calls, while the actor parameter of a condition starts at 0, so 1 means Bea. Adding
// a skill before the others shifts the ids used in every case table.
class TraduciTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Skill 1 strikes one foe, skill 2 heals one ally; skill 3 uses resource 4.
    AddSkill(1, 0);
    AddSkill(7, 0);
    AddSkill(1, 4);
    for (const char* name : {"Aldo", "Bea", "Cato"}) {
      auto actor = std::make_unique<RPG::Actor>();
      actor->name = name;
      Globals::data_actors.push_back(std::move(actor));
    }
  }
  static void AddSkill(int32_t scope, int32_t resource) {
    auto skill = std::make_unique<RPG::Skill>();
    skill->scope = scope;
    skill->resource_item_id = resource;
    Globals::data_skills.push_back(std::move(skill));
  }
  // An entry with one condition on the chosen side.
  static RPG::Enemy_Action Entry(int32_t kind, int32_t p1, int32_t p2, bool target, int32_t skill_id = 0) {
    // The side that was not chosen keeps its default values. A text read from the wrong side
    // therefore shows up as a wrong result. The skill id also sets the kind of the entry: 1 with a
    // skill, 0 for the plain attack.
    RPG::Enemy_Action a;
    a.kind = skill_id > 0 ? 1 : 0;
    a.skill_id = skill_id;
    // Each side has its own three fields. The target's parameters are int_c and int_d, the user's
    // are condition_param1 and condition_param2.
    if (target) {
      a.target_condition = kind;
      a.int_c = p1;
      a.int_d = p2;
    } else {
      a.condition_type = kind;
      a.condition_param1 = p1;
      a.condition_param2 = p2;
    }
    return a;
  }
};

TEST_F(TraduciTest, RuleEditorChoicesGiveConditionKinds) {
  // The position in the array is the choice in the editor, the value is the condition kind. Kinds
  // 5, 6 and 10 are not among them. Only choice 7 depends on the side: it gives kind 1 for the
  // user and kind 10 for the target.
  const int32_t user[] = {2, 3, 4, 7, 8, 9, 0, 1, 11, 12, 13, 14};
  for (int32_t choice = 0; choice < 12; ++choice) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(Traduci::Condition(choice, false), user[choice]);
    EXPECT_EQ(Traduci::Condition(choice, true), choice == 7 ? 10 : user[choice]);
  }
  // A choice outside 0 to 11 gives kind 0, the same result as the valid choice 6, so a caller
  // can't tell the two apart.
  for (int32_t choice : {-1, 12, 99}) EXPECT_EQ(Traduci::Condition(choice, true), 0);
}

TEST_F(TraduciTest, TitlesOfEveryKindOnBothSides) {
  const std::string& none = Vocab::condition_text_1;
  const auto& titles = Vocab::formula_shared_list;
  struct Case {
    int32_t kind;
    int32_t skill_id;
    std::string user, target;
  };
  // Each row is checked on both sides, so it also proves that one-sided kinds stay empty on the
  // other: kind 1 has a title only for the user, kinds 10 to 14 only for the target. Kinds 8 and 9
  // need the skill as well, since their title changes with whom it is aimed at. Kinds 5, 6 and 15
  // stand for values without a title.
  const Case cases[] = {
      {0, 0, none, none},
      {1, 0, titles[7], none},
      {2, 0, Vocab::formula_text_1, Vocab::formula_text_1},
      {3, 0, Vocab::formula_text_2, Vocab::formula_text_2},
      {4, 0, Vocab::formula_text_3, Vocab::formula_text_3},
      {5, 0, none, none},
      {6, 0, none, none},
      {7, 0, Vocab::formula_text_4, Vocab::formula_text_4},
      {8, 1, Vocab::formula_text_5, Vocab::formula_text_5},  // aimed at foes
      {8, 2, Vocab::formula_text_6, Vocab::formula_text_6},  // aimed at allies
      {8, 0, Vocab::formula_text_7, Vocab::formula_text_7},  // the plain attack
      {9, 1, Vocab::formula_text_8, Vocab::formula_text_8},
      {9, 2, Vocab::formula_text_9, Vocab::formula_text_9},
      {9, 0, Vocab::formula_text_10, Vocab::formula_text_10},
      {10, 0, none, titles[6]},
      {11, 0, none, titles[8]},
      {12, 0, none, titles[9]},
      {13, 0, none, titles[10]},
      {14, 0, none, titles[11]},
      {15, 0, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " skill " << c.skill_id);
    EXPECT_EQ(Traduci::Formula(Entry(c.kind, 0, 0, false, c.skill_id), false), c.user);
    EXPECT_EQ(Traduci::Formula(Entry(c.kind, 0, 0, true, c.skill_id), true), c.target);
  }
  // Only the asked side counts.
  RPG::Enemy_Action both = Entry(2, 0, 0, false);
  // The entry now has kind 2 for the user and kind 3 for the target, so mixing up the fields would
  // give the other title.
  both.target_condition = 3;
  EXPECT_EQ(Traduci::Formula(both, false), Vocab::formula_text_1);
  EXPECT_EQ(Traduci::Formula(both, true), Vocab::formula_text_2);
}

TEST_F(TraduciTest, FullTextsJoinTheirPiecesAndNumbers) {
  const std::string& none = Vocab::condition_text_1;
  const auto& words = Vocab::condition_member_words;
  struct Case {
    int32_t kind, p1, p2, skill_id;
    bool target;
    std::string text;
  };
  // Kind 1 prints its two numbers as a bare range, kinds 2 and 3 as percentages, and kinds 8 and 9
  // print only the first. Kind 4 ignores its 7 and gives the label alone. Kind 7 takes no number
  // from the entry but goes from the skill to its resource: skill 3 uses resource 4, skill 1 uses
  // resource 0. Kind 12 falls back on its short title.
  const Case cases[] = {
      {1, 2, 5, 0, false, Vocab::condition_text_2 + "2-5"},
      {1, 2, 5, 0, true, none},
      {2, 10, 50, 0, false, Vocab::hp_label + "10% - 50%"},
      {3, 0, 25, 0, true, Vocab::mp_label + "0% - 25%"},
      {4, 7, 0, 0, true, Vocab::condition_label},
      {7, 0, 100, 3, false, Vocab::resource_label + " " + Vocab::battle_resource_names[4]},
      {7, 0, 100, 1, true, Vocab::resource_label + " " + Vocab::battle_resource_names[0]},
      {8, 2, 0, 1, false, words[0] + ": 2"},
      {8, 2, 0, 2, true, words[1] + ": 2"},
      {9, 1, 0, 0, false, words[5] + ": 1"},
      {10, 1, 0, 0, true, Vocab::condition_text_3 + " Bea"},
      {10, 1, 0, 0, false, none},
      {12, 0, 0, 0, true, Vocab::formula_shared_list[9]},
      {12, 0, 0, 0, false, none},
      {0, 0, 0, 0, true, none},
      {99, 0, 0, 0, false, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.target ? " target" : " user"));
    // The condition is always stored on the side that is asked for, so an empty text here comes
    // from the kind and not from a side left unset.
    EXPECT_EQ(Traduci::Condizione(Entry(c.kind, c.p1, c.p2, c.target, c.skill_id), c.target), c.text);
  }
}

TEST_F(TraduciTest, ResourceConditionWithoutSkillIsTheTextAlone) {
  // With no skill there is no resource to look up, so neither a name nor the space before it may
  // follow the label.
  for (bool target : {false, true}) {
    RPG::Enemy_Action a = Entry(7, 0, 100, target);
    a.skill_id = 0;
    EXPECT_EQ(Traduci::Condizione(a, target), Vocab::resource_label);
  }
  // A plain attack entry still names the resource of the skill its id holds.
  RPG::Enemy_Action attack = Entry(7, 0, 100, false);
  attack.kind = 0;
  attack.skill_id = 3;
  EXPECT_EQ(Traduci::Condizione(attack, false), Vocab::resource_label + " " + Vocab::battle_resource_names[4]);
}

TEST_F(TraduciTest, ResourceNamesAndScopes) {
  const auto& names = Vocab::battle_resource_names;
  for (int32_t kind = 1; kind <= 6; ++kind) EXPECT_EQ(Traduci::Risorsa(kind), names[size_t(kind)]);
  // Values outside 1 to 6 must not index the list. They all give the first name, which is also
  // what a skill with resource 0 shows.
  for (int32_t kind : {-1, 0, 7}) EXPECT_EQ(Traduci::Risorsa(kind), names[0]) << kind;

  Vocab::target_names = {"None", "One foe", "All foes", "One ally"};
  RPG::Skill skill;
  // The scope is used directly as an index into the names, so 3 picks the fourth one.
  skill.scope = 3;
  EXPECT_EQ(Traduci::Bersaglio(skill), "One ally");
}

}  // namespace traduci_test
