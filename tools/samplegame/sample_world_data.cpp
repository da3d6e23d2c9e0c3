#include "samplegame/sample_world_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "data/actor.h"
#include "data/audio_file.h"
#include "data/common_event.h"
#include "data/equip.h"
#include "data/map_info.h"
#include "data/perk.h"
#include "sample_perks.h"
#include "data/rpg_map.h"
#include "data/usable_item.h"
#include "map/script_keywords.h"
#include "render/tile_quarters.h"
#include "samplegame/sample_achievements.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_battle_map.h"
#include "samplegame/sample_database.h"
#include "samplegame/sample_flow_events.h"
#include "samplegame/sample_party.h"
#include "samplegame/sample_map_rules.h"
#include "samplegame/sample_mine_hazards.h"
#include "samplegame/sample_mine_lights.h"
#include "samplegame/sample_mine_show.h"
#include "samplegame/sample_vehicles.h"
#include "samplegame/sample_save_point.h"
#include "samplegame/sample_scripts.h"
#include "samplegame/sample_mercenary.h"
#include "samplegame/sample_mail_events.h"
#include "samplegame/sample_online_events.h"
#include "samplegame/sample_town_events.h"
#include "samplegame/sample_class_mentor.h"
#include "samplegame/sample_interiors.h"

namespace samplegame {

namespace {

// Tile ids of the sample tile set: ground on layer 0, objects on layer 1.
constexpr int32_t kGrass = 1536;
constexpr int32_t kPath = 1544;
constexpr int32_t kWater = 2048;
constexpr int32_t kFloor = 1552;
constexpr int32_t kWall = 8;
constexpr int32_t kTree = 16;
// Events of the town's and the field's signs and doors, after the ids the other features take.
constexpr int32_t kShopDoorEvent = 81, kTownSignpostEvent = 82, kFieldSignpostEvent = 81, kMineSignEvent = 82,
                  kFirstSavePointEvent = 83, kArenaHallDoorEvent = 84;

// The potion (item 7) and the common event it runs when used from the menu.
constexpr int32_t kPotionItem = 7;
constexpr int32_t kPotionCommonEvent = 2;
// The variables the potion's event counts in, and how its branches compare them.
constexpr int32_t kMissingHealth = 321, kHeroHealth = 322;
constexpr int32_t kIfVariable = 1, kConstantOperand = 0, kGreater = 3;
constexpr int32_t kSwordIcon = 48;
constexpr int32_t kStaffIcon = 60;
constexpr int32_t kAshStaffIcon = 61, kHuntingBowIcon = 58;
// A class wears the weapons of its own block of ten ids (class c those from 10c - 9 to 10c) and
// within a block a higher id is the better piece. The heroes' first weapons sit at the start of
// their starting classes' blocks (the mage's path starts in class 12, the ranger's in class 23);
// the mage's Oak Staff in the shop comes after her Ash Staff.
constexpr int32_t kBronzeSword = 1, kAshStaff = 111, kOakStaff = 112, kHuntingBow = 221;
// Tobin's jerkin, a body piece of his class's block, and Aren's helm: head pieces take the ids
// 400 on (class c those from 10c + 391). Mira's robe and circlet and Tobin's hood come from the
// same blocks. (Aren's body is left for the shop's vest: a better piece is one of a higher id, so a
// piece of his own there would keep the vest from being worn when bought.)
constexpr int32_t kIronHelm = 401, kHideJerkin = 221;
constexpr int32_t kApprenticeRobe = 111, kGildedCirclet = 511, kRangersHood = 621;
constexpr int32_t kIronHelmIcon = 68, kHideJerkinIcon = 71, kRangersHoodIcon = 161;
constexpr int32_t kBootsIcon = 75;

// The shop command with its first goods (kind, id) and its purchase-only flag, a boolean parameter.
RPG::EventCommand ShopCommand(int32_t kind, int32_t id) {
  RPG::EventCommand command;
  command.code = kShopProcessing;
  command.int_params = {kind, id};
  command.bool_params = {false};
  command.param_types = {RPG::kParamInt, RPG::kParamInt, RPG::kParamBool};
  return command;
}

// A one-line message: its header and the line.
Commands Text(const std::string& face, const std::string& text, int32_t indent = 0) {
  return MessageCommands(face, 0, {text}, indent);
}

// A battle against a troop; whether the party may flee and may lose are flags of the command.
RPG::EventCommand Battle(int32_t troop_id, bool can_escape, bool can_lose) {
  RPG::EventCommand battle = Command(kBattleProcessing, 0, {int32_t{0}, troop_id});
  battle.bool_params = {can_escape, can_lose};
  battle.param_types.insert(battle.param_types.end(), {RPG::kParamBool, RPG::kParamBool});
  battle.DigestParameters();
  return battle;
}

RPG::EventCommand Route(int32_t target, RPG::MoveRoute route, int32_t indent = 0) {
  RPG::EventCommand command = Command(kSetMoveRoute, indent, {target});
  command.move_route_params = {std::make_shared<RPG::MoveRoute>(std::move(route))};
  command.param_types.push_back(RPG::kParamMoveRoute);
  return command;
}

RPG::Map MakeMap(int32_t width, int32_t height, int32_t ground, const std::string& music) {
  RPG::Map map(width, height);
  map.DigestParameters();
  map.encounter_step = 30;
  map.autoplay_bgm = !music.empty();
  map.bgm = RPG::BGM(music, 90);
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) map.data.set(x, y, 0, ground);
  return map;
}

// The innkeeper names the price and asks; a stay is paid only with the gold at hand, and the
// party is told how it went either way.
Commands Innkeeper() {
  constexpr int32_t kPrice = 10, kIfGold = 7, kAtLeast = 0, kLose = 1, kConstant = 0, kCancelPicksSecond = 2;
  Commands list = MessageCommands("", 0, {"inn_welcome", "inn_question"}, 0);
  list.push_back(Command(kShowChoices, 0, {std::vector<std::string>{"inn_choice_stay", "inn_choice_leave"},
                                           int32_t{kCancelPicksSecond}}));
  list.push_back(Command(kWhenChoice, 0, {int32_t{0}}));
  list.push_back(Command(kConditionalBranch, 1, {kIfGold, kPrice, kAtLeast}));
  list = Join({list,
               {Command(kChangeGold, 2, {kLose, kConstant, kPrice}), Command(kFadeOut, 2, {int32_t{30}}),
                Command(kRecoverAll, 2, {int32_t{0}}), Command(kFadeIn, 2, {int32_t{30}})},
               MessageCommands("", 0, {"inn_rested"}, 2),
               {Command(kElse, 1)},
               MessageCommands("", 0, {"inn_no_gold"}, 2),
               {Command(kWhenChoice, 0, {int32_t{1}})},
               MessageCommands("", 0, {"inn_later"}, 1)});
  return list;
}

void AddEvent(RPG::Map& map, RPG::Event event) { map.events.add(event.id, std::move(event)); }

// A house: rows of roof over two rows of front wall, with a door, a sign and windows in the bottom
// row. Roof and walls lie on layer 0 and stop walkers; the door on layer 1 lets them through.
void House(RPG::Map& map, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t roof_kind, int32_t door_x,
           int32_t sign, std::initializer_list<int32_t> windows) {
  for (int32_t x = left; x <= right; ++x)
    for (int32_t y = top; y <= bottom; ++y)
      map.data.set(x, y, 0, y >= bottom - 1 ? kHouseWallTile : kRoofTile + 48 * roof_kind);
  map.data.set(door_x, bottom, 1, kDoorTile);
  map.data.set(door_x - 1, bottom, 1, sign);
  for (int32_t x : windows) map.data.set(x, bottom, 1, kWindowTile);
}

void PathLine(RPG::Map& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
    for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) map.data.set(x, y, 0, kPath);
}

