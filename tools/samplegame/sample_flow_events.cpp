#include "samplegame/sample_flow_events.h"

#include <string>
#include <utility>
#include <vector>

#include "data/event.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace {

// Condition kinds of the conditional branch.
enum Condition : int32_t {
  kIfSwitch = 0,
  kIfVariable,
  kIfSelfSwitch,
  kIfTimer,
  kIfActor,
  kIfEnemy,
  kIfCharacter,
  kIfGold,
  kIfItem,
  kIfWeapon,
  kIfArmor,
  kIfButton,
  kIfVehicle = 13,
};
// Variable operand kinds.
enum Operand : int32_t { kConstant = 0, kVariable, kRandom, kItemCount, kActor, kEnemy, kCharacter, kGameData };
enum Operation : int32_t { kSet = 0, kAdd };
enum GoldChange : int32_t { kGain = 0, kLose };

constexpr int32_t kElderSwitch = 1;
constexpr int32_t kPlayer = -1;
constexpr int32_t kFacingUp = 8;
constexpr int32_t kPotion = 7;
constexpr int32_t kBronzeSword = 1;
constexpr int32_t kLeatherVest = 1;
constexpr int32_t kTobin = 3;
// The guests keep their numbers here; 308 and 310 are the arena's.
constexpr int32_t kScore = 301;
constexpr int32_t kCard = 302;
constexpr int32_t kBonus = 311;
constexpr int32_t kRolls = 309;
constexpr int32_t kDie = 312;

RPG::EventCommand If(int32_t indent, std::vector<RPG::ParameterValue> condition) {
  return Command(kConditionalBranch, indent, std::move(condition));
}

// A condition that ends in the "equipment counts" flag, which the
// text-and-number builder cannot write: the flag is stored in its own list.
RPG::EventCommand IfOwned(int32_t kind, int32_t id) {
  RPG::EventCommand command = If(0, {kind, id});
  command.parameters.emplace_back(true);
  command.bool_params.push_back(true);
  command.param_types.push_back(RPG::kParamBool);
  return command;
}

RPG::EventCommand SetVariable(int32_t id, int32_t operation, int32_t operand, int32_t a, int32_t b = 0,
                              int32_t indent = 0) {
  return Command(kControlVariables, indent, {id, id, operation, operand, a, b});
}

RPG::EventCommand Gold(GoldChange change, int32_t amount, int32_t indent) {
  return Command(kChangeGold, indent, {change, kConstant, amount});
}

// One more point when the condition holds.
Commands Point(std::vector<RPG::ParameterValue> condition) {
  return {If(0, std::move(condition)), SetVariable(kScore, kAdd, kConstant, 1, 0, 1)};
}

// The scholar counts the signs of a prepared party; the first visit starts a
// two-minute timer (self switch B remembers it) and the timer counts while it
// runs.
RPG::Event Scholar() {
  const Commands first_visit = {If(0, {kIfSelfSwitch, std::string("B"), 1}), Command(kControlTimer, 1, {0, 120}),
                                Command(kControlSelfSwitch, 1, {std::string("B"), 0})};
  const Commands no_enemy = Join({{If(0, {kIfEnemy, 0, 0})},
                                  MessageCommands("", 0, {"scholar_enemy"}, 1),
                                  {Command(kElse, 0), SetVariable(kScore, kAdd, kConstant, 1, 0, 1)}});
  const Commands fidget =
      Join({{If(0, {kIfButton, std::string("DOWN")})}, MessageCommands("", 0, {"scholar_fidget"}, 1)});
  const Commands verdict = Join({{If(0, {kIfVariable, kScore, kConstant, 7, 1})},
                                 MessageCommands("", 0, {"scholar_prepared"}, 1),
                                 {Command(kElse, 0)},
                                 MessageCommands("", 0, {"scholar_unprepared"}, 1)});
  return Npc(11, "Scholar", 4, 4, "npc_elder",
             Join({MessageCommands("", 0, {"scholar_intro"}),
                   {SetVariable(kScore, kSet, kConstant, 0)},
                   first_visit,
                   Point({kIfSwitch, kElderSwitch, 0}),
                   Point({kIfTimer, 120, 1}),
                   Point({kIfActor, 1, 0}),
                   no_enemy,
                   Point({kIfCharacter, kPlayer, kFacingUp}),
                   Point({kIfGold, 50, 0}),
                   Point({kIfItem, kPotion}),
                   {IfOwned(kIfWeapon, kBronzeSword), SetVariable(kScore, kAdd, kConstant, 1, 0, 1)},
                   {IfOwned(kIfArmor, kLeatherVest), SetVariable(kScore, kAdd, kConstant, 1, 0, 1)},
                   fidget,
                   Point({kIfVehicle, -1}),
                   verdict}));
}

