// Maps, events, commands and routes, items, skills, equipment and perks: their file forms, the
// digest step that builds command parameters and indexes map events, and the item rules.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "data/audio_file.h"
#include "data/common_event.h"
#include "data/enemy_action.h"
#include "data/equip.h"
#include "data/event.h"
#include "data/event_command.h"
#include "data/extensions.h"
#include "data/map_info.h"
#include "data/move_route.h"
#include "data/perk.h"
#include "data/rpg_map.h"
#include "data/usable_item.h"
#include "data/xna_extensions.h"
#include "record_bytes.h"

namespace {

using record_bytes::Bytes;
using record_bytes::Case;
using record_bytes::Fields;
using record_bytes::Read;
using record_bytes::RoundTripCase;

// Commands keep their arguments in two forms: typed lists with a list of kinds, which is what
// files hold, and one mixed parameters array. DigestParameters builds the array from the lists,
// and ReverseDigest rebuilds the lists from the array, so a command made from parameters needs the
// reverse step before writing and one that was read needs the digest before use. Digesting a map
// also makes its events available by id. The tests build sample records, send them through bytes
// with the record_bytes helpers, and check layouts, both digest directions, defaults and the small
// rules of items and perks.
RPG::EventCommand TextCommand(std::vector<int32_t> types, std::vector<int32_t> ints, std::vector<std::string> texts) {
  RPG::EventCommand command;
  command.code = 101;
  command.param_types = std::move(types);
  command.int_params = std::move(ints);
  command.string_params = std::move(texts);
  return command;
}

RPG::MoveRoute SampleRoute() {
  RPG::MoveRoute route;
  // New routes repeat, so false is the value that shows whether the flag was really stored.
  route.repeat = false;
  route.skippable = true;
  // A new route already contains one command, which is filled in here instead of being added.
  route.list[0].code = 14;
  route.list[0].int_params = {2, -1};
  // One kind per integer: both entries are 0, so the digest gives the parameters 2 and -1 in that
  // order.
  route.list[0].param_types = {0, 0};
  route.list.emplace_back();  // the route's end
  return route;
}

// A command using every parameter kind once.
RPG::EventCommand FullCommand() {
  RPG::EventCommand command;
  command.code = 355;
  command.indent = 2;
  command.int_params = {-4};
  // This value needs more than 32 bits, so a long that was cut to an int32 would become 0.
  command.long_params = {1LL << 40};
  command.string_params = {"hello"};
  command.bool_params = {true};
  command.se_params = {RPG::SE("click", 80, 110)};
  command.bgm_params = {RPG::BGM("town", 90)};
  command.bgs_params = {RPG::BGS("rain", 70, 95)};
  command.me_params = {RPG::ME("fanfare", 100)};
  auto nested = std::make_shared<RPG::MoveCommand>();
  nested->code = 3;
  command.move_command_params = {nested};
  command.move_route_params = {std::make_shared<RPG::MoveRoute>(SampleRoute())};
  command.string_array_params = {{"yes", "no"}};
  command.color_params = {RPG::MyColor(1, 0.5f, 0, 1)};
  command.tone_params = {RPG::MyTone(-0.25f, 0, 0.75f, 0.5f)};
  // Each of the thirteen kinds is named once and each list holds one item, so the digest uses them
  // all up. The kind numbers do not follow the order of storage: 9 is ME and 10 is BGS, although
  // the BGS list comes first in the file.
  command.param_types = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return command;
}

RPG::Event SampleEvent(int32_t id, std::string name) {
  RPG::Event event;
  event.id = id;
  event.x = 4;
  event.y = 7;
  event.static_event = true;
  event.name = std::move(name);
  RPG::Event_Page& page = event.pages[0];
  page.trigger = 3;
  page.walk_anime = false;
  page.move_type = 3;
  page.move_route = SampleRoute();
  // The kinds 0, 2, 0 interleave the lists, so the parameters become 5, "Welcome", 7.
  page.list = {TextCommand({0, 2, 0}, {5, 7}, {"Welcome"}), RPG::EventCommand()};
  page.graphic.character_name = "elder";
  page.graphic.direction = 8;
  page.condition.self_switch_valid = true;
  // A character outside ASCII shows that the switch letter is kept as more than a plain ASCII
  // byte.
  page.condition.self_switch_ch = u'\u00e9';
  page.condition.variable_value = -3;
  // Adding a page may move the existing ones, so the page reference above must not be used from
  // here on.
  event.pages.emplace_back();
  return event;
}

RPG::Map SampleMap() {
  RPG::Map map(6, 4);
  map.DigestParameters();  // a built map starts with empty transfer arrays
  map.map_int = 9;
  map.scroll_type = 2;
  map.autoplay_bgm = true;
  map.bgm = RPG::BGM("field", 90, 100);
  map.encounter_list = {1, 2};
  map.encounter_step = 25;
  map.parallax_name = "sky";
  map.parallax_loop_x = true;
  map.parallax_sx = -2;
  // The indices are column 2, row 3 and layer 1.
  map.data.set(2, 3, 1, 1537);
  // Event 7 is added before event 3 on purpose: the digest test expects this order back, not one
  // sorted by id.
  map.events.add(7, SampleEvent(7, "guard"));
  map.events.add(3, SampleEvent(3, "chest"));
  map.rumble_points = std::vector<RPG::RumblePoint>{{5, 7}};
  map.camera_areas = {{0, 0, 6, 2}, {1, 2, 3, 2}};
  return map;
}

// The argument decides whether the optional action is present, so the tests can cover both file
// forms with otherwise equal skills.
RPG::Skill SampleSkill(bool with_action) {
  RPG::Skill skill("Fire Storm", 42);
  skill.id = 3;
  skill.scope = 2;
  skill.base_damage = -50;
  skill.power_offset = 12.5f;
  skill.element_set = {2, 5};
  skill.mp_cost = 12;
  skill.text_3 = "burns";
  // The kind here, the trigger and the flags below are what the auto action test needs for its
  // three predicates to be true.
  skill.skill_kind = 1;
  skill.trigger = {0, 1};
  skill.clip_name = "fire";
  skill.skill_flags = 1;
  skill.tags = {"magic", "fire"};
  if (with_action) {
    skill.auto_action = std::make_shared<RPG::Enemy_Action>();
    skill.auto_action->kind = 1;
    skill.auto_action->skill_id = 3;
    skill.auto_action->condition_type = 4;
  }
  return skill;
}

RPG::Item SampleItem() {
  RPG::Item item("Potion", 64);
  item.id = 1;
  item.description = "Restores 50 HP";
  item.special_price = 2;
  item.occasion = 0;
  item.variance = 7.5f;
  item.absorb_damage = true;
  item.minus_state_set = {9};
  item.extra_value = 4;
  item.price = 30;
  // The flag is true in a new item, so false is the value that proves it was stored.
  item.flag_e = false;
  item.int_q = -8;
  item.int_v = 11;
  return item;
}

RPG::Weapon SampleWeapon() {
  RPG::Weapon weapon("Bronze Sword", 1);
  weapon.id = 1;
  weapon.price = 100;
  weapon.element_set = {1};
  weapon.state_set = {4, 6};
  weapon.animation_id = 7;
  weapon.clip_name = "slash";
  return weapon;
}

RPG::Armor SampleArmor() {
  RPG::Armor armor("Leather Vest", 130);
  armor.id = 2;
  armor.price = 80;
  armor.int_d = 3;
  armor.state_set = {2};
  return armor;
}

RPG::Perk SamplePerk() {
  RPG::Perk perk("Toughness", 5);
  perk.required_rank = 4;
  perk.cost = 3;
  // One effect has five parameters and the other none, so the length must be stored with each
  // effect.
  perk.effects = {{2, {10, 0, 0, 0, 0}}, {7, {}}};
  return perk;
}

// The integer, text and text-array parameters of a command as one line, to compare parameter arrays.
std::string Describe(const std::vector<RPG::ParameterValue>& parameters) {
  // Each parameter adds its text and a semicolon, for example "5;'t';7;-9L;[1];". A long ends in L
  // to set it apart from an int, and a text array shows only its size. Other kinds add a bare
  // semicolon, so positions stay visible.
  std::string text;
  for (const RPG::ParameterValue& value : parameters) {
    if (const auto* i = std::get_if<int32_t>(&value)) text += std::to_string(*i);
    if (const auto* l = std::get_if<int64_t>(&value)) text += std::to_string(*l) + "L";
    if (const auto* s = std::get_if<std::string>(&value)) text += "'" + *s + "'";
    if (const auto* a = std::get_if<std::vector<std::string>>(&value)) text += "[" + std::to_string(a->size()) + "]";
    text += ";";
  }
  return text;
}

TEST(MapEventItemRecords, EveryRecordKindRoundTripsByteForByte) {
  RPG::MapInfo info;
  info.name = "Brookvale";
  info.info_int_a = 1;
  info.info_flag = true;
  info.info_int_d = -5;
  RPG::CommonEvent common;
  common.id = 2;
  common.name = "heal";
  common.trigger = 2;
  common.switch_id = 12;
  // The command goes to the front because a new common event already has one entry, which stays
  // last.
  common.list.insert(common.list.begin(), FullCommand());
  // This map was read but not digested, so its event index is still empty and writing has to take
  // the events from what was read.
  const RPG::Map undigested = Read<RPG::Map>(Bytes(SampleMap()));
  RPG::Event no_pages;
  // A new event starts with one page, so an empty list has to be made explicitly.
  no_pages.pages.clear();

  const std::vector<RoundTripCase> cases = {
      Case("enemy action", *SampleSkill(true).auto_action),
      Case("sound reference", RPG::SE("door", 60, 120)),
      Case("map info", info),
      Case("rumble point", RPG::RumblePoint(3, 9)),
      Case("move route", SampleRoute()),
      Case("event command", FullCommand()),
      Case("event page", SampleEvent(1, "").pages[0]),
      Case("event", SampleEvent(5, "a long name after the pages")),
      Case("event without pages", no_pages),
      Case("common event", common),
      Case("digested map", SampleMap()),
      Case("map read and not yet digested", undigested),
      Case("item", SampleItem()),
      Case("skill with auto action", SampleSkill(true)),
      Case("skill without auto action", SampleSkill(false)),
      Case("weapon", SampleWeapon()),
      Case("armour", SampleArmor()),
      Case("perk", SamplePerk()),
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = c.write();
    // Equal bytes mean that nothing the file form holds was lost or moved by reading.
    EXPECT_EQ(c.reread(bytes), bytes);
  }
}

TEST(MapEventItemRecords, SoundReferencesAndEnemyActionsHaveTheirFieldOrder) {
  RPG::Enemy_Action action;
  EXPECT_EQ(Bytes(action), Fields().Int32s({0, 0, 1, 0, 0, 100, 0, 0, 100, 5}).bytes());
  // The answer depends on the kind: 0 is no skill and 1 is a skill, while the skill id stays 0 in
  // both checks.
  EXPECT_FALSE(action.get_skill());
  action.kind = 1;
  EXPECT_TRUE(action.get_skill());

  // No pitch was given, and 100 is filled in.
  EXPECT_EQ(Bytes(RPG::BGM("town", 80)), Fields().Strings({"town"}).Int32s({80, 100}).bytes());
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  RPG::AudioFile::WriteEmpty(writer);
  // The empty reference has pitch 0, unlike the 100 of a sound built without a pitch.
  EXPECT_EQ(stream.ToArray(), Fields().Strings({""}).Int32s({0, 0}).bytes());
}

TEST(MapEventItemRecords, EventCommandListsAreStoredAmbienceBeforeJingles) {
  // code, indent, four empty plain lists, one SE, no BGM, one BGS, one ME, then the rest empty.
  Fields fields;
  // After the SE with 1 and 2 come a 0 for the missing BGM, a 1 with the BGS and its 3 and 4, and
  // the 1 that counts the ME.
  fields.Int32s({250, 1, 0, 0, 0, 0, 1}).Strings({"se"}).Int32s({1, 2, 0, 1}).Strings({"bgs"}).Int32s({3, 4, 1});
  // The ME takes 5 and 6, the five zeros are the remaining empty lists, and the final 3 counts the
  // kinds 4, 9 and 10.
  fields.Strings({"me"}).Int32s({5, 6, 0, 0, 0, 0, 0, 3, 4, 9, 10});
  RPG::EventCommand command = Read<RPG::EventCommand>(fields.bytes());
  ASSERT_EQ(command.bgs_params.size(), 1u);
  EXPECT_EQ(command.bgs_params[0].name, "bgs");
  ASSERT_EQ(command.me_params.size(), 1u);
  EXPECT_EQ(command.me_params[0].volume, 5);
  command.DigestParameters();
  ASSERT_EQ(command.parameters.size(), 3u);
  EXPECT_EQ(std::get<RPG::SE>(command.parameters[0]).name, "se");
  // Kind 9 comes before kind 10, so the ME precedes the BGS in the parameters, the reverse of
  // their order in the file.
  EXPECT_EQ(std::get<RPG::ME>(command.parameters[1]).name, "me");
  EXPECT_EQ(std::get<RPG::BGS>(command.parameters[2]).name, "bgs");
}

TEST(CommandDigest, BuildsParametersInKindOrderAndKeepsTheTypedLists) {
  RPG::EventCommand command = TextCommand({0, 2, 0}, {5, 7}, {"t"});
  // The second pass must give the same result, so the digest may neither use up the typed lists
  // nor append to the earlier parameters.
  for (int pass = 0; pass < 2; ++pass) {
    command.DigestParameters();
    ASSERT_EQ(command.parameters.size(), 3u);
    EXPECT_EQ(std::get<int32_t>(command.parameters[0]), 5);
    EXPECT_EQ(std::get<std::string>(command.parameters[1]), "t");
    EXPECT_EQ(std::get<int32_t>(command.parameters[2]), 7);
    EXPECT_EQ(command.int_params, (std::vector<int32_t>{5, 7}));
  }

  RPG::EventCommand full = FullCommand();
  full.DigestParameters();
  ASSERT_EQ(full.parameters.size(), 13u);
  // The variant's index is one more than the kind, because its first alternative is one that no
  // kind produces. Reordering the alternatives would break this relation.
  for (size_t kind = 0; kind < 13; ++kind) EXPECT_EQ(full.parameters[kind].index(), kind + 1) << "kind " << kind;
  EXPECT_EQ(std::get<std::vector<std::string>>(full.parameters[8]), (std::vector<std::string>{"yes", "no"}));
}

TEST(CommandDigest, UnknownKindsAddNothingAndNoKindsGiveNoParameters) {
  RPG::EventCommand empty;
  // A leftover parameter from earlier must go, even though there are no kinds to put anything in
  // its place.
  empty.parameters = {int32_t{1}};
  empty.DigestParameters();
  EXPECT_TRUE(empty.parameters.empty());

  // The kinds 13 and -1 are skipped without taking an item, so the 4 is still there for the 0
  // between them.
  RPG::EventCommand unknown = TextCommand({13, 0, -1}, {4}, {});
  unknown.DigestParameters();
  ASSERT_EQ(unknown.parameters.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(unknown.parameters[0]), 4);

  RPG::MoveCommand move;
  move.param_types = {8, 0};  // a text array is no move-command kind
  move.int_params = {6};
  move.DigestParameters();
  ASSERT_EQ(move.parameters.size(), 1u);
}

TEST(CommandDigest, AKindWithoutItemsLeftIsAnError) {
  // The first kind takes the 5, but the second asks for a text from an empty list.
  RPG::EventCommand command = TextCommand({0, 2}, {5}, {});
  EXPECT_THROW(command.DigestParameters(), Common::FormatError);
}

TEST(CommandDigest, AMoveRouteParameterIsDigestedWithItsCommand) {
  RPG::MoveCommand command;
  command.move_route_params = {std::make_shared<RPG::MoveRoute>(SampleRoute())};
  command.param_types = {7};
  command.DigestParameters();
  // The parameter is a shared pointer to a route, and digesting the outer command also digests the
  // commands inside that route.
  const auto& route = std::get<std::shared_ptr<RPG::MoveRoute>>(command.parameters.at(0));
  EXPECT_EQ(route->list[0].parameters.size(), 2u);
  EXPECT_EQ(std::get<int32_t>(route->list[0].parameters[1]), -1);
}

TEST(CommandDigest, ReverseDigestRebuildsTheTypedLists) {
  RPG::EventCommand command = FullCommand();
  // The command starts with every typed list filled, so anything that the reverse step fails to
  // clear shows up in the checks below.
  command.parameters = {int32_t{5}, std::string("t"), int32_t{7}, int64_t{-9}, std::vector<std::string>{"a"}};
  command.ReverseDigest();
  // The parameters are int, text, int, long and text array, hence the kinds 0, 2, 0, 1, 8. The two
  // integers share one list and keep their order.
  EXPECT_EQ(command.param_types, (std::vector<int32_t>{0, 2, 0, 1, 8}));
  EXPECT_EQ(command.int_params, (std::vector<int32_t>{5, 7}));
  EXPECT_EQ(command.string_params, std::vector<std::string>{"t"});
  EXPECT_EQ(command.long_params, std::vector<int64_t>{-9});
  EXPECT_EQ(command.string_array_params.size(), 1u);
  EXPECT_TRUE(command.bool_params.empty() && command.se_params.empty() && command.me_params.empty() &&
              command.bgs_params.empty() && command.move_route_params.empty() && command.tone_params.empty());

  // Written and read back, the rebuilt lists digest to the same parameters.
  RPG::EventCommand back = Read<RPG::EventCommand>(Bytes(command));
  back.DigestParameters();
  EXPECT_EQ(Describe(back.parameters), "5;'t';7;-9L;[1];");
}

TEST(CommandDigest, ReverseDigestRefusesKindsItCannotStore) {
  // A bool and a sound can be digested but not turned back, and an empty value has no kind at all.
  // The valid integer in front does not save the command.
  for (const RPG::ParameterValue& value : {RPG::ParameterValue(true), RPG::ParameterValue(),
                                           RPG::ParameterValue(RPG::SE("x", 1, 1))}) {
    RPG::EventCommand command;
    command.parameters = {int32_t{1}, value};
    EXPECT_THROW(command.ReverseDigest(), std::invalid_argument);
  }
  RPG::MoveCommand move;
  move.parameters = {std::vector<std::string>{"a"}};  // text arrays belong to event commands only
  EXPECT_THROW(move.ReverseDigest(), std::invalid_argument);
}

TEST(MoveRoute, NewRoutesRepeatAndReadRoutesKeepTheirFlag) {
  const RPG::MoveRoute route;
  EXPECT_TRUE(route.repeat);
  ASSERT_EQ(route.list.size(), 1u);
  // The one command of a new route has code 0, the same as the entry that SampleRoute appends as
  // the end.
  EXPECT_EQ(route.list[0].code, 0);
  EXPECT_FALSE(Read<RPG::MoveRoute>(Bytes(SampleRoute())).repeat);
}

TEST(EventRecords, DefaultsAndStoredFlagsReadBackAsWritten) {
  const RPG::Event fresh;
  ASSERT_EQ(fresh.pages.size(), 1u);
  EXPECT_TRUE(fresh.needs_update);
  EXPECT_TRUE(fresh.pages[0].walk_anime);
  EXPECT_EQ(fresh.pages[0].graphic.direction, 2);
  EXPECT_EQ(fresh.pages[0].condition.self_switch_ch, u'A');
  EXPECT_EQ(RPG::CommonEvent().list.size(), 1u);

  // A length of 300 does not fit into one byte, so this also covers a longer length prefix.
  const RPG::Event back = Read<RPG::Event>(Bytes(SampleEvent(4, std::string(300, 'n'))));
  ASSERT_EQ(back.pages.size(), 2u);
  EXPECT_FALSE(back.pages[0].walk_anime);
  EXPECT_EQ(back.pages[0].condition.self_switch_ch, u'\u00e9');
  EXPECT_EQ(back.pages[0].list.size(), 2u);
  EXPECT_EQ(back.name.size(), 300u);

  RPG::Event no_pages;
  no_pages.pages.clear();
  // Reading must not bring back the default page when the stored count is zero.
  EXPECT_TRUE(Read<RPG::Event>(Bytes(no_pages)).pages.empty());
}

TEST(EventRecords, CommonEventArrayIsACountOfRecordsWithoutFlags) {
  RPG::CommonEvent first;
  first.id = 1;
  RPG::CommonEvent second;
  second.id = 2;
  second.name = "call";
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  // The count is followed directly by the records, with no presence byte as in the database
  // arrays, so this form cannot express an absent event.
  writer.WriteInt32(2);
  first.binary_write(writer);
  second.binary_write(writer);
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  const std::vector<RPG::CommonEvent> events = RPG::CommonEvent::LoadArray(reader);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].name, "call");
}