// A sign to read: a signpost tile in the way, and the words it shows when the player faces it.
RPG::Event Signpost(int32_t id, int32_t x, int32_t y, const std::string& text) {
  return Npc(id, "Signpost", x, y, "", MessageCommands("", 0, {text}));
}

// The hill the old mine is dug into, in the field's south-west corner: a stony top that the road
// cuts through, a rock face below it with the mine's timbered mouth where the road ends, and the
// mine's board beside the road. Each rock cell gets the shape its neighbours call for, so the hill
// shows its edges.
void MineHill(RPG::Map& map) {
  constexpr int32_t kWest = kMineDoorX - 4, kEast = kMineDoorX + 4, kHillTop = kMineDoorY - 2;
  for (int32_t x = kWest; x <= kEast; ++x)
    for (int32_t y = kHillTop; y < map.height; ++y) {
      if (y < kMineDoorY && std::abs(x - kMineDoorX) <= 1) continue;  // the road's cut
      if (x == kMineDoorX && y == kMineDoorY) continue;                // the mouth, walked into
      map.data.set(x, y, 0, y < kMineDoorY ? kRockTopTile : kRockFaceTile);
    }
  const RPG::ShortTable laid = map.data;
  const auto same = [&](int32_t x, int32_t y, int32_t kind) {
    return x < 0 || y < 0 || x >= map.width || y >= map.height || laid.get(x, y, 0) == kind;
  };
  using namespace TileQuarters;
  for (int32_t x = kWest; x <= kEast; ++x)
    for (int32_t y = kHillTop; y < map.height; ++y) {
      const int32_t kind = laid.get(x, y, 0);
      if (kind != kRockTopTile && kind != kRockFaceTile) continue;
      const uint8_t open = OpenNeighbours(x, y, [&](int32_t nx, int32_t ny) { return same(nx, ny, kind); });
      map.data.set(x, y, 0, kind + (kind == kRockFaceTile ? WallShape(open) : FloorShape(open)));
    }
  map.data.set(kMineDoorX, kMineDoorY, 1, kCaveMouthTile);
  map.data.set(kMineDoorX + 1, kMineDoorY - 1, 1, kMineSignTile);
  AddEvent(map, Signpost(kMineSignEvent, kMineDoorX + 1, kMineDoorY - 1, "sign_old_mine"));
}

// The shop's goods: the potion, both weapons and both armours.
Commands ShopGoods() {
  return Join({Text("", "shop_welcome"),
               {ShopCommand(0, kPotionItem), Command(kShopGoods, 0, {int32_t{1}, int32_t{1}}),
                Command(kShopGoods, 0, {int32_t{1}, kOakStaff}), Command(kShopGoods, 0, {int32_t{2}, int32_t{1}}),
                Command(kShopGoods, 0, {int32_t{2}, int32_t{2}})}});
}

