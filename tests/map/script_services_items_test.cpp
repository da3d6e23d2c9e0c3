// The random item drawn from a script and handed over, and the skill shop's list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "map/script_keywords.h"
#include "script_services_fixture.h"
#include "ui/scene_registry.h"

namespace interpreter_test {
namespace {

namespace Keywords = ScriptKeywords;

// Random item draws, the handing over of the drawn item and the building of the skill shop are
// checked through the game state they write. A draw leaves its item in variable 180, and
// give_random_item later reads that variable, so the two steps meet only there. The shop tests
// pass script lines to ParseSkillShop and read the goods and the requested scene back from
// game_temp.
constexpr int32_t kNothingLeftSwitch = 13;
constexpr int32_t kDrawnVariable = 180;
constexpr int32_t kOnlineResultVariable = 308;
// Values the draw must leave alone when it stores nothing.
constexpr int32_t kEarlierDraw = 99;
constexpr int32_t kEarlierResult = 7;

using Goods = std::vector<std::pair<int32_t, int32_t>>;

// An item counts as owned only if its amount is above zero, so item 5 with amount 0 can still be
// drawn. In " x 99999999999 4 12" the first is no number, the second does not fit 32 bits and 4 is
// owned, which leaves 12. Offline, a draw with an item left changes neither variable. A reset sets
// the drawn variable to 0 whether or not an item is left.
TEST_F(ScriptServicesTest, RandomItemDrawsOnlyItemsThePartyLacks) {
  struct Case {
    const char* name;
    bool online;
    bool reset;
    std::string text;
    bool nothing_left;
    int32_t drawn;
    int32_t result;
  };
  const std::string draw(Keywords::kRandomItemDraw);
  const std::string reset(Keywords::kRandomItemReset);
  // The party owns items 3 and 4 and has an empty entry for item 5.
  const Case cases[] = {
      {"every item owned", false, false, draw + " 3 4", true, 0, kEarlierResult},
      {"offline with one left", false, false, draw + " 3 4 5", false, kEarlierDraw, kEarlierResult},
      {"online with one left", true, false, draw + " 3 4 5", false, 5, 0},
      {"non-numbers and overflow skipped", true, false, draw + " x 99999999999 4 12", false, 12, 0},
      {"reset with one left", true, true, reset + " 3 12", false, 0, kEarlierResult},
      {"reset with none left", false, true, reset + " 3", true, 0, kEarlierResult},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Globals::game_party->items = {{3, 1}, {4, 2}, {5, 0}};
    // Starts as the opposite of the expected value, so the switch is right only if the call really
    // wrote it.
    Globals::game_switches->set_Item(kNothingLeftSwitch, !c.nothing_left);
    Globals::game_variables->set_Item(kDrawnVariable, kEarlierDraw);
    Globals::game_variables->set_Item(kOnlineResultVariable, kEarlierResult);
    SocialUtilities::connesso = c.online;
    interpreter.random_item_all(c.reset, c.text);
    EXPECT_EQ(Switch(kNothingLeftSwitch), c.nothing_left);
    EXPECT_EQ(Variable(kDrawnVariable), c.drawn);
    EXPECT_EQ(Variable(kOnlineResultVariable), c.result);
  }
}

// Item 2 is owned, so 1 and 3 are the possible results. Twenty draws make a wrong pick likely to
// show; the test does not ask that both come up.
TEST_F(ScriptServicesTest, OnlineDrawsPickAmongTheMissingItems) {
  SocialUtilities::connesso = true;
  Globals::game_party->items = {{2, 1}};
  for (int i = 0; i < 20; ++i) {
    interpreter.random_item_all(false, std::string(Keywords::kRandomItemDraw) + " 1 2 3");
    EXPECT_TRUE(Variable(kDrawnVariable) == 1 || Variable(kDrawnVariable) == 3) << Variable(kDrawnVariable);
  }
}

// The ids sit at the edges of the counted ranges: 378 counts for the collector and 379 does not,
// 437 counts for the paintings and 438 does not. A drawn 0 means nothing to give and passes
// quietly, while an id one past the last item throws.
TEST_F(ScriptServicesTest, TheDrawnItemIsGivenAndCountsTowardItsAchievement) {
  struct Case {
    int32_t drawn;
    int32_t collector;
    int32_t paintings;
  };
  const Case cases[] = {{0, 0, 0},   {342, 1, 0}, {378, 1, 0}, {379, 0, 0}, {442, 1, 0}, {538, 1, 0},
                        {410, 0, 1}, {437, 0, 1}, {438, 0, 0}, {441, 0, 0}, {kItemCount + 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    Globals::game_party->items.clear();
    // Steps would otherwise add up from case to case.
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    Globals::game_variables->set_Item(kDrawnVariable, c.drawn);
    if (c.drawn > kItemCount) {
      EXPECT_THROW(interpreter.give_random_item(), Game_Interpreter::ContentError);
    } else {
      interpreter.give_random_item();
    }
    // Covers both cases in which nothing may reach the party: the quiet 0 and the id that throws.
    const bool given = c.drawn >= 1 && c.drawn <= kItemCount;
    EXPECT_EQ(Globals::game_party->items.size(), given ? 1u : 0u);
    if (given) {
      EXPECT_EQ(Globals::game_party->items.at(c.drawn), 1);
    }
    EXPECT_EQ(Steps(kCollectorAchievement), c.collector);
    EXPECT_EQ(Steps(kPaintingsAchievement), c.paintings);
  }
}

class SkillShopTest : public ScriptServicesTest {
 protected:
  void SetUp() override {
    ScriptServicesTest::SetUp();
    AddSkill(1, "Fire Ball");
    AddSkill(2, "Heal");
    // Takes id 3 but is no real skill, so the shop with every skill must list 1, 2 and 4.
    AddSkill(3, RPG::Skill::kEmptySkillName);
    AddSkill(4, "Ice");
  }

  // The shop a script block opens.
  Goods Shop(std::vector<std::string> lines) {
    // The keyword goes in as a line of its own ahead of the block, so the cases list only what
    // follows it.
    lines.insert(lines.begin(), std::string(Keywords::kSkillShop));
    interpreter.ParseSkillShop(lines);
    return Globals::game_temp->shop_goods;
  }
};

// Each expected pair is 3 followed by a skill id. A name may run over two lines: "[Fire" and
// "Ball]" are joined by a separator into "Fire Ball", and a line that already ends in one gets no
// second. Order and repeats are kept, so Heal appears twice. A block whose only marked name is
// unknown sells skill 522.
TEST_F(SkillShopTest, MarkedNamesBecomeSkillGoods) {
  const auto mark = [](const std::string& name) {
    return std::string(Keywords::kShopOpen) + name + std::string(Keywords::kShopClose);
  };
  const std::string join(Keywords::kShopJoin);
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    Goods goods;
  };
  const Case cases[] = {
      {"names across tokens and lines",
       {mark("Heal") + join + "[Fire", "Ball]" + join + mark("Heal")},
       {{3, 2}, {3, 1}, {3, 2}}},
      {"a line ending in the separator is not separated again", {"[Fire" + join, "Ball]"}, {{3, 1}}},
      {"an unknown name", {mark("Thunder"), "words without marks"}, {{3, 522}}},
      {"every real skill", {mark(std::string(Keywords::kShopAllSkills))}, {{3, 1}, {3, 2}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the goods and the scene request of the case before, so that each expectation sees
    // only its own shop.
    Globals::game_temp->initialize();
    EXPECT_EQ(Shop(c.lines), c.goods);
    EXPECT_EQ(Globals::game_temp->get_next_scene(), SceneRegistry::request_text(SceneRequest::SkillShop));
    EXPECT_TRUE(Globals::game_temp->shop_purchase_only);
  }
}

TEST_F(SkillShopTest, ANameWithoutItsClosingMarkIsAContentError) {
  EXPECT_THROW(Shop({"[Fire", "Ball"}), Game_Interpreter::ContentError);
  // The error comes before any scene is requested, so a broken block opens no shop.
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
}

TEST_F(SkillShopTest, AnUnknownSkillNameGivesThePlaceholderSkill) {
  EXPECT_EQ(Game_Interpreter::SkillByName("Heal").id, 2);
  // Names compare exactly.
  const RPG::Skill unknown = Game_Interpreter::SkillByName("heal");
  EXPECT_EQ(unknown.id, 522);
  EXPECT_EQ(unknown.name, Keywords::kUnknownSkillName);
  EXPECT_EQ(unknown.icon_index, 44);
  EXPECT_EQ(unknown.description, Keywords::kUnknownSkillText);
}

}  // namespace
}  // namespace interpreter_test
