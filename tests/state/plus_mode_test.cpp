// The new-game-plus carry-over: what the blob keeps, what a new game gets from it, the step that
// starts that game; and the support archive, which never holds a credential.
#include <algorithm>

#include "data/enemy_action.h"
#include "data/preferences.h"
#include "data/usable_item.h"
#include "online/proc_factory.h"
#include "online/procedure_data.h"
#include "save_fixture.h"
#include "state/game_class.h"
#include "state/game_class_slot.h"
#include "state/game_classes.h"
#include "state/game_switches.h"
#include "util/zip_manager.h"

namespace PlusModeTest {

constexpr int32_t kCrystal = 221;
constexpr int32_t kClass = 1;

RPG::Enemy_Action SkillRule(int32_t skill) {
  RPG::Enemy_Action rule;
  rule.kind = 1;
  rule.skill_id = skill;
  return rule;
}

// Item ids start at 1 and the table at 0, hence the minus one.
int32_t Crystals() { return Globals::game_party->item_number(Globals::data_items[kCrystal - 1].get()); }

using PlusMode = SaveGameTest;

}  // namespace PlusModeTest

using namespace PlusModeTest;

// Of the four rules, 1800 and 1851 come through while 1801 and 1850 are dropped, so the test pins
// both ends of the range that is left behind.
TEST_F(PlusMode, TheNewGameKeepsClassesRulesAndCrystalsButNotEquipmentItemSkillsOrArenaRules) {
  Game_Class& finished = *Globals::game_classes->get_Item(kClass);
  finished.change_cLevel(2, false);
  finished.weapon_id = 3;
  finished.armor2_id = 4;
  for (Game_Class_Slot& slot : finished.change_item_slots()) slot.skill_id = 7;
  finished.auto_actions = {SkillRule(1800), SkillRule(1801), SkillRule(1850), SkillRule(1851)};
  Globals::game_party->gain_item(Globals::data_items[kCrystal - 1].get(), 2);
  ProcFactory::PlusMode_Data blob;
  // Save reads the running game's globals, so it has to come before the new game replaces them.
  blob.Save();

  LoadSaveUtilities::start_new_game();
  // Read in the new game, before anything is added. The later total is this start, plus 1 gained
  // here, plus the 2 carried over.
  const int32_t start = Crystals();
  Globals::game_party->gain_item(Globals::data_items[kCrystal - 1].get(), 1);
  // The new game begins at level 1, so the level 2 found afterwards can only come from the blob.
  ASSERT_EQ(Globals::game_classes->get_Item(kClass)->get_Level(), 1);
  blob.Load();

  // The class is fetched again because the reference taken at the top belongs to the finished
  // game.
  const Game_Class& carried = *Globals::game_classes->get_Item(kClass);
  EXPECT_EQ(carried.get_Level(), 2);
  EXPECT_EQ(carried.weapon_id, 0);
  EXPECT_EQ(carried.armor2_id, 0);
  for (const Game_Class_Slot& slot : carried.item_slots()) EXPECT_EQ(slot.skill_id, -1);
  std::vector<int32_t> rules;
  for (const RPG::Enemy_Action& rule : carried.auto_actions) rules.push_back(rule.skill_id);
  EXPECT_EQ(rules, (std::vector<int32_t>{1800, 1851}));
  EXPECT_EQ(Crystals(), start + 3) << "added to what the new game holds";

  // A blob with no crystals adds none.
  ProcFactory::PlusMode_Data empty;
  LoadSaveUtilities::start_new_game();
  empty.Save();
  Globals::game_party->gain_item(Globals::data_items[kCrystal - 1].get(), 1);
  empty.Load();
  EXPECT_EQ(Crystals(), start + 1);
}

TEST_F(PlusMode, TheStepStartsTheNewGameAndReportsSoTheAccountCreationCompletes) {
  const int32_t start = Crystals();
  Globals::game_party->gain_item(Globals::data_items[kCrystal - 1].get(), 4);
  ProcFactory::PlusMode_Data blob;
  blob.Save();
  // A mark on the finished game: reading 0 afterwards shows that the variables were replaced.
  Globals::game_variables->set_Item(10, 77);

  Procedure creation("account creation");
  creation.add_step([](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) { done(true, data); },
                    "create");
  ProcFactory::add_NewGamePlus_step(creation, blob);
  Procedure::ProcedureNode* step = creation.getNode("new game plus");
  ASSERT_NE(step, nullptr);
  // Starting a game swaps the globals that the running game uses, so the step must be set to the
  // game thread.
  EXPECT_EQ(step->run_mode, Procedure::ProcedureNode::kGameThread);

  bool reported = false, ok = false;
  // The step's function is called directly, with the data of the procedure. It finds the blob
  // there because adding the step stored it. The callback writes to locals by reference, and the
  // checks right after the call need it to have run before the function returns.
  ProcFactory::Save_NewGamePlus(creation.data, [&](bool result, const std::shared_ptr<ProcedureData>&) {
    reported = true;
    ok = result;
  });
  EXPECT_TRUE(reported);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Globals::game_variables->get_Item(10), 0) << "a new game";
  EXPECT_EQ(Crystals(), start + 4);
  EXPECT_TRUE(Globals::game_switches->get_Item(ProcFactory::kPlusModeSwitch));

  // A blob that does not read still starts the game, and says so.
  auto broken = std::make_shared<ProcedureData>();
  // Three bytes are too few for a blob. They go under the same key the step reads, so the failure
  // comes from the reading and not from missing data.
  broken->set(ProcFactory::kPlusModeData, ProcFactory::PlusMode_Data{{1, 2, 3}});
  // ok is still true from the first run, so a false below proves that the callback ran and
  // reported the failure.
  ProcFactory::Save_NewGamePlus(broken, [&](bool result, const std::shared_ptr<ProcedureData>&) { ok = result; });
  EXPECT_FALSE(ok);
}

TEST_F(PlusMode, TheSupportArchiveHoldsTheAccountFolderAndOptionsButNoCredential) {
  LoadSaveUtilities::save_temp();
  // A credential the store refused stays in the options file: the archive still must not carry it.
  RPG::Preferences::get_instance()->account.password = "hunter2-secret";
  // Saving puts the password into the options before packing. Without it, the check on the packed
  // copy would prove nothing.
  RPG::Preferences::Save();

  const std::vector<std::string> names = ProcFactory::PackSupportArchive();
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find("save_") != n.npos; }));
  EXPECT_NE(std::find(names.begin(), names.end(), ProcFactory::kSupportOptionsCopy), names.end());
  // No entry name may contain the credential file's name, not even as part of a longer path.
  for (const std::string& name : names) EXPECT_EQ(name.find(RPG::Preferences::kCredentialFileName), name.npos);
  EXPECT_FALSE(Saves().FileExists(ProcFactory::kSupportOptionsCopy)) << "the copy is removed once packed";

  // What the support would read.
  RPG::FileTools::ZipSaves->extractFile(ProcFactory::kSupportArchive);
  RPG::AccountPreferences options;
  Saves().readFromFile(ProcFactory::kSupportOptionsCopy, options);
  EXPECT_EQ(options.account.password, "");
  // The account number has to survive in the copy, which shows that the options were really packed
  // and read back.
  EXPECT_EQ(options.account.account_number, RPG::Preferences::get_account_number());
}