// In at a house's door: onto the tile inside the room's own door, facing into the room.
Commands EnterRoom(int32_t room) {
  constexpr int32_t kFacingUp = 8;
  return {Command(kTransferPlayer, 0, {int32_t{0}, room, kInteriorDoorX, kInteriorDoorY - 1, kFacingUp})};
}

RPG::Map Brookvale() {
  RPG::Map map = MakeMap(30, 22, kGrass, "town");
  for (int32_t x = 0; x < 30; ++x) map.data.set(x, 11, 0, kPath);
  for (int32_t y = 0; y < 22; y += 3) map.data.set(0, y, 1, kTree);
  // The inn north of the start, the shop to its west, the arena hall south-west of the square; paths
  // lead from the road to their doors.
  House(map, 11, 1, 17, 6, 0, 14, kInnSignTile, {12, 16});
  House(map, 3, 3, 9, 6, 2, kShopDoorX, kShopSignTile, {4, 8});
  House(map, 1, 13, 6, 16, 5, kArenaHallDoorX, kArenaSignTile, {2, 3});
  PathLine(map, 14, 7, 14, 10);
  PathLine(map, kShopDoorX, kShopDoorY + 1, kShopDoorX, 10);
  PathLine(map, 7, 12, 7, 18);
  PathLine(map, 1, 18, 7, 18);
  PathLine(map, kArenaHallDoorX, kArenaHallDoorY + 1, kArenaHallDoorX, 18);
  map.data.set(26, 10, 1, kSignpostTile);
  map.camera_areas = {{0, 0, 30, 22}};

  AddEvent(map, TownElder());
  AddEvent(map, TownChild());
  // A new game's first save point is where it begins, so that a party beaten before it reaches a
  // crystal goes back to the town instead of finding nowhere to return to. The party sets out with
  // a purse for a potion and a night at the inn, and each hero with a weapon in hand: Aren his
  // sword, Mira her staff, Tobin his bow; each weapon raises the characteristic its wearer is best
  // at. Aren's helm and Tobin's jerkin add health, so the fencer sets out with the most hp and the
  // mage with the least; Mira's robe adds skill and her circlet luck, Tobin's hood reflexes, so
  // each sets out with a profile of his own. What they are given is theirs to wear at once,
  // without the notice a piece found on the way brings. (A hero of level 1 has no level-up points
  // to spend: any set at the start would lock those characteristics on the level-up page for many
  // levels, so the kit is what sets them apart.)
  constexpr int32_t kStartingGold = 120, kQuietEquipSwitch = 11, kOn = 0, kOff = 1;
  std::vector<RPG::EventCommand> setting_out = {Command(kChangeGold, 0, {int32_t{0}, int32_t{0}, kStartingGold}),
                                                Command(kControlSwitches, 0, {kQuietEquipSwitch, kQuietEquipSwitch, kOn})};
  const auto gain = [&setting_out](int32_t code, int32_t id) {
    RPG::EventCommand command;
    command.code = code;
    command.int_params = {id, 0, 0, 1};
    command.bool_params = {false};
    command.param_types = {RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamBool};
    setting_out.push_back(command);
  };
  for (int32_t weapon : {kBronzeSword, kAshStaff, kHuntingBow}) gain(kChangeWeapons, weapon);
  for (int32_t armour : {kIronHelm, kApprenticeRobe, kGildedCirclet, kHideJerkin, kRangersHood})
    gain(kChangeArmors, armour);
  setting_out.push_back(Command(kControlSwitches, 0, {kQuietEquipSwitch, kQuietEquipSwitch, kOff}));
  setting_out.push_back(Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}}));
  RPG::Event first_save = MakeEvent(kFirstSavePointEvent, "First save point", 29, 21, "",
                                    Join({SavePointCommands(1, 14, 11), setting_out}), 4);
  RPG::Event_Page saved;
  saved.condition.self_switch_valid = true;
  first_save.pages.push_back(saved);
  // Each hero holds the emblem of the class he sets out in, so that class counts as unlocked from
  // the start: what it wears counts as the party's own (the shop sells no second piece of what is
  // worn) and the class mentor hands over the emblems of the other classes only.
  Commands emblems;
  for (const RPG::Actor& hero : PartyActors())
    emblems.push_back(Command(kChangeItems, 0, {kFirstEmblem + hero.class_id - 1, int32_t{0}, int32_t{0}, int32_t{1}}));
  first_save.pages[0].list.insert(first_save.pages[0].list.end() - 1, emblems.begin(), emblems.end());
  AddEvent(map, std::move(first_save));

  RPG::MoveRoute walk;
  // The guard steps aside, and the player is let through once he has.
  walk.repeat = false;
  walk.wait = true;
  walk.list = {Move(4), Move(16), Move(0)};

  RPG::Event guard = MakeEvent(3, "Guard", 28, 11, "npc_guard", Text("", "guard_blocks"));
  RPG::Event_Page open = guard.pages[0];
  open.condition.switch1_valid = true;
  open.condition.switch1_id = 1;
  open.list = Join({Text("", "guard_lets_pass"),
                    {Route(0, walk), Command(kTransferPlayer, 0, {int32_t{0}, int32_t{3}, int32_t{16}, int32_t{6}, int32_t{6}}),
                     RPG::EventCommand()}});
  guard.pages.push_back(std::move(open));
  AddEvent(map, std::move(guard));

  // The shop's and the arena hall's doors lead inside, where the shopkeeper and the arena's people
  // are; each room's door brings the party back out below the house's.
  AddEvent(map, MakeEvent(kShopDoorEvent, "Shop door", kShopDoorX, kShopDoorY, "", EnterRoom(kShopMap), 1));
  AddEvent(map, MakeEvent(kArenaHallDoorEvent, "Arena hall door", kArenaHallDoorX, kArenaHallDoorY, "",
                          EnterRoom(kArenaHallMap), 1));
  AddEvent(map, Signpost(kTownSignpostEvent, 26, 10, "sign_east_road"));
  // The innkeeper stands beside the path to the inn's door, not on it.
  AddEvent(map, MakeEvent(5, "Innkeeper", 15, 8, "npc_inn", Innkeeper()));
  AddEvent(map, MakeEvent(6, "Save crystal", 16, 12, "crystal",
                          Join({SavePointCommands(1, 16, 12), {Command(kCallSaveScreen, 0)}})));

  RPG::Event chest = MakeEvent(7, "Chest", 20, 9, "chest",
                               {Command(kChangeItems, 0, {int32_t{7}, int32_t{0}, int32_t{0}, int32_t{1}}),
                                Command(kChangeGold, 0, {int32_t{0}, int32_t{0}, int32_t{50}}),
                                Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}})});
  // The party is told what the chest held.
  const Commands found = Text("", "chest_found");
  chest.pages[0].list.insert(chest.pages[0].list.end() - 1, found.begin(), found.end());
  RPG::Event_Page opened = RPG::Event_Page();
  opened.condition.self_switch_valid = true;
  opened.graphic.character_name = "chest";
  opened.graphic.direction = 8;
  chest.pages.push_back(opened);
  AddEvent(map, std::move(chest));

  AddEvent(map, MakeEvent(8, "Inn door", 14, 6, "",
                          {Command(kTransferPlayer, 0, {int32_t{0}, int32_t{2}, int32_t{8}, int32_t{11}, int32_t{8}})}, 1));
  AddEvent(map, TownNoticeBoard());
  AddEvent(map, TownSellsword());
  // The chronicler, who counts achievements.
  AddChronicler(map);
  // Online: the chat room.
  AddEvent(map, TownChatStone());
  AddEvent(map, TownClassMentor());
  // Mail: the post box.
  AddEvent(map, TownPostBox());
  return map;
}