TEST(MapRecords, DigestIndexesEventsByIdInFileOrderAndDigestsTheirCommands) {
  RPG::Map map = Read<RPG::Map>(Bytes(SampleMap()));
  EXPECT_FALSE(map.digested());
  // Reading alone leaves the index empty, so code that looks up events has to digest the map
  // first.
  EXPECT_TRUE(map.events.empty());
  map.DigestParameters();
  EXPECT_TRUE(map.digested());
  std::vector<int32_t> ids;
  for (const auto& [id, event] : map.events) ids.push_back(id);
  // Iteration follows the order in the file, 7 then 3, while lookup still goes by id.
  EXPECT_EQ(ids, (std::vector<int32_t>{7, 3}));
  EXPECT_EQ(map.events.at(3).name, "chest");
  const auto& parameters = map.events.at(7).pages[0].list[0].parameters;
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(std::get<std::string>(parameters[1]), "Welcome");

  map.events.at(3).name = "changed";
  map.DigestParameters();  // already digested: nothing happens
  // A second real digest would have rebuilt the event from the file form and given it the name
  // "chest" again.
  EXPECT_EQ(map.events.at(3).name, "changed");
}

TEST(MapRecords, AMapBuiltAtRunTimeIsWrittenWithItsEvents) {
  RPG::Map map(10, 8);
  // The map is digested while it is still empty. The events added to the index afterwards are then
  // the ones that get written.
  map.DigestParameters();
  RPG::Event event;
  event.id = 12;
  event.pages[0].list = {RPG::EventCommand()};
  event.pages[0].list[0].code = 201;
  event.pages[0].list[0].parameters = {int32_t{3}, std::string("north"), int32_t{4}};
  // Files hold only the typed lists, so without this step the three parameters would be missing
  // after the map is read.
  event.ReverseDigest();
  map.events.add(12, event);

  RPG::Map back = Read<RPG::Map>(Bytes(map));
  back.DigestParameters();
  ASSERT_TRUE(back.events.contains(12));
  EXPECT_EQ(Describe(back.events.at(12).pages[0].list[0].parameters), "3;'north';4;");
}