// The fortune teller draws a card from 1 to 6 and adds a bonus of 3; the other
// readings (potions, the leader's level, a foe's hp, where the player stands,
// the gold) fill variables 303 to 307.
RPG::Event FortuneTeller() {
  const Commands readings = {
      SetVariable(kCard, kSet, kRandom, 1, 6),        SetVariable(303, kSet, kItemCount, kPotion),
      SetVariable(304, kSet, kActor, 1, 0),           SetVariable(305, kSet, kEnemy, 0, 0),
      SetVariable(306, kSet, kCharacter, kPlayer, 0), SetVariable(307, kSet, kGameData, 2),
      SetVariable(kBonus, kSet, kConstant, 3),        SetVariable(kCard, kAdd, kVariable, kBonus)};
  return Npc(12, "Fortune teller", 12, 4, "npc_inn",
             Join({MessageCommands("", 0, {"fortune_intro"}),
                   readings,
                   {If(0, {kIfVariable, kCard, kConstant, 7, 1})},
                   MessageCommands("", 0, {"fortune_smiles"}, 1),
                   {Gold(kGain, 5, 1), Command(kElse, 0)},
                   MessageCommands("", 0, {"fortune_silent"}, 1)}));
}

// The dice player takes 5 gold, counts the rolls until a six and pays 15 gold
// for a six within three rolls; a choice jumps back for another round.
RPG::Event DicePlayer() {
  const Commands broke =
      Join({{If(0, {kIfGold, 4, 1})}, MessageCommands("", 0, {"dice_broke"}, 1), {Command(kExitEvent, 1)}});
  const Commands rolls = {Command(kLoop, 0),
                          SetVariable(kRolls, kAdd, kConstant, 1, 0, 1),
                          SetVariable(kDie, kSet, kRandom, 1, 6, 1),
                          If(1, {kIfVariable, kDie, kConstant, 6, 0}),
                          Command(kBreakLoop, 2),
                          Command(kRepeatAbove, 0)};
  const Commands payout = Join({{If(0, {kIfVariable, kRolls, kConstant, 3, 2})},
                                MessageCommands("", 0, {"dice_quick_six"}, 1),
                                {Gold(kGain, 15, 1), Command(kElse, 0)},
                                MessageCommands("", 0, {"dice_slow"}, 1)});
  const Commands again =
      Join({MessageCommands("", 0, {"dice_again"}),
            {Command(kShowChoices, 0, {std::vector<std::string>{"choice_yes", "choice_no"}, 2}), Command(kWhenChoice, 0, {0}),
             Command(kJumpToLabel, 1, {std::string("round")}), Command(kWhenChoice, 0, {1})},
            MessageCommands("", 0, {"dice_suit_yourself"}, 1)});
  return Npc(
      13, "Dice player", 12, 8, "npc_shop",
      Join({broke,
            {Command(kLabel, 0, {std::string("round")}), Gold(kLose, 5, 0), SetVariable(kRolls, kSet, kConstant, 0)},
            rolls,
            payout,
            again}));
}

// Tobin rests on his cot and leaves the party; talking to the cot again brings
// him back. While he rests, self switch A shows him asleep on it. The cot also
// sets the battle music and jingle the party fights to from here on.
RPG::Event TobinsCot() {
  RPG::EventCommand music = Command(kBattleMusic, 0);
  music.bgm_params = {RPG::BGM("battle", 90)};
  music.param_types = {RPG::kParamBGM};
  music.DigestParameters();
  RPG::EventCommand jingle = Command(kBattleEndJingle, 0);
  jingle.me_params = {RPG::ME("victory", 90)};
  jingle.param_types = {RPG::kParamME};
  jingle.DigestParameters();
  RPG::Event cot =
      Npc(14, "Tobin's cot", 14, 3, "cot",
          Join({{music, jingle, If(0, {kIfActor, kTobin, 0})},
                MessageCommands("faces", 2, {"tobin_rests"}, 1),
                {Command(kChangePartyMember, 1, {kTobin, 1, 0}), Command(kControlSelfSwitch, 1, {std::string("A"), 0}),
                 Command(kElse, 0)},
                MessageCommands("faces", 2, {"tobin_ready"}, 1),
                {Command(kChangePartyMember, 1, {kTobin, 0, 0}), Command(kControlSelfSwitch, 1, {std::string("A"), 1})}}));
  // The cot keeps its row when spoken to: facing up it shows the sleeper.
  RPG::Event_Page& empty = cot.pages[0];
  empty.direction_fix = true;
  RPG::Event_Page asleep = empty;
  asleep.condition.self_switch_valid = true;
  asleep.graphic.direction = kFacingUp;
  cot.pages.push_back(std::move(asleep));
  return cot;
}

}  // namespace

void AddInnGuests(RPG::Map& inn) {
  for (RPG::Event guest : {Scholar(), FortuneTeller(), DicePlayer(), TobinsCot()}) {
    const int32_t id = guest.id;
    inn.events.add(id, std::move(guest));
  }
}

}  // namespace samplegame