RPG::Map Inn() {
  RPG::Map map = MakeMap(17, 13, kFloor, "inn");
  for (int32_t x = 0; x < 17; ++x) map.data.set(x, 0, 1, kWall);
  // The way out is the door in the bottom row, drawn so that a guest sees it.
  map.data.set(8, 12, 1, kDoorTile);
  // The candle light stays inside: going down the stairs the town's daylight comes back.
  RPG::EventCommand daylight;
  daylight.code = kTintScreen;
  daylight.tone_params = {RPG::MyTone(0, 0, 0, 0)};
  daylight.int_params = {0};
  daylight.bool_params = {false};
  daylight.param_types = {RPG::kParamTone, RPG::kParamInt, RPG::kParamBool};
  AddEvent(map, MakeEvent(1, "Stairs", 8, 12, "",
                          {daylight, Command(kTransferPlayer, 0, {int32_t{0}, int32_t{1}, int32_t{14}, int32_t{7}, int32_t{2}})},
                          1));
  RPG::Event welcome = MakeEvent(2, "Welcome", 0, 0, "",
                                 Join({Text("", "inn_smell"), {Command(kControlSelfSwitch, 0, {std::string("A"), int32_t{0}})}}), 3);
  RPG::Event_Page done;
  done.condition.self_switch_valid = true;
  welcome.pages.push_back(done);
  AddEvent(map, std::move(welcome));
  // A warm tone over two seconds, set once per visit.
  RPG::EventCommand tone;
  tone.code = kTintScreen;
  tone.tone_params = {RPG::MyTone(25, 12, -25, 0)};
  tone.int_params = {120};
  tone.bool_params = {false};
  tone.param_types = {RPG::kParamTone, RPG::kParamInt, RPG::kParamBool};
  AddEvent(map, MakeEvent(3, "Candle light", 0, 1, "", {tone, Command(kEraseEvent, 0)}, 4));
  AddInnGuests(map);
  return map;
}