TEST(MapRecords, AMapWrittenBeforeItsDigestKeepsItsEvents) {
  RPG::Map map = Read<RPG::Map>(Bytes(SampleMap()));
  // The map is written without a digest in between, so its events have to be carried over from the
  // first read.
  RPG::Map again = Read<RPG::Map>(Bytes(map));
  again.DigestParameters();
  EXPECT_EQ(again.events.size(), 2u);
}

TEST(MapRecords, RumbleCountZeroReadsAsAbsentAndAbsentWritesZero) {
  RPG::Map map(3, 3);
  // The list is present but empty. Its count of zero is the same as for an absent list, so the
  // difference cannot survive a round trip.
  map.rumble_points = std::vector<RPG::RumblePoint>();
  const std::vector<uint8_t> bytes = Bytes(map);
  const RPG::Map back = Read<RPG::Map>(bytes);
  EXPECT_FALSE(back.rumble_points.has_value());
  EXPECT_EQ(Bytes(back), bytes);
  // The last two fields: no rumble points, no camera areas.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), Fields().Int32s({0, 0}).bytes());
}

TEST(MapRecords, AbsentSoundReferencesAreWrittenEmptyAndReadAsReferences) {
  const RPG::Map back = Read<RPG::Map>(Bytes(RPG::Map()));
  ASSERT_TRUE(back.bgm.has_value());
  EXPECT_EQ(back.bgm->name, "");
  // The absent sound becomes an empty reference with volume 0, so having a value does not mean
  // that there is music to play.
  EXPECT_EQ(back.bgm->volume, 0);
  EXPECT_EQ(back.encounter_step, 30);
}

