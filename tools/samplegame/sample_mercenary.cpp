/*
 * Builds both ends of a hire: the enemy records that can fight for the party, and the townsman
 * whose commands take the gold and write the variables that pick a record. The two meet only in
 * the id formula, so tiers and record ids must stay in step.
 */
#include "samplegame/sample_mercenary.h"

#include <string>
#include <utility>

#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace {

// The variables the battle reads the hire from.
constexpr int32_t kHiredVariable = 54;
constexpr int32_t kTierVariable = 184;
constexpr int32_t kKindVariable = 185;
constexpr int32_t kNextTierVariable = 186;
constexpr int32_t kNextKindVariable = 187;
constexpr int32_t kExpiryVariable = 188;
constexpr int32_t kHireSeconds = 600;
constexpr int32_t kPrice = 50;
// Operand kinds and operations of the variable command, the gold condition and change.
constexpr int32_t kConstant = 0;
constexpr int32_t kRandom = 2;
constexpr int32_t kGameData = 7;
constexpr int32_t kPlayTime = 4;
constexpr int32_t kSet = 0;
constexpr int32_t kAdd = 1;
constexpr int32_t kIfGold = 7;
constexpr int32_t kAtLeast = 0;
constexpr int32_t kLose = 1;
constexpr int32_t kCancelPicksSecond = 2;

// The id goes in twice because the command takes a range of variables, here of one. The operand
// decides what `a` and `b` mean: both bounds for a random number, just `a` for a constant.
RPG::EventCommand SetVariable(int32_t id, int32_t operation, int32_t operand, int32_t a, int32_t b, int32_t indent) {
  return Command(kControlVariables, indent, {id, id, operation, operand, a, b});
}

RPG::Enemy Mercenary(int32_t id, const char* name, const char* display_name, float level, int32_t hp,
                     int32_t might) {
  RPG::Enemy enemy;
  enemy.id = id;
  enemy.name = name;
  enemy.display_name = display_name;
  // The bandit chief's build: the same trade, on the other side.
  enemy.battler_name = "bandit";
  enemy.stats = {might, 5, 2, 3, 4, hp, 4, 3, 5, 0, 0};
  enemy.element_ranks = RPG::Table(4);
  enemy.level = level;
  enemy.weapon_id = 1;
  enemy.actions.push_back(RPG::Enemy_Action());
  enemy.tags = {"human"};
  return enemy;
}

}  // namespace

// Ids follow the tier: kind 0 with tier 1 gives 105 + 5 x 0 + 1 = 106, the veteran.
std::vector<RPG::Enemy> MercenaryEnemies() {
  return {Mercenary(kFirstMercenaryEnemy, "sellsword", "Sellsword", 2, 30, 4),
          Mercenary(kFirstMercenaryEnemy + 1, "veteran", "Veteran Sellsword", 4, 45, 6)};
}

RPG::Event TownSellsword() {
  std::vector<RPG::EventCommand> list = MessageCommands("", 0, {"sellsword_offer"});
  list.push_back(Command(kShowChoices, 0, {std::vector<std::string>{"sellsword_choice_hire", "sellsword_choice_no"},
                                           int32_t{kCancelPicksSecond}}));
  list.push_back(Command(kWhenChoice, 0, {int32_t{0}}));
  // The branch sits at indent 1 inside the choice and its commands at 2; with less than 50 gold
  // nothing is taken and no variable changes.
  list.push_back(Command(kConditionalBranch, 1, {kIfGold, kPrice, kAtLeast}));
  list.push_back(Command(kChangeGold, 2, {kLose, kConstant, kPrice}));
  list.push_back(SetVariable(kTierVariable, kSet, kRandom, 0, 1, 2));
  list.push_back(SetVariable(kKindVariable, kSet, kConstant, 0, 0, 2));
  list.push_back(SetVariable(kNextTierVariable, kSet, kConstant, 0, 0, 2));
  list.push_back(SetVariable(kNextKindVariable, kSet, kConstant, 0, 0, 2));
  // The end takes two commands, as each applies one operand: a hire at 1000 seconds of play first
  // stores 1000, then adds 600 to give 1600.
  list.push_back(SetVariable(kExpiryVariable, kSet, kGameData, kPlayTime, 0, 2));
  list.push_back(SetVariable(kExpiryVariable, kAdd, kConstant, kHireSeconds, 0, 2));
  list.push_back(SetVariable(kHiredVariable, kSet, kConstant, 1, 0, 2));
  list = Join({list, MessageCommands("", 0, {"sellsword_hired"}, 2)});
  list.push_back(Command(kElse, 1));
  list = Join({list, MessageCommands("", 0, {"sellsword_no_gold"}, 2)});
  // Cancelling lands here too: the cancel value counts the choices from 1, the branches from 0.
  list.push_back(Command(kWhenChoice, 0, {int32_t{1}}));
  list = Join({list, MessageCommands("", 0, {"sellsword_later"}, 1)});
  return Npc(10, "Sellsword", 24, 15, "npc_guard", std::move(list));
}

}  // namespace samplegame