RPG::Map Greenway() {
  RPG::Map map = MakeMap(40, 30, kGrass, "field");
  map.scroll_type = 2;
  map.encounter_list = {1, 2};
  // About forty steps between two encounters: room to walk the road between fights.
  map.encounter_step = 40;
  map.parallax_name = "sky";
  map.parallax_loop_x = true;
  map.parallax_sx = 2;
  for (int32_t x = 25; x < 35; ++x)
    for (int32_t y = 18; y < 26; ++y) map.data.set(x, y, 0, kWater);
  // The road from the town's gate south to the mine, whose door is cut into a rock face.
  PathLine(map, 15, 6, 18, 6);
  PathLine(map, 16, 6, 16, 21);
  PathLine(map, 8, 21, 16, 21);
  PathLine(map, 8, 21, kMineDoorX, kMineDoorY);
  MineHill(map);
  map.data.set(17, 8, 1, kSignpostTile);
  AddEvent(map, Signpost(kFieldSignpostEvent, 17, 8, "sign_mine_road"));
  AddLakeShore(map);
  // The chief may be fled from and lost to: beaten, he leaves the bridge; winning, he sends the
  // party off healed to come back stronger.
  AddEvent(map, MakeEvent(1, "Bridge boss", 20, 15, "boss",
                          Join({Text("", "boss_halt"),
                                {Battle(3, true, true), Command(kIfWin, 0)},
                                Text("", "boss_beaten", 1),
                                {Command(kEraseEvent, 1), Command(kIfLose, 0)},
                                Text("", "boss_won", 1),
                                {Command(kRecoverAll, 1, {int32_t{0}})}})));
  AddEvent(map, MakeEvent(2, "Boat", 24, 18, "boat", {}));
  AddEvent(map, MakeEvent(3, "Shrine", 5, 5, "shrine", {Command(kCallCommonEvent, 0, {int32_t{1}})}));
  AddEvent(map, MakeEvent(4, "West exit", 15, 6, "", {Command(kTransferPlayer, 0, {int32_t{0}, int32_t{1}, int32_t{27}, int32_t{11}, int32_t{4}})}, 1));
  AddEvent(map, MakeEvent(6, "Roadside crystal", 18, 5, "crystal",
                          Join({SavePointCommands(3, 18, 5), {Command(kCallSaveScreen, 0)}})));
  // The warlord's camp: a fight that can be neither fled nor lost, far beyond a new party.
  AddEvent(map, MakeEvent(7, "Warlord", 36, 8, "boss",
                          Join({Text("", "warlord_halt"),
                                {Battle(5, false, false), Command(kIfWin, 0)},
                                Text("", "warlord_beaten", 1),
                                {Command(kEraseEvent, 1)}})));
  // Gameplay checkpoints: a milestone takes checkpoint 1 of the story (variable 315), which a
  // logged-in player's game sends to the server.
  AddEvent(map, MakeEvent(8, "Milestone", 10, 14, "milestone",
                          Join({{Command(kControlVariables, 0, {int32_t{315}, int32_t{315}, int32_t{0}, int32_t{0},
                                                                int32_t{1}}),
                                 Command(355, 0, {std::string(ScriptKeywords::kMarker) +
                                                  std::string(ScriptKeywords::kCheckpoint)})},
                                Text("", "milestone_noted")})));
  AddFieldShow(map);
  AddMineEntranceScripts(map);
  return map;
}

RPG::Map OldMine() {
  RPG::Map map = MakeMap(25, 25, kMineFloorTile, "mine");
  map.bgs = RPG::BGS("drip", 60);
  map.autoplay_bgs = true;
  map.rumble_points = std::vector<RPG::RumblePoint>{{6, 2}};
  AddEvent(map, MakeEvent(1, "Lantern", 4, 4, "lantern", {}));
  AddEvent(map, MakeEvent(2, "Campfire", 12, 12, "campfire", Text("", "campfire_crackles")));
  AddEvent(map, MakeEvent(3, "Miner", 18, 6, "npc_miner",
                          Join({Text("miner", "miner_pickaxe"),
                           {Command(kControlVariables, 0, {int32_t{5}, int32_t{5}, int32_t{0}, int32_t{0}, int32_t{1}})}})));
  AddMineLights(map);
  AddMineShow(map);
  AddMineScripts(map);
  AddMineHazards(map);
  return map;
}

std::vector<RPG::MapInfo> MapInfos() {
  std::vector<RPG::MapInfo> infos;
  // The maps between are those of the terrain rules and the battlefield, which no door leads to.
  for (const char* name :
       {"Brookvale", "Inn", "Greenway", "Old Mine", "Meadow", "Hall", "Battlefield", "Shop", "Arena Hall"}) {
    RPG::MapInfo& info = infos.emplace_back();
    info.name = name;
  }
  return infos;
}

// Into the potion's variable: how much health the living heroes of the party lack together.
Commands MissingHealth() {
  constexpr int32_t kSet = 0, kAdd = 1, kSubtract = 2;
  constexpr int32_t kVariableOperand = 1, kActorOperand = 4;
  // An actor's fields as the variables read them: 2 its hp, 4 its maximum hp.
  constexpr int32_t kHpField = 2, kMaxHpField = 4;
  constexpr int32_t kIfActor = 4, kInParty = 0;
  auto set = [](int32_t variable, int32_t operation, int32_t operand, int32_t a, int32_t b, int32_t indent) {
    return Command(kControlVariables, indent, {variable, variable, operation, operand, a, b});
  };
  Commands list = {set(kMissingHealth, kSet, kConstantOperand, 0, 0, 0)};
  for (int32_t actor = 1; actor <= static_cast<int32_t>(PartyActors().size()); ++actor) {
    list.insert(list.end(),
                {Command(kConditionalBranch, 0, {kIfActor, actor, kInParty}),
                 set(kHeroHealth, kSet, kActorOperand, actor, kHpField, 1),
                 // The fallen are not healed by it, so they do not count.
                 Command(kConditionalBranch, 1, {kIfVariable, kHeroHealth, kConstantOperand, 0, kGreater}),
                 set(kMissingHealth, kAdd, kActorOperand, actor, kMaxHpField, 2),
                 set(kMissingHealth, kSubtract, kVariableOperand, kHeroHealth, 0, 2)});
  }
  return list;
}