TEST(MapRecords, GeneratedMapsAreDeterministic) {
  const RPG::Map first(3);
  // The same argument must give the same size and the same cells, so the result may not depend on
  // a clock or on earlier calls.
  const RPG::Map second(3);
  EXPECT_GE(first.width, 25);
  EXPECT_LT(first.width, 100);
  EXPECT_GE(first.height, 15);
  EXPECT_LT(first.height, 100);
  EXPECT_EQ(first.width, second.width);
  EXPECT_EQ(first.height, second.height);
  EXPECT_EQ(first.data.cells(), second.data.cells());
  EXPECT_EQ(first.encounter_step, 0);
  // The far corner on layer 1 is 0, not the -1 of a cell outside, so the table covers the whole
  // map.
  EXPECT_EQ(first.getValue(first.width - 1, first.height - 1, 1), 0);

  const RPG::Map serial(16, 512);
  EXPECT_EQ(serial.getValue(1, 1, 0), 17);
  // Layer 0 holds column plus row times width: 1 + 1 * 16 = 17 for the first check, and 15 + 511 *
  // 16 = 8191 for the last cell.
  EXPECT_EQ(serial.getValue(15, 511, 0), 15 + 511 * 16);
  EXPECT_EQ(serial.getValue(1, 1, 2), 0);
  // Column 16 is one past the width and layer 3 one past the last layer. Both give -1 instead of
  // an error.
  EXPECT_EQ(serial.getValue(16, 0, 0), -1);
  EXPECT_EQ(serial.getValue(0, 0, 3), -1);
}

