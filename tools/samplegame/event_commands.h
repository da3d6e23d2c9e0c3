#pragma once
// Building event command lists for the sample maps and common events, in the file form the game
// reads: commands with their parameters, move-route steps, and lists joined from parts.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/event_command.h"
#include "data/move_route.h"

namespace RPG {
class Event;
}

namespace samplegame {

// Event command codes the sample uses.
enum EventCode : int32_t {
  kShowMessage = 101,
  kShowChoices = 102,
  kNumberInput = 103,
  kConditionalBranch = 111,
  kLoop = 112,
  kBreakLoop = 113,
  kExitEvent = 115,
  kCallCommonEvent = 117,
  kLabel = 118,
  kJumpToLabel = 119,
  kControlSwitches = 121,
  kControlVariables = 122,
  kControlSelfSwitch = 123,
  kControlTimer = 124,
  kChangeGold = 125,
  kChangeItems = 126,
  kChangeWeapons = 127,
  kChangeArmors = 128,
  kChangePartyMember = 129,
  kBattleMusic = 132,
  kBattleEndJingle = 133,
  kTransferPlayer = 201,
  kSetEventLocation = 203,
  kSetMoveRoute = 205,
  kVehicleOnOff = 206,
  kShowBalloon = 213,
  kEraseEvent = 214,
  kFadeOut = 221,
  kFadeIn = 222,
  kTintScreen = 223,
  kFlashScreen = 224,
  kShakeScreen = 225,
  kWait = 230,
  kShowPicture = 231,
  kMovePicture = 232,
  kRotatePicture = 233,
  kErasePicture = 235,
  kWeather = 236,
  kPlaySound = 250,
  kBattleProcessing = 301,
  kIfWin = 601,
  kIfEscape = 602,
  kIfLose = 603,
  kShopProcessing = 302,
  kShopGoods = 605,
  kChangeHp = 311,
  kRecoverAll = 314,
  kCallSaveScreen = 352,
  kMessageLine = 401,
  kWhenChoice = 402,
  kElse = 411,
  kRepeatAbove = 413,
};

using Commands = std::vector<RPG::EventCommand>;

// A command whose parameters are integers and texts, stored in their file form.
RPG::EventCommand Command(int32_t code, int32_t indent, std::vector<RPG::ParameterValue> parameters = {});
// A move-route step with integer parameters (codes: 1 down, 2 left, 3 right, 4 up, 15 wait).
RPG::MoveCommand Move(int32_t code, std::vector<int32_t> ints = {});
// The commands of the parts, in order.
Commands Join(std::initializer_list<Commands> parts);
// An event of one page with the list (an end command is added) and trigger; one drawn with a sheet
// stands at the characters' level.
RPG::Event MakeEvent(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet,
                     Commands list, int32_t trigger = 0);

}  // namespace samplegame