std::vector<RPG::CommonEvent> CommonEvents() {
  RPG::CommonEvent blessing;
  blessing.id = 1;
  blessing.name = "Blessing";
  blessing.list = Join({Text("", "blessing_light"), {Command(kRecoverAll, 0, {int32_t{0}}), RPG::EventCommand()}});
  // The potion used from the menu's inventory: 50 HP to the whole party, one potion less, and a word
  // saying so. A party with no living member short of health keeps its potion: the buzzer and a word
  // say it would do nothing.
  RPG::CommonEvent potion;
  potion.id = kPotionCommonEvent;
  potion.name = "Potion";
  RPG::EventCommand heal;
  heal.code = kChangeHp;
  heal.indent = 1;
  heal.int_params = {0, 0, 0, 50};  // the whole party, an increase, by a constant
  heal.bool_params = {false};        // never knocks out
  heal.param_types = {RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamInt, RPG::kParamBool};
  RPG::EventCommand buzzer;
  buzzer.code = kPlaySound;
  buzzer.indent = 1;
  buzzer.se_params = {RPG::SE("buzzer", 80)};
  buzzer.param_types = {RPG::kParamSE};
  potion.list = Join({MissingHealth(),
                      {Command(kConditionalBranch, 0, {kIfVariable, kMissingHealth, kConstantOperand, 0, kGreater}),
                       heal,
                       Command(kChangeItems, 1, {int32_t{kPotionItem}, int32_t{1}, int32_t{0}, int32_t{1}})},
                      Text("", "potion_used", 1),
                      {Command(kElse, 0), buzzer},
                      Text("", "potion_not_needed", 1),
                      {RPG::EventCommand()}});
  return {blessing, potion};
}

// Ids 1 to 6 are the resources the game counts in, 6 being the gold itself; then a potion, a key
// item and a skill item. The resources wear the icons the battle shows beside their stocks (the
// resource id plus 35); the others icons of their own kind.
std::vector<RPG::Item> Items() {
  std::vector<RPG::Item> items;
  const std::vector<std::pair<const char*, int32_t>> names = {
      {"Gold Leaf", 36}, {"Iron Ore", 37}, {"Herb", 38},      {"Crystal", 39}, {"Feather", 40},
      {"Gold", 41},      {"Potion", 80},   {"Mine Key", 26}, {"Scroll of Flames Everlasting", 47},
      {"Old Map", 29}};
  for (const auto& [name, icon] : names) {
    RPG::Item& item = items.emplace_back(name, icon);
    item.id = static_cast<int32_t>(items.size());
    item.occasion = 3;  // resources are never used
  }
  RPG::Item& potion = items[6];
  potion.description = "Restores 50 HP.";
  potion.occasion = 0;
  potion.base_damage = -50;
  potion.price = 30;
  potion.common_event_id = kPotionCommonEvent;
  potion.text_b = "consumables";
  RPG::Item& key = items[7];
  key.description = "Opens the old mine.";
  key.priority = 1;
  key.text_b = "keys";
  // Whoever holds the key may fight arena battles on the mine's floor.
  key.battleback_id = kMineBattleMap;
  RPG::Item& map = items[9];
  map.description = "Shows the paths of the Greenway.";
  map.text_b = "keys";
  RPG::Item& scroll = items[8];
  scroll.description = "Casts Fire on every enemy.";
  scroll.scope = 2;
  scroll.occasion = 1;
  scroll.base_damage = 60;
  scroll.element_set = {3};
  scroll.price = 120;
  scroll.text_b = "consumables";
  AddClassCrystals(items);
  // The class mentor's emblems and costumes.
  AddClassEmblems(items);
  return items;
}

// Skills of the sample enemies, one for each way a hit can go.
RPG::Skill EnemySkill(int32_t id, const char* name, int32_t icon, int32_t scope, int32_t base_damage) {
  RPG::Skill skill(name, icon);
  skill.id = id;
  skill.scope = scope;
  skill.occasion = 1;
  skill.base_damage = base_damage;
  skill.speed = 20;
  skill.clip_name = "cast";
  return skill;
}

// Takes hp and gives what it took to its user.
RPG::Skill Drain() {
  RPG::Skill drain = EnemySkill(4, "Drain", 97, 1, 30);
  drain.description = "Drains HP from one enemy.";
  drain.absorb_damage = true;
  drain.mp_cost = 4;
  return drain;
}

// Hits mp, through every defence.
RPG::Skill MindSpike() {
  RPG::Skill spike = EnemySkill(5, "Mind Spike", 98, 1, 20);
  spike.description = "Wounds the mind, whatever the guard.";
  spike.clip_name = "explosion";
  spike.damage_to_mp = true;
  spike.ignore_elements = true;
  return spike;
}