TEST(ItemRecords, LongNamesGetAShortName) {
  RPG::Item item;
  item.name = std::string(20, 'a');
  // Twenty characters is the longest name that gets no short form.
  EXPECT_FALSE(Read<RPG::Item>(Bytes(item)).short_name.has_value());
  item.name = std::string(21, 'b');
  // From 21 characters on, the first 16 are kept and the mark is added.
  EXPECT_EQ(Read<RPG::Item>(Bytes(item)).short_name, std::string(16, 'b') + RPG::Extensions::kContinuationMark);
  // The count goes by characters: this name has 21, so it is shortened too, and the cut after 16
  // does not touch the two-byte letter.
  item.name = std::string(20, 'c') + "\u00e9";  // 21 characters, 22 bytes
  EXPECT_EQ(Read<RPG::Item>(Bytes(item)).short_name, std::string(16, 'c') + RPG::Extensions::kContinuationMark);
}

TEST(ItemRecords, BaseFieldsComeFirstThenTheKindsOwn) {
  RPG::Perk perk("Guard", 5);
  perk.id = 3;
  perk.base_name = "guard";
  perk.description = "d";
  perk.text_b = "b";
  perk.int_a = 1;
  perk.priority = 2;
  perk.special_price = 4;
  perk.text_c = "c";
  perk.required_rank = 6;
  perk.cost = 7;
  perk.effects = {{9, {10, 11}}};
  Fields expected;
  // The base part is the id, both names, the icon 5, two texts, three numbers and one more text.
  // Distinct values make a swapped pair visible.
  expected.Int32s({3}).Strings({"guard", "Guard"}).Int32s({5}).Strings({"d", "b"}).Int32s({1, 2, 4}).Strings({"c"});
  // The perk's own part follows: rank 6, cost 7, one effect, its kind 9, its parameter count 2,
  // and then 10 and 11.
  expected.Int32s({6, 7, 1, 9, 2, 10, 11});
  EXPECT_EQ(Bytes(perk), expected.bytes());
}

