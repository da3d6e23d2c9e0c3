#include "samplegame/sample_mine_show.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "data/rpg_map.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace {

constexpr int32_t kGreenway = 3;
constexpr int32_t kBoatman = 2;
constexpr int32_t kTriggerAction = 0, kTriggerTouch = 1, kTriggerParallel = 4;
constexpr int32_t kPlayer = -1, kThisEvent = 0;

// Appends a value to its typed list and its kind to the kinds in order.
template <class T>
void Store(RPG::EventCommand& command, std::vector<T>& list, RPG::ParamKind kind, const RPG::ParameterValue& value) {
  list.push_back(std::get<T>(value));
  command.param_types.push_back(kind);
}

// A command whose parameters may be numbers, texts, flags, tones, colours or sound effects, each
// stored in its typed list.
RPG::EventCommand TypedCommand(int32_t code, const std::vector<RPG::ParameterValue>& values) {
  RPG::EventCommand command;
  command.code = code;
  for (const RPG::ParameterValue& value : values) {
    switch (value.index()) {
      case RPG::kParamInt + 1: Store(command, command.int_params, RPG::kParamInt, value); break;
      case RPG::kParamString + 1: Store(command, command.string_params, RPG::kParamString, value); break;
      case RPG::kParamTone + 1: Store(command, command.tone_params, RPG::kParamTone, value); break;
      case RPG::kParamColor + 1: Store(command, command.color_params, RPG::kParamColor, value); break;
      case RPG::kParamSE + 1: Store(command, command.se_params, RPG::kParamSE, value); break;
      case RPG::kParamBool + 1: Store(command, command.bool_params, RPG::kParamBool, value); break;
      default: throw std::invalid_argument("the sample's shows store no such parameter");
    }
  }
  return command;
}

// Fades out, moves the player to (x, y) on `map_id` facing `direction`, and fades in.
std::vector<RPG::EventCommand> Passage(int32_t map_id, int32_t x, int32_t y, int32_t direction) {
  return {Command(kFadeOut, 0), Command(kTransferPlayer, 0, {int32_t{0}, map_id, x, y, direction}),
          Command(kFadeIn, 0)};
}

constexpr int32_t kMapPicture = 0, kCompassPicture = 1;

// Out of the mine: behind the fade-out the mine's dimming, dust and compass go (the screen's
// effects belong to no map and stay through a transfer), then the field.
std::vector<RPG::EventCommand> LeaveMine() {
  std::vector<RPG::EventCommand> list = Passage(kGreenway, kMineDoorX, kMineDoorY - 1, 2);
  list.insert(list.begin() + 1, {TypedCommand(kTintScreen, {RPG::MyTone(0, 0, 0, 0), int32_t{0}, false}),
                                 TypedCommand(kWeather, {int32_t{0}, int32_t{0}, int32_t{0}, false}),
                                 Command(kErasePicture, 0, {kCompassPicture})});
  return list;
}

// Dust falls, the light dims, the mine's map shows, grows and fades away, and a compass keeps
// turning in the corner; then the show ends until the next visit.
std::vector<RPG::EventCommand> EntranceShow() {
  constexpr int32_t kCentre = 1, kNormalBlend = 0;
  return {
      TypedCommand(kWeather, {int32_t{2}, int32_t{3}, int32_t{60}, false}),
      TypedCommand(kTintScreen, {RPG::MyTone(-34, -34, -17, 68), int32_t{60}, false}),
      Command(kShowPicture, 0, {kMapPicture, std::string("mine_map"), kCentre, int32_t{0}, int32_t{272}, int32_t{120},
                                int32_t{60}, int32_t{60}, int32_t{0}, kNormalBlend}),
      TypedCommand(kMovePicture, {kMapPicture, kCentre, int32_t{0}, int32_t{272}, int32_t{150}, int32_t{100}, int32_t{100},
                                  int32_t{255}, kNormalBlend, int32_t{40}, true}),
      Command(kWait, 0, {int32_t{90}}),
      TypedCommand(kMovePicture, {kMapPicture, kCentre, int32_t{0}, int32_t{272}, int32_t{150}, int32_t{100}, int32_t{100},
                                  int32_t{0}, kNormalBlend, int32_t{30}, true}),
      Command(kErasePicture, 0, {kMapPicture}),
      Command(kShowPicture, 0, {kCompassPicture, std::string("compass"), kCentre, int32_t{0}, int32_t{508}, int32_t{36},
                                int32_t{50}, int32_t{50}, int32_t{220}, kNormalBlend}),
      Command(kRotatePicture, 0, {kCompassPicture, int32_t{2}}),
      Command(kEraseEvent, 0),
  };
}

// The vein hums: a balloon over it, a blue flash, a shake the list waits for, and a line.
std::vector<RPG::EventCommand> CrystalVein() {
  constexpr int32_t kExclamation = 1;
  return Join({{TypedCommand(kPlaySound, {RPG::SE("use_skill", 80)}), Command(kShowBalloon, 0, {kThisEvent, kExclamation}),
                TypedCommand(kFlashScreen, {RPG::MyColor(0.6f, 0.8f, 1, 1), int32_t{20}, false}),
                TypedCommand(kShakeScreen, {int32_t{5}, int32_t{6}, int32_t{30}, true})},
               MessageCommands("", 0, {"vein_hums"})});
}

}  // namespace

void AddFieldShow(RPG::Map& field) {
  // The boatman seats the player on the shore, facing the boat, and puts them aboard.
  field.events.at(kBoatman) =
      MakeEvent(kBoatman, "Boatman", 23, 19, "npc_guard",
                Join({MessageCommands("", 0, {"boat_hop_in", "boat_landing"}),
                      {Command(kSetEventLocation, 0, {kPlayer, int32_t{0}, int32_t{24}, int32_t{20}, int32_t{6}}),
                       Command(kVehicleOnOff, 0)}}),
                kTriggerAction);
  field.events.add(5, MakeEvent(5, "Mine door", kMineDoorX, kMineDoorY, "",
                                Passage(kMineMap, kMineExitX, kMineExitY - 1, 8), kTriggerTouch));
}

void AddMineShow(RPG::Map& mine) {
  mine.events.add(30, MakeEvent(30, "Entrance show", 0, 23, "", EntranceShow(), kTriggerParallel));
  mine.events.add(31, MakeEvent(31, "Crystal vein", 10, 18, "crystal", CrystalVein(), kTriggerAction));
  mine.events.add(32, MakeEvent(32, "Mine exit", kMineExitX, kMineExitY, "",
                                LeaveMine(), kTriggerTouch));
}

}  // namespace samplegame