// Two tokens of poison, and the victim's next turn comes later.
RPG::Skill VenomBite() {
  RPG::Skill bite = EnemySkill(6, "Venom Bite", 99, 1, 15);
  bite.description = "Poisons and slows one enemy.";
  bite.state_set = {2, 2};
  bite.extra_value = 20;
  bite.element_set = {2};
  return bite;
}

// Takes poison away from an ally.
RPG::Skill Cleanse() {
  RPG::Skill cleanse = EnemySkill(7, "Cleanse", 113, 7, 0);
  cleanse.description = "Cures poison of one ally.";
  cleanse.minus_state_set = {2, 2};
  cleanse.occasion = 0;
  return cleanse;
}

// Calls up a slime on its user's side.
RPG::Skill CallSlime() {
  RPG::Skill call = EnemySkill(8, "Call Slime", 114, 15, 0);
  call.description = "Calls a slime to fight alongside.";
  call.mp_cost = 8;
  call.int_list_b = {1};  // the green slime
  return call;
}

// A reaction: struck by a foe, it lashes back at the striker at once, about a third of the time
// against an equal foe.
RPG::Skill Spite() {
  RPG::Skill spite = EnemySkill(9, "Spite", 115, 13, 8);
  spite.description = "Lashes back when struck.";
  spite.skill_kind = 1;
  spite.trigger = {0, 0, 0, 1};  // any time, a foe acts, hp damage, to the reactor
  spite.int_x = 1;               // a test of skill against the striker
  spite.int_w = 30;
  return spite;
}

// Runs from the battle: its user's escape comes right after it, when the troop may be fled from.
RPG::Skill Flee() {
  RPG::Skill flee("Flee", kBootsIcon);
  flee.id = 10;
  flee.description = "Runs from the battle.";
  flee.scope = 11;  // the user
  flee.occasion = 1;
  flee.speed = 10;
  flee.int_z = RPG::Skill::kEscapeKind;
  return flee;
}

// Paid with the party's gold (resource 6) rather than mp: the battle shows the stock beside the
// command list.
RPG::Skill EmberVolley() {
  RPG::Skill volley("Ember Volley", 97);
  volley.id = 11;
  volley.description = "Hurls embers at every enemy.";
  volley.scope = 2;  // every enemy
  volley.occasion = 1;
  volley.base_damage = 25;
  volley.element_set = {3};
  volley.resource_item_id = 6;  // gold
  volley.resource_cost = 2;
  volley.speed = 40;
  volley.clip_name = "explosion";
  volley.animation_id = 3;
  return volley;
}

std::vector<RPG::Skill> Skills() {
  RPG::Skill fire("Fire", 96);
  fire.id = 1;
  fire.description = "Burns one enemy.";
  fire.scope = 1;
  fire.occasion = 1;
  fire.base_damage = 40;
  fire.element_set = {3};
  fire.mp_cost = 6;
  fire.speed = 30;  // its user's next turn comes 3 time units later
  // The Burst animation plays on the target. The clips' battle pictures stand by their top-left
  // corner at the middle of the screen, so the picture of a burst landed on the road below it.
  fire.clip_name = "magic";
  fire.animation_id = 3;
  RPG::Skill heal("Heal", 112);
  heal.id = 2;
  heal.description = "Restores HP of one ally.";
  heal.scope = 7;
  heal.base_damage = -60;
  heal.mp_cost = 5;
  heal.speed = 20;
  heal.clip_name = "magic";  // the sparkles on the healed, not a rune circle off on the road
  heal.animation_id = 2;
  heal.auto_action = std::make_shared<RPG::Enemy_Action>();
  heal.auto_action->kind = 1;
  heal.auto_action->skill_id = 2;
  heal.auto_action->condition_type = 2;
  heal.auto_action->condition_param2 = 50;
  RPG::Skill guard("Counter", 120);
  guard.id = 3;
  guard.description = "Strikes back when targeted.";
  guard.skill_kind = 1;
  guard.trigger = {0, 1};
  guard.tags = {"passive"};
  return {fire, heal, guard, Drain(), MindSpike(), VenomBite(), Cleanse(), CallSlime(), Spite(), Flee(), EmberVolley()};
}

std::vector<RPG::Weapon> Weapons() {
  // Icons of the sheet's weapon row (icon_sheet.h): the stage swings and throws them.
  // Each piece raises one characteristic (int_b names it, int_c is the amount): the sword might,
  // the staff charisma (and so the mp).
  constexpr int32_t kMight = 0, kCharisma = 2, kAgility = 7;
  RPG::Weapon sword("Bronze Sword", kSwordIcon);
  sword.id = kBronzeSword;
  sword.price = 100;
  sword.int_b = kMight;
  sword.int_c = 20;
  sword.element_set = {1};
  sword.animation_id = 1;
  RPG::Weapon staff("Oak Staff", kStaffIcon);
  staff.id = kOakStaff;
  staff.price = 80;
  staff.int_b = kCharisma;
  staff.int_c = 20;
  staff.element_set = {1};
  staff.clip_name = "swing";  // a step forward and a blow, where the sword runs up to its target
  sword.text_b = staff.text_b = "equipment";
  RPG::Weapon ash("Ash Staff", kAshStaffIcon);
  ash.id = kAshStaff;
  ash.price = 60;
  ash.int_b = kCharisma;
  ash.int_c = 10;
  ash.element_set = {1};
  ash.clip_name = "swing";
  RPG::Weapon bow("Hunting Bow", kHuntingBowIcon);
  bow.id = kHuntingBow;
  bow.price = 90;
  bow.int_b = kAgility;
  bow.int_c = 10;
  bow.element_set = {1};
  bow.animation_id = 1;
  ash.text_b = bow.text_b = "equipment";
  // The ids between the blocks stay empty records.
  std::vector<RPG::Weapon> weapons = {sword};
  for (const RPG::Weapon& weapon : {ash, staff, bow}) {
    while (static_cast<int32_t>(weapons.size()) < weapon.id - 1) {
      RPG::Weapon& blank = weapons.emplace_back();
      blank.id = static_cast<int32_t>(weapons.size());
    }
    weapons.push_back(weapon);
  }
  return weapons;
}