TEST(ItemRecords, AnArmourIsStoredAsPlainEquipment) {
  const RPG::Armor armor = SampleArmor();
  // The bytes match those written through the base class, so an armour adds nothing to the file
  // and can be read back as an Equip.
  EXPECT_EQ(Bytes(armor), Bytes(static_cast<const RPG::Equip&>(armor)));
  EXPECT_EQ(Read<RPG::Equip>(Bytes(armor)).state_set, armor.state_set);
}

TEST(ItemRecords, NewRecordsHaveTheirDefaults) {
  const RPG::Item item;
  EXPECT_EQ(item.scope, 7);
  EXPECT_TRUE(item.flag_e);
  EXPECT_EQ(item.int_s, 2);
  EXPECT_EQ(item.battleback_id, -1);
  EXPECT_EQ(item.variance, 20.0f);
  const RPG::Skill skill("Cure", 9);
  // The constructor puts the one given text into both names.
  EXPECT_EQ(skill.base_name, "Cure");
  EXPECT_EQ(skill.name, "Cure");
  EXPECT_EQ(skill.icon_index, 9);
  EXPECT_EQ(skill.int_w, 100);
  EXPECT_EQ(skill.int_ac, 1);
  // A skill starts with scope 0, while an item starts with 7.
  EXPECT_EQ(skill.scope, 0);
}

