#include "samplegame/sample_mine_hazards.h"

#include <string>
#include <string_view>

#include "data/command_parameters.h"
#include "data/rpg_map.h"
#include "map/script_keywords.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace {

constexpr int32_t kChangeHp = 311, kScript = 355;
constexpr int32_t kTriggerAction = 0, kTriggerTouch = 1;
// Change hp: the whole party, a decrease by a constant.
constexpr int32_t kWholeParty = 0, kDecrease = 1, kConstant = 0;
constexpr int32_t kSwitchOn = 0;

// 311 with its knock-out flag, a boolean parameter.
RPG::EventCommand LoseHp(int32_t amount, bool knock_out) {
  RPG::EventCommand command;
  command.code = kChangeHp;
  command.int_params = {kWholeParty, kDecrease, kConstant, amount};
  command.bool_params = {knock_out};
  command.param_types = {RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamBool};
  return command;
}

// Blue like the town's and the road's crystals, and a save point like them: it keeps the lit mine
// for the game-over screen to bring back, then offers the save screen.
RPG::Event MineCrystal() {
  const std::string line = std::string(ScriptKeywords::kMarker) + std::string(ScriptKeywords::kSavePointCopies);
  return MakeEvent(kMineCrystal, "Mine crystal", kMineCrystalX, kMineCrystalY, "crystal",
                   Join({MessageCommands("", 0, {"mine_crystal_hums"}),
                         {Command(kScript, 0, {line}), Command(kCallSaveScreen, 0)}}),
                   kTriggerAction);
}

RPG::Event LooseCeiling() {
  RPG::Event ceiling =
      MakeEvent(kLooseCeiling, "Loose ceiling", kLooseCeilingX, kLooseCeilingY, "",
                Join({MessageCommands("", 0, {"mine_pebbles"}),
                      {LoseHp(kPebbleDamage, false), Command(kControlSelfSwitch, 0, {std::string("A"), kSwitchOn})}}),
                kTriggerTouch);
  RPG::Event_Page collapse;
  collapse.condition.self_switch_valid = true;
  collapse.trigger = kTriggerTouch;
  collapse.list = Join({MessageCommands("", 0, {"mine_ceiling_falls"}), {LoseHp(9999, true), RPG::EventCommand()}});
  ceiling.pages.push_back(std::move(collapse));
  return ceiling;
}

}  // namespace

void AddMineHazards(RPG::Map& mine) {
  for (RPG::Event event : {MineCrystal(), LooseCeiling()}) mine.events.add(event.id, std::move(event));
}

}  // namespace samplegame