std::vector<RPG::Armor> Armors() {
  // The vest raises health (and so the hp), the cap reflexes.
  constexpr int32_t kHealth = 4, kReflexes = 6;
  // The armour's kind (int_d) names its slot: 1 the body, 2 the head.
  RPG::Armor vest("Leather Vest", 168);
  vest.id = 1;
  vest.price = 60;
  vest.int_b = kHealth;
  vest.int_c = 20;
  vest.int_d = 1;
  RPG::Armor cap("Cloth Cap", 160);
  cap.id = 2;
  cap.price = 40;
  cap.int_b = kReflexes;
  cap.int_c = 10;
  cap.int_d = 2;
  cap.state_set = {2};
  vest.text_b = cap.text_b = "equipment";
  // The heroes' first armours add health: the ranger's jerkin from his starting class's body
  // pieces (221 to 230), the fencer's helm from his class's head pieces (401 to 410).
  RPG::Armor jerkin("Hide Jerkin", kHideJerkinIcon);
  jerkin.id = kHideJerkin;
  jerkin.price = 50;
  jerkin.int_b = kHealth;
  jerkin.int_c = 8;
  jerkin.int_d = 1;
  RPG::Armor helm("Iron Helm", kIronHelmIcon);
  helm.id = kIronHelm;
  helm.price = 70;
  helm.int_b = kHealth;
  helm.int_c = 16;
  helm.int_d = 2;
  jerkin.text_b = helm.text_b = "equipment";
  // The rest of the heroes' first kits.
  const auto kit = [](const char* name, int32_t id, int32_t icon, int32_t stat, int32_t amount, int32_t kind) {
    RPG::Armor piece(name, icon);
    piece.id = id;
    piece.price = 40;
    piece.int_b = stat;
    piece.int_c = amount;
    piece.int_d = kind;
    piece.text_b = "equipment";
    return piece;
  };
  constexpr int32_t kLuck = 1, kSkill = 3, kBody = 1, kHead = 2;
  const RPG::Armor robe = kit("Apprentice Robe", kApprenticeRobe, 72, kSkill, 6, kBody);
  const RPG::Armor circlet = kit("Gilded Circlet", kGildedCirclet, 69, kLuck, 4, kHead);
  const RPG::Armor hood = kit("Ranger's Hood", kRangersHood, kRangersHoodIcon, kReflexes, 6, kHead);
  std::vector<RPG::Armor> armours = {vest, cap};
  for (const RPG::Armor& armour : {robe, jerkin, helm, circlet, hood}) {
    while (static_cast<int32_t>(armours.size()) < armour.id - 1) {
      RPG::Armor& blank = armours.emplace_back();
      blank.id = static_cast<int32_t>(armours.size());
    }
    armours.push_back(armour);
  }
  return armours;
}

// Arrays indexed by id have an empty slot 0; those indexed by id - 1 start with record 1.

}  // namespace

std::string MapDatabaseName(int32_t map_id) {
  char file[16];
  std::snprintf(file, sizeof file, "Map%03d", static_cast<int>(map_id));
  return std::to_string(map_id / 100) + "/" + file;
}

static_assert(kSampleMapIds[4] == kShopMap && kSampleMapIds[5] == kArenaHallMap);

void WriteSampleWorldData(const std::string& content_root) {
  const RPG::Map maps[kSampleMapCount] = {Brookvale(), Inn(), Greenway(), OldMine(), ShopInterior(ShopGoods()),
                                          ArenaHallInterior()};
  for (int32_t i = 0; i < kSampleMapCount; ++i) {
    WriteDatabaseRecord(content_root, kMapsFolder, MapDatabaseName(kSampleMapIds[i]), maps[i]);
  }
  WriteRecordArray(content_root, kMapInfosFile, MapInfos(), Slot0::kEmpty);
  WriteRecordArray(content_root, kCommonEventsFile, CommonEvents(), Slot0::kEmpty);
  WriteRecordArray(content_root, kItemsFile, Items());
  WriteRecordArray(content_root, kSkillsFile, Skills());
  WriteRecordArray(content_root, kWeaponsFile, Weapons());
  WriteRecordArray(content_root, kArmorsFile, Armors());
  WriteRecordArray(content_root, kPerksFile, SamplePerks::Perks());
  WriteSampleMapRules(content_root);
}

}  // namespace samplegame