TEST(ItemRecords, SkillAutoActionAndFlags) {
  EXPECT_EQ(Read<RPG::Skill>(Bytes(SampleSkill(false))).auto_action, nullptr);
  const RPG::Skill back = Read<RPG::Skill>(Bytes(SampleSkill(true)));
  ASSERT_NE(back.auto_action, nullptr);
  EXPECT_EQ(Bytes(*back.auto_action), Bytes(*SampleSkill(true).auto_action));
  EXPECT_TRUE(back.get_isPassive());
  EXPECT_TRUE(back.get_triggered_by_targeting());
  EXPECT_TRUE(back.get_no_hate());
  // The clone points to the same action object, so a change made through one skill is seen by the
  // other.
  EXPECT_EQ(back.Clone().auto_action, back.auto_action);
  EXPECT_TRUE(RPG::Skill().isEmptySkill());
  // A skill counts as empty when it is new, and also when it carries the special name.
  EXPECT_TRUE(RPG::Skill(RPG::Skill::kEmptySkillName, 0).isEmptySkill());
  EXPECT_FALSE(back.isEmptySkill());
}

TEST(ItemRecords, ScopeAndOccasionPredicates) {
  struct ScopeCase {
    int32_t scope;
    bool opponent, friend_, one, random, all, selection, friend_summon, all_summons;
  };
  // Having one target does not imply a choice: scopes 1 and 9 need a selection, but 4 picks its
  // one target at random and 11 needs none either. Scope 15 answers no to everything, just like 0.
  const ScopeCase cases[] = {
      {1, true, false, true, false, false, true, false, false},   {2, true, false, false, false, true, false, false, false},
      {4, true, false, true, true, false, false, false, false},   {5, true, false, false, true, false, false, false, false},
      {8, false, true, false, false, true, false, false, false},  {9, false, true, true, false, false, true, false, false},
      {11, false, true, true, false, false, false, false, false}, {15, false, false, false, false, false, false, false, false},
      {16, false, true, true, false, false, true, true, false},   {17, false, true, false, false, false, false, true, true},
      {0, false, false, false, false, false, false, false, false},
  };
  for (const ScopeCase& c : cases) {
    RPG::UsableItem item;
    item.scope = c.scope;
    SCOPED_TRACE(c.scope);
    EXPECT_EQ(item.for_opponent(), c.opponent);
    EXPECT_EQ(item.for_friend(), c.friend_);
    EXPECT_EQ(item.for_one(), c.one);
    EXPECT_EQ(item.for_random(), c.random);
    EXPECT_EQ(item.for_all(), c.all);
    EXPECT_EQ(item.need_selection(), c.selection);
    EXPECT_EQ(item.for_friend_summon(), c.friend_summon);
    EXPECT_EQ(item.for_all_summons(), c.all_summons);
  }
  RPG::UsableItem item;
  // The four occasions cover both answers in each combination: 0 is battle and menu, 1 battle
  // only, 2 menu only and 3 neither.
  for (auto [occasion, battle, menu] : {std::tuple{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}}) {
    item.occasion = occasion;
    EXPECT_EQ(item.battle_ok(), battle) << occasion;
    EXPECT_EQ(item.menu_ok(), menu) << occasion;
  }
}

