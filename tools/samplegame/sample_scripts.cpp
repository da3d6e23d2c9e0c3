#include "samplegame/sample_scripts.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "data/rpg_map.h"
#include "map/script_keywords.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_dictionaries.h"
#include "samplegame/sample_map_rules.h"
#include "samplegame/sample_mine_show.h"
#include "samplegame/sample_town_events.h"
#include "util/ext_generic.h"

namespace samplegame {

namespace {

namespace Words = ScriptKeywords;

// A script block: the first line in a 355, each further one in a 655.
constexpr int32_t kScript = 355, kScriptMore = 655;
// The first wall-top id of an A4 kind; replacements name A5 cells counted from 128.
constexpr int32_t kA1Start = 2048, kKindIds = 48, kA5ReplacementBase = 1408;
constexpr int32_t kCampfire = 2;
constexpr int32_t kMineExit = 32, kMineDoor = 5;
constexpr int32_t kIronOre = 2;
constexpr int32_t kLeader = 1;
constexpr int32_t kTriggerAction = 0, kTriggerParallel = 4;
constexpr int32_t kKeepDirection = 0, kFacingUp = 8;
// Where the lever puts the player back: map, x and y. (Variables 41 to 49 and 81 to 89 name the
// tile sheets of the map and of the battle background: the scripts keep clear of them.)
constexpr int32_t kBackMap = 142, kBackX = 143, kBackY = 144;
constexpr int32_t kOreCount = 145;
// Conditional branch: switch on, variable at least a constant.
constexpr int32_t kIfSwitch = 0, kIfVariable = 1, kSwitchOn = 0, kConstant = 0, kAtLeast = 1;
// Control variables: set, from a constant, an item count or a character.
constexpr int32_t kSet = 0, kFromItemCount = 3, kFromCharacter = 6, kPlayer = -1;

// A marked line: the keyword followed by its arguments.
std::string Line(std::string_view keyword, const std::string& arguments = {}) {
  return std::string(Words::kMarker) + std::string(keyword) + arguments;
}

Commands Script(const std::vector<std::string>& lines, int32_t indent = 0) {
  Commands block;
  for (const std::string& line : lines) block.push_back(Command(block.empty() ? kScript : kScriptMore, indent, {line}));
  return block;
}

std::string AutolightLine(std::string_view setting) { return Line(Words::kAutolight, std::string(setting)); }

// quest start(cave_in,1,0) and its step and end forms.
std::string QuestLine(std::string_view keyword, int32_t step) {
  return Line(keyword, std::string(kCaveInQuest) + "," + std::to_string(step) + ",0" + std::string(Words::kClose));
}

std::string StepKey(int32_t step) {
  std::string key = Ext_Generic::MyReplace(Words::kQuestStepKey, "{0}", kCaveInQuest);
  key = Ext_Generic::MyReplace(key, "{1}", std::to_string(step));
  return Ext_Generic::MyReplace(key, "{2}", "0");
}

// tile 0 82 224: every shape of the cave-in's wall kind becomes the mine's ground.
std::string CaveInLine() {
  return Line(Words::kTile, "0 " + std::to_string(kCaveInKind) + " " + std::to_string(kMineFloorTile - kA5ReplacementBase));
}

RPG::EventCommand If(int32_t indent, std::vector<RPG::ParameterValue> condition) {
  return Command(kConditionalBranch, indent, std::move(condition));
}

RPG::EventCommand SetVariable(int32_t id, int32_t operand, int32_t a, int32_t b = 0, int32_t indent = 0) {
  return Command(kControlVariables, indent, {id, id, kSet, operand, a, b});
}

RPG::EventCommand SelfSwitchOn(const char* name, int32_t indent = 0) {
  return Command(kControlSelfSwitch, indent, {std::string(name), kSwitchOn});
}

// A page shown once the event's self switch is on.
RPG::Event_Page AfterSelfSwitch(char16_t name, const std::string& sheet, Commands list) {
  RPG::Event_Page page;
  page.condition.self_switch_valid = true;
  page.condition.self_switch_ch = name;
  page.graphic.character_name = sheet;
  page.priority_type = 1;
  list.push_back(RPG::EventCommand());
  page.list = std::move(list);
  return page;
}

// Puts `commands` in front of the event's transfer.
void BeforeTransfer(RPG::Event& event, const Commands& commands) {
  auto& list = event.pages[0].list;
  const auto transfer =
      std::find_if(list.begin(), list.end(), [](const RPG::EventCommand& c) { return c.code == kTransferPlayer; });
  list.insert(transfer, commands.begin(), commands.end());
}

// On every visit, a frame after the mine's sprites are made: embers and smoke over the fire.
RPG::Event FireLighter() {
  const std::string fire = std::to_string(kCampfire);
  return MakeEvent(kFireLighter, "Fire lighter", 1, 24, "",
                   Join({{Command(kWait, 0, {int32_t{1}})},
                         Script({Line(Words::kParticles, fire + " campfire ember"),
                                 Line(Words::kParticles, fire + " chimney smoke")}),
                         {Command(kEraseEvent, 0)}}),
                   kTriggerParallel);
}

RPG::Event Bucket() {
  return MakeEvent(kBucket, "Bucket", kBucketX, kBucketY, "barrel",
                   Join({Script({Line(Words::kNoParticles, std::to_string(kCampfire))}),
                         MessageCommands("", 0, {"campfire_doused"})}));
}

// The lever clears the cave-in and puts the player back on the spot, so the mine is made again
// with the rule; pulled, it stays down.
RPG::Event Lever() {
  RPG::Event lever =
      MakeEvent(kLever, "Lever", kLeverX, kLeverY, "board",
                Join({Script({CaveInLine()}),
                      {Command(kControlSwitches, 0, {kCaveInClearedSwitch, kCaveInClearedSwitch, kSwitchOn}),
                       SelfSwitchOn("A"), SetVariable(kBackMap, kConstant, kMineMap),
                       SetVariable(kBackX, kFromCharacter, kPlayer, 0), SetVariable(kBackY, kFromCharacter, kPlayer, 1),
                       Command(kFadeOut, 0), Command(kTransferPlayer, 0, {int32_t{1}, kBackMap, kBackX, kBackY, kKeepDirection}),
                       Command(kFadeIn, 0)}}),
                kTriggerAction);
  RPG::Event_Page pulled = AfterSelfSwitch(u'A', "board", MessageCommands("", 0, {"lever_down"}));
  pulled.graphic.direction = kFacingUp;
  lever.pages.push_back(std::move(pulled));
  return lever;
}

// The foreman starts the cave-in quest; once the cave-in is cleared he asks for two lumps of ore
// and, given them, ends the quest and shows the results, which settle the side quests.
RPG::Event Foreman() {
  constexpr const char* kSheet = "npc_miner";
  const Commands ore = Join({{SetVariable(kOreCount, kFromItemCount, kIronOre, 0, 1),
                              If(1, {kIfVariable, kOreCount, kConstant, 2, kAtLeast})},
                             MessageCommands("", 0, {"foreman_fine_ore"}, 2),
                             Script({QuestLine(Words::kQuestStep, 3),
                                     Line(Words::kQuestEnd, std::string(kCaveInQuest) + std::string(Words::kClose)),
                                     Line(Words::kLevelResults, " " + std::to_string(kLeader))},
                                    2),
                             {SelfSwitchOn("B", 2), Command(kElse, 1)},
                             MessageCommands("", 0, {"foreman_bring_ore"}, 2)});
  const Commands waiting =
      Join({{If(0, {kIfSwitch, kCaveInClearedSwitch, kSwitchOn})}, Script({QuestLine(Words::kQuestStep, 2)}, 1), ore,
            {Command(kElse, 0)}, MessageCommands("", 0, {"foreman_lever_hint"}, 1)});
  RPG::Event foreman =
      MakeEvent(kForeman, "Foreman", kForemanX, kForemanY, kSheet,
                Join({MessageCommands("", 0, {"foreman_cave_in", "foreman_pull_lever"}),
                      Script({QuestLine(Words::kQuestStart, 1)}), {SelfSwitchOn("A")}}),
                kTriggerAction);
  foreman.pages.push_back(AfterSelfSwitch(u'A', kSheet, waiting));
  foreman.pages.push_back(
      AfterSelfSwitch(u'B', kSheet, MessageCommands("", 0, {"foreman_thanks"})));
  return foreman;
}

RPG::Event OreVein() {
  return MakeEvent(kOreVein, "Ore vein", kOreVeinX, kOreVeinY, "shrine",
                   Join({{Command(kChangeItems, 0, {kIronOre, int32_t{0}, int32_t{0}, int32_t{1}})},
                         MessageCommands("", 0, {"vein_chip"})}));
}

void AddEvent(RPG::Map& map, RPG::Event event) { map.events.add(event.id, std::move(event)); }

}  // namespace

void AddMineEntranceScripts(RPG::Map& field) {
  BeforeTransfer(field.events.at(kMineDoor),
                 Join({Script({AutolightLine(Words::kLightOn), AutolightLine(Words::kPlayerLightOn),
                               AutolightLine(std::string(Words::kLightColor) + " 255 220 170 255"),
                               AutolightLine(std::string(Words::kAmbientColor) + " 24 22 30 255")}),
                       {If(0, {kIfSwitch, kCaveInClearedSwitch, kSwitchOn})},
                       Script({CaveInLine()}, 1)}));
}

void AddMineScripts(RPG::Map& mine) {
  const int32_t cave_in = kA1Start + kCaveInKind * kKindIds;
  for (int32_t x = kCaveInX0; x < kCaveInX1; ++x)
    for (int32_t y = kCaveInY0; y < kCaveInY1; ++y) mine.data.set(x, y, 0, cave_in);
  BeforeTransfer(mine.events.at(kMineExit),
                 Script({AutolightLine(Words::kLightOff), AutolightLine(Words::kPlayerLightOff)}));
  for (RPG::Event event : {FireLighter(), Bucket(), Lever(), Foreman(), OreVein()}) AddEvent(mine, std::move(event));
}

std::vector<LocalizedRow> WithMineQuestRows(std::vector<LocalizedRow> rows) {
  static const std::string keys[kCaveInSteps] = {StepKey(1), StepKey(2), StepKey(3)};
  rows.push_back({kCaveInQuest,
                  {"2 The Cave-in", "A cave-in shut the east gallery of the old mine."},
                  {"2 La frana", "Una frana ha chiuso la galleria est della vecchia miniera."},
                  {"2 El derrumbe", "Un derrumbe cerró la galería este de la vieja mina."}});
  rows.push_back({keys[0].c_str(),
                  {"Pull the lever by the cave-in."},
                  {"Tira la leva accanto alla frana."},
                  {"Tira de la palanca junto al derrumbe."}});
  rows.push_back({keys[1].c_str(),
                  {"Bring the foreman two lumps of iron ore."},
                  {"Porta al caposquadra due pezzi di ferro grezzo."},
                  {"Lleva al capataz dos trozos de mena de hierro."}});
  rows.push_back({keys[2].c_str(),
                  {"The foreman has his ore."},
                  {"Il caposquadra ha il suo minerale."},
                  {"El capataz tiene su mineral."}});
  return rows;
}

}  // namespace samplegame