TEST(PerkRecords, EffectsKeepTheirStoredParameterLists) {
  const RPG::Perk back = Read<RPG::Perk>(Bytes(SamplePerk()));
  ASSERT_EQ(back.effects.size(), 2u);
  EXPECT_EQ(back.effects[0].params, (std::vector<int32_t>{10, 0, 0, 0, 0}));
  // The empty list stays empty, although a new effect starts with five parameters, so reading must
  // replace the default list.
  EXPECT_TRUE(back.effects[1].params.empty());
  EXPECT_EQ(RPG::Perk_PerkEffect().params.size(), 5u);
  EXPECT_TRUE(Read<RPG::Perk>(Bytes(RPG::Perk())).effects.empty());
}

TEST(PerkRecords, PointBudgetGrowsWithRank) {
  // From rank 10 on the values fit 15 + (rank - 10) / 3 in whole numbers: 41 gives 15 + 10 = 25
  // and 44 gives 15 + 11 = 26. Rank 0 starts at 10.
  for (auto [rank, budget] : {std::pair{0, 10}, {10, 15}, {11, 15}, {13, 16}, {40, 25}, {41, 25}, {44, 26}}) {
    EXPECT_EQ(RPG::Perk::point_budget(rank), budget) << rank;
  }
}

TEST(MapEventItemRecords, ArrayFilesOfItemRecordsLoadThroughTheDatabaseReader) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  writer.WriteInt32(3);
  // The absent slot is this single byte, with no record behind it.
  writer.WriteBoolean(false);
  for (const RPG::Skill& skill : {SampleSkill(true), SampleSkill(false)}) {
    writer.WriteBoolean(true);
    skill.binary_write(writer);
  }
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  const auto skills = XnaExtensions::ReadRecordArray<RPG::Skill>(reader);
  ASSERT_EQ(skills.size(), 3u);
  EXPECT_EQ(skills[0], nullptr);
  // The last skill follows one that has an action, so it matches only if the reader took exactly
  // the bytes of that optional part.
  EXPECT_EQ(Bytes(*skills[2]), Bytes(SampleSkill(false)));
}

}  // namespace
