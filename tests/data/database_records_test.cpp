// Actors, classes, enemies, states, secrets, areas, the system record, animations, battle graphics
// and particles: their file forms, the older enemy layout and the defaults of new records.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "data/actor.h"
#include "data/animation.h"
#include "data/animation_event.h"
#include "data/area.h"
#include "data/battle_clip.h"
#include "data/battle_graphics.h"
#include "data/class.h"
#include "data/enemy.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "data/secret.h"
#include "data/state.h"
#include "data/system.h"
#include "data/troop.h"
#include "data/xna_extensions.h"
#include "record_bytes.h"

namespace {

using record_bytes::Bytes;
using record_bytes::Case;
using record_bytes::Fields;
using record_bytes::Read;
using record_bytes::RoundTripCase;

// Records are built in code, written to bytes, read again and compared, with the helpers of
// record_bytes: Bytes writes a record, Read parses one, Fields lays out expected bytes by hand and
// Case wraps a record for the round-trip loop. The Sample functions return a fresh record on each
// call, filled largely with non-default values, and several tests rely on their exact numbers. One
// broad test sends the record kinds through a round trip. The tests after it pin down what that
// cannot show: exact byte layouts, defaults, the enemy's marker and level tag, and the digest of
// troop commands.
RPG::Actor SampleActor() {
  RPG::Actor actor;
  actor.id = 2;
  actor.name = "Mira";
  actor.class_id = 3;
  actor.initial_level = 4;
  actor.character_name = "hero_mira";
  actor.character_index = 5;
  actor.face_name = "faces";
  actor.face_index = 6;
  actor.parameters.set(0, 1, 0, 999);
  actor.int_g = -7;
  actor.flag_c = true;
  actor.flag_f = true;
  return actor;
}

RPG::Class SampleClass() {
  RPG::Class cls;
  cls.id = 1;
  cls.name = "Fencer";
  cls.int_a = 9;
  cls.int_list_a = {1, 2};
  cls.int_list_b = {-3};
  cls.element_ranks = RPG::Table(4);
  // The table has one dimension of four cells, so the other two indices stay 0 and only the third
  // cell is changed.
  cls.element_ranks.set(2, 0, 0, 5);
  cls.learnings = {RPG::Learning(), RPG::Learning()};
  // The first learning keeps its defaults, so a default entry and a filled one stand side by side
  // in the list.
  cls.learnings[1].level = 7;
  cls.learnings[1].skill_id = 12;
  cls.flag_a = true;
  cls.text_a = "notes";
  return cls;
}

// Many tests below share this enemy and depend on its details. Its id 8 lies under the marker
// value 1000, so it is written in the plain layout. Its level 7 is a whole number and survives the
// file form unchanged. Its three tags, one of them empty, appear literally in the expected bytes
// of the level tag test.
RPG::Enemy SampleEnemy() {
  RPG::Enemy enemy;
  enemy.id = 8;
  enemy.name = "slime";
  enemy.display_name = "Green Slime";
  enemy.battler_name = "slime_green";
  enemy.stats = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Only the second drop is filled in, so the list holds a default entry followed by a changed
  // one.
  enemy.drop_items.resize(2);
  enemy.drop_items[1].kind = RPG::Enemy_DropItem::Weapon;
  enemy.drop_items[1].chance = 25;
  enemy.no_initial_mp = true;
  enemy.element_ranks = RPG::Table(3);
  enemy.state_resist = {2, 2, 5};
  enemy.actions.resize(1);
  enemy.actions[0].kind = 1;
  enemy.actions[0].skill_id = 4;
  enemy.weapon_id = 3;
  enemy.hidden_hp = true;
  enemy.tags = {"boss", "", "slimy"};
  enemy.level = 7;
  return enemy;
}

RPG::State SampleState() {
  RPG::State state;
  state.id = 3;
  state.name = "poison";
  state.display_name = "Poisoned";
  state.param_list = {1, 4};
  state.offset_enabled = true;
  state.clear_removes = false;
  state.duration = 35;
  state.text_3 = "is poisoned";
  state.element_list = {2, -3};
  state.offset_states = {9};
  state.hp_slip = -12;
  state.mp_slip = 3;
  state.int_k = 1;
  return state;
}

RPG::Area SampleArea() {
  RPG::Area area;
  area.id = 4;
  area.name = "2_meadow";
  area.map_id = 3;
  // Left, top, width and height are all different, so swapped fields would show. The containment
  // test works out its borders from these numbers.
  area.rect = {5, 6, 7, 8};
  area.encounter_list = {1, 1, 2};
  area.group = 2;
  return area;
}

RPG::System SampleSystem() {
  RPG::System system;
  system.party_members = {1, 2, 3};
  // An absent, an empty and a filled text stand next to each other, the three states a slot of
  // this list can have.
  system.text_list_b = {std::nullopt, "", "sword"};
  system.vehicle_2.character_name = "ship";
  system.vehicle_2.bgm = RPG::BGM("sea", 80, 90);
  system.vehicle_2.start_map_id = 5;
  system.gameover_me = RPG::ME("defeat", 70);
  // Two slots replace the twenty of a new record, so reading must follow the stored count. The
  // absent sound is written as an empty reference, which gives the same bytes when it is written
  // again.
  system.sounds = {RPG::SE("cursor", 60), std::nullopt};
  system.start_map_id = 2;
  system.start_x = 9;
  system.start_y = 11;
  // Index 32 is the last of the 33 terms, so a list cut one short would lose this text.
  system.terms.terms[32] = "Gold";
  system.int_d = 4;
  return system;
}

RPG::Animation SampleAnimation() {
  RPG::Animation animation;
  animation.id = 1;
  animation.name = "slash";
  animation.animation1_name = "anim_slash";
  animation.animation2_hue = 40;
  animation.position = RPG::Animation::Bottom;
  animation.frame_max = 2;
  animation.frames.resize(2);
  // The first frame keeps its empty table while the second has 8 by 2 cells, so each frame has to
  // carry its own table size.
  animation.frames[1].cell_data = RPG::Table(8, 2);
  animation.frames[1].cell_data.set(1, 1, 0, 48);
  animation.timings.resize(2);
  // Only the first timing has a sound, which puts a filled and an unset reference into the same
  // list.
  animation.timings[0].se = RPG::SE("slash", 90, 110);
  animation.timings[1].frame = 1;
  animation.timings[1].flash_scope = RPG::Timing::Screen;
  animation.timings[1].flash_color = RPG::MyColor(255, 0, 0, 128);
  return animation;
}

// The paired arguments get different values, such as 0.25 and 0.75 or Self and Target, so a pair
// swapped on reading would change the bytes written afterwards.
RPG::AnimationEvent SampleEvent() {
  RPG::AnimationEvent event("dash", 0.25f, 0.75f, RPG::EventType::Jump, RPG::RelativeTo::Self, RPG::RelativeTo::Target,
                            {1, 2, 3}, {-4, 5.5f, 0}, 10, 370, -3, 0.5f, 2, {40, 60});
  event.name = "jump_in";
  return event;
}

RPG::Particle_Data SampleParticle() {
  RPG::Particle_Data particle;
  particle.id = 1;
  particle.name = "spark";
  particle.life = RPG::Dist(30, 5);
  // This distribution names its kind, while the two-argument ones keep the default, so both forms
  // go through the round trip.
  particle.acceleration_y = RPG::Dist(0.1f, 0.02f, RPG::Dist::Gaussian);
  particle.opacity = RPG::Dist(200, 0);
  particle.opacity_change = RPG::Dist(-4, 1);
  particle.icon_index = 17;
  particle.int_a = 2;
  return particle;
}

RPG::Particle_Generator_Data SampleGenerator() {
  RPG::Particle_Generator_Data generator;
  generator.id = 1;
  generator.name = "fountain";
  generator.y_offset = RPG::Dist(-0.5f, 0.1f);
  generator.speed = RPG::Dist(2, 0.5f, RPG::Dist::Gaussian);
  generator.angle = RPG::Dist(-1.57f, 0.3f);
  return generator;
}

RPG::Troop SampleTroop() {
  RPG::Troop troop;
  troop.id = 2;
  troop.name = "Slimes x2";
  troop.members.resize(2);
  troop.members[1].x = 320;
  troop.members[1].y = 200;
  troop.members[1].immortal = true;
  // A new troop already has one page, so the reference is valid at once. It must not be used after
  // the page list has grown, since growth may move the pages.
  RPG::Page& page = troop.pages[0];
  page.condition.turn_valid = true;
  page.condition.turn_a = 2;
  page.condition.turn_b = 3;
  page.span = 2;
  RPG::EventCommand message;
  message.code = 101;
  message.int_params = {5};
  message.string_params = {"Ready?"};
  // The kinds give the order in which the typed lists are drawn on: first an integer, then a text.
  // There must be one stored value for each kind listed.
  message.param_types = {RPG::kParamInt, RPG::kParamString};
  // The second command is a default one without parameters, which the digest test uses to check
  // that nothing is made up for it.
  page.list = {message, RPG::EventCommand()};
  return troop;
}

TEST(DatabaseRecords, EveryKindRoundTripsByteForByte) {
  RPG::BattleClip clip;
  clip.name = "attack";
  // A clip part may be absent or empty, and the list holds both beside two named parts.
  clip.parts = {"step_in", std::nullopt, "", "slash"};
  RPG::BattleGraphics graphics;
  graphics.name = "slime";
  graphics.point_c = {7, -9};
  graphics.float_b = 0.75f;
  RPG::Secret secret;
  secret.value_1 = 3;
  secret.value_7 = -1;
  const std::vector<RoundTripCase> cases = {
      Case("actor", SampleActor()),         Case("new actor", RPG::Actor()),
      Case("class", SampleClass()),         Case("new class", RPG::Class()),
      Case("enemy", SampleEnemy()),         Case("new enemy", RPG::Enemy()),
      Case("state", SampleState()),         Case("secret", secret),
      Case("area", SampleArea()),           Case("system", SampleSystem()),
      Case("animation", SampleAnimation()), Case("new animation", RPG::Animation()),
      Case("event", SampleEvent()),         Case("new event", RPG::AnimationEvent()),
      Case("clip", clip),                   Case("battle graphics", graphics),
      Case("particle", SampleParticle()),   Case("generator", SampleGenerator()),
      Case("troop", SampleTroop()),         Case("new troop", RPG::Troop()),
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = c.write();
    // Comparing bytes works for every kind without an equality operator. A value that was misread,
    // or put into the wrong field, shows up when the record is written the second time.
    EXPECT_EQ(c.reread(bytes), bytes);
  }
}

TEST(DatabaseRecords, ArraysLoadThroughTheDatabaseLoaderForm) {
  // Slot count, then per slot a presence flag and the record: an absent slot stays empty.
  const std::vector<std::unique_ptr<RPG::Enemy>> slots = [] {
    // The slots are pushed one by one because an initializer list would have to copy the move-only
    // pointers. The lambda lets the finished vector be const.
    std::vector<std::unique_ptr<RPG::Enemy>> enemies;
    enemies.push_back(nullptr);
    enemies.push_back(std::make_unique<RPG::Enemy>(SampleEnemy()));
    return enemies;
  }();
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  BinaryExtensions::binary_write(slots, writer);
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  const auto loaded = XnaExtensions::ReadRecordArray<RPG::Enemy>(reader);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], nullptr);
  // The records are compared through their bytes, which covers all the fields that the file form
  // holds.
  EXPECT_EQ(Bytes(*loaded[1]), Bytes(SampleEnemy()));
}

TEST(DatabaseRecords, LoadArrayReadsRecordsWithoutPresenceFlags) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  // This form is a count followed directly by the records. A presence byte before each one, as in
  // the database arrays, would shift the fields that follow.
  writer.WriteInt32(2);
  SampleArea().binary_write(writer);
  RPG::Area().binary_write(writer);
  stream.SetPosition(0);
  Common::BinaryReader reader(stream);
  const auto areas = RPG::Area::LoadArray(reader);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0]->name, "2_meadow");
  // The second area was written with its defaults, and 1 is the default group.
  EXPECT_EQ(areas[1]->group, 1);
  // Nothing may be left over, which shows that each record consumed exactly the bytes it wrote.
  EXPECT_EQ(stream.Position(), stream.Length());
}

TEST(Actor, NewActorHasTheDefaultParameterCurves) {
  const RPG::Actor actor;
  struct Expected {
    int32_t kind, level, value;
  };
  // The expected values fit straight lines cut to whole numbers. Kind 0 is 400 + 50 * 99 = 5350 at
  // level 99 and kind 1 is 80 + 10 * 99 = 1070. Kind 2 is 15 + 1.25 * 99 = 138.75, kept as 138,
  // and kind 4 is 20 + 2.5 * 99 = 267.5, kept as 267.
  for (const Expected& e : std::vector<Expected>{{0, 0, 400},
                                                 {0, 99, 5350},
                                                 {1, 0, 80},
                                                 {1, 99, 1070},
                                                 {2, 0, 15},
                                                 {3, 1, 16},
                                                 {2, 99, 138},
                                                 {4, 0, 20},
                                                 {5, 1, 22},
                                                 {4, 99, 267}}) {
    EXPECT_EQ(actor.parameters.get(e.kind, e.level), e.value) << "kind " << e.kind << " level " << e.level;
  }
  // The first index is the kind, 0 to 5, and the second the level, 0 to 99.
  EXPECT_EQ(actor.parameters.xsize(), 6);
  EXPECT_EQ(actor.parameters.ysize(), 100);
}

TEST(Actor, ReadingReplacesTheParameterTable) {
  RPG::Actor small = SampleActor();
  // A new actor already owns a table of 6 by 100, so a smaller one shows that reading replaces the
  // size along with the cells.
  small.parameters = RPG::Table(2, 3);
  const RPG::Actor back = Read<RPG::Actor>(Bytes(small));
  EXPECT_EQ(back.parameters.xsize(), 2);
  EXPECT_EQ(back.parameters.cells(), small.parameters.cells());
}

TEST(Class, NoLearningsWritesCountZero) {
  RPG::Class cls;
  cls.text_a = "x";
  const std::vector<uint8_t> bytes = Bytes(cls);
  // ... table_b, then the learning count 0, flag_a and text_a (its length 1, then "x").
  const std::vector<uint8_t> tail(bytes.end() - 7, bytes.end());
  // The seven bytes are four for the count, one for the flag, one for the text length and one for
  // the letter.
  EXPECT_EQ(tail, (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 'x'}));
  EXPECT_TRUE(Read<RPG::Class>(bytes).learnings.empty());
}

TEST(Enemy, VersionMarkerIsSkippedOnReadingAndNeverWritten) {
  const std::vector<uint8_t> plain = Bytes(SampleEnemy());
  // The marker 1000 and one further int32 before the id; the rest as in the plain layout.
  std::vector<uint8_t> marked = Fields().Int32s({1000}).bytes();
  // The first four bytes of the plain layout are the id, so it is lifted out and placed right
  // after the marker.
  marked.insert(marked.end(), plain.begin(), plain.begin() + 4);
  // The value -55 must vanish on reading. If it were taken for a field, every later field would be
  // shifted by four bytes.
  const std::vector<uint8_t> discarded = Fields().Int32s({-55}).bytes();
  marked.insert(marked.end(), discarded.begin(), discarded.end());
  marked.insert(marked.end(), plain.begin() + 4, plain.end());

  const RPG::Enemy enemy = Read<RPG::Enemy>(marked);
  EXPECT_EQ(enemy.id, 8);
  EXPECT_EQ(enemy.name, "slime");
  // The id 8 is under 1000, so the enemy is written in the plain layout again, although it was
  // read from the marked one.
  EXPECT_EQ(Bytes(enemy), plain);
}

TEST(Enemy, AnIdAboveThePlainIdsTravelsBehindTheMarker) {
  const std::vector<uint8_t> plain = Bytes(SampleEnemy());
  // An id of exactly 1000 could not be told from the marker in the plain layout, so the marked one
  // starts there. The largest int32 checks the upper end.
  for (const int32_t id : {1000, 4711, std::numeric_limits<int32_t>::max()}) {
    RPG::Enemy enemy = SampleEnemy();
    enemy.id = id;
    const std::vector<uint8_t> bytes = Bytes(enemy);
    // The marker, the id, an unused word, then the plain layout after its id.
    std::vector<uint8_t> expected = Fields().Int32s({1000, id, 0}).bytes();
    // Skipping four bytes drops the plain id, which the marked layout has already written.
    expected.insert(expected.end(), plain.begin() + 4, plain.end());
    EXPECT_EQ(bytes, expected) << id;
    const RPG::Enemy back = Read<RPG::Enemy>(bytes);
    EXPECT_EQ(back.id, id);
    EXPECT_EQ(back.name, "slime");
    EXPECT_EQ(Bytes(back), bytes);
    // The clone is checked as well, because it must keep a large id just as the file does.
    const std::unique_ptr<RPG::Enemy> clone = enemy.binary_clone();
    EXPECT_EQ(clone->id, id);
    EXPECT_EQ(Bytes(*clone), bytes);
  }
}

TEST(Enemy, LevelTravelsAsAnExtraTagOfItsWholePart) {
  RPG::Enemy enemy = SampleEnemy();
  enemy.level = 12.75f;
  const std::vector<uint8_t> bytes = Bytes(enemy);
  // The tail: a count of n + 1, the n tags, then the level tag.
  const std::vector<uint8_t> tail = Fields().Int32s({4}).Strings({"boss", "", "slimy", "LVL:12"}).bytes();
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<ptrdiff_t>(tail.size()), bytes.end()), tail);

  const RPG::Enemy back = Read<RPG::Enemy>(bytes);
  // The level 12.75 is written as "LVL:12", so the fraction is lost and 12 comes back.
  EXPECT_EQ(back.level, 12.0f);
  // The level tag is taken out again on reading. If it stayed, the list would gain one more tag on
  // each round trip.
  EXPECT_EQ(back.tags, enemy.tags);
  EXPECT_EQ(enemy.binary_clone()->level, 12.0f);
}

TEST(Enemy, ACloneIsWhatTheFileFormKeeps) {
  // A clone is a summon's own record: it must equal a round trip through the file form, whatever
  // the record holds.
  RPG::Enemy fractional = SampleEnemy();
  fractional.level = 12.75f;
  RPG::Enemy tagged = SampleEnemy();
  // The list itself holds a text shaped like a level tag, beside the real level of 7. The test
  // does not say which of them wins, only that the clone and the file form agree.
  tagged.tags = {"LVL:40", "boss"};
  for (const RPG::Enemy* enemy : {&fractional, &tagged}) {
    const RPG::Enemy round_trip = Read<RPG::Enemy>(Bytes(*enemy));
    const std::unique_ptr<RPG::Enemy> clone = enemy->binary_clone();
    EXPECT_EQ(Bytes(*clone), Bytes(round_trip)) << enemy->id << " " << enemy->level;
    EXPECT_EQ(clone->id, round_trip.id);
    EXPECT_EQ(clone->level, round_trip.level);
    EXPECT_EQ(clone->tags, round_trip.tags);
  }
}

TEST(Enemy, LevelTagIsReadWhereverItStands) {
  struct TagCase {
    std::vector<std::string> stored;
    float level;
    std::vector<std::string> tags;
  };
  // A tag that starts with "LVL:" in capitals is removed from the list even when no number can be
  // read from it, and the level is then 0. The lower-case form is an ordinary tag and stays.
  // Without a level tag the level is 0 too.
  const std::vector<TagCase> cases = {
      {{"LVL:9.5", "a"}, 9.5f, {"a"}},  // written by an older tool: first, with a fraction
      {{"a", "LVL:x1"}, 0, {"a"}},      // not a number
      {{"lvl:3", "a"}, 0, {"lvl:3", "a"}},
      {{}, 0, {}},
  };
  const std::vector<uint8_t> plain = Bytes(RPG::Enemy());
  for (const TagCase& c : cases) {
    // A new enemy ends in its tag count 1 and the tag "LVL:0": 4 + 1 + 5 bytes.
    std::vector<uint8_t> bytes(plain.begin(), plain.end() - 10);
    Fields tags;
    // The stored count includes the level tag, so the first case writes 2 and ends up with one
    // tag.
    tags.Int32s({static_cast<int32_t>(c.stored.size())});
    for (const std::string& tag : c.stored) tags.Strings({tag});
    const std::vector<uint8_t> tail = tags.bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const RPG::Enemy enemy = Read<RPG::Enemy>(bytes);
    EXPECT_EQ(enemy.level, c.level);
    EXPECT_EQ(enemy.tags, c.tags);
  }
}

TEST(Troop, DigestBuildsTheParametersOfEveryPageCommand) {
  // Going through the bytes first leaves only the typed lists filled, as in a troop loaded from a
  // file, so the parameters checked below must come from the digest.
  RPG::Troop troop = Read<RPG::Troop>(Bytes(SampleTroop()));
  troop.DigestParameters();
  const std::vector<RPG::EventCommand>& list = troop.pages[0].list;
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0].parameters.size(), 2u);
  // std::get throws when the variant holds another type, so these lines check the kind as well as
  // the value.
  EXPECT_EQ(std::get<int32_t>(list[0].parameters[0]), 5);
  EXPECT_EQ(std::get<std::string>(list[0].parameters[1]), "Ready?");
  EXPECT_TRUE(list[1].parameters.empty());
}

TEST(State, NewStateClearsOnRemovalAndHasNoOtherFlag) {
  const RPG::State state;
  EXPECT_TRUE(state.clear_removes);
  // The flags are joined with "or", so a single one that is set fails the line.
  EXPECT_FALSE(state.flag_a || state.offset_enabled || state.battler_duration || state.flag_d || state.flag_f);
  EXPECT_EQ(state.priority, 5);
}

TEST(Secret, WritesExactlySevenInt32s) {
  RPG::Secret secret;
  secret.value_2 = 5;
  // The value lands in the second of seven int32 fields, 28 bytes in all, with no count or version
  // in front.
  EXPECT_EQ(Bytes(secret), Fields().Int32s({0, 5, 0, 0, 0, 0, 0}).bytes());
  EXPECT_EQ(secret.ToString(), "0, 5, 0, 0, 0, 0, 0");
}

TEST(Area, ContainsTilesOfItsRectangleOnItsMap) {
  RPG::Area area = SampleArea();  // map 3, x 5..11, y 6..13
  EXPECT_TRUE(area.contains(3, 5, 6));
  // The last tile inside is start plus size minus one: 5 + 7 - 1 = 11 across and 6 + 8 - 1 = 13
  // down.
  EXPECT_TRUE(area.contains(3, 11, 13));
  EXPECT_FALSE(area.contains(3, 12, 6));
  EXPECT_FALSE(area.contains(3, 5, 14));
  EXPECT_FALSE(area.contains(2, 5, 6));
  area.rect.width = 0;
  // With a width of zero the rectangle holds no tile, not even its own corner.
  EXPECT_FALSE(area.contains(3, 5, 6));
}

TEST(System, NewRecordWritesEmptyReferencesForItsSoundSlots) {
  const RPG::System system;
  EXPECT_EQ(system.sounds.size(), 20u);
  ASSERT_EQ(system.text_list_a.size(), 2u);
  EXPECT_FALSE(system.text_list_a[0].has_value());
  EXPECT_EQ(system.text_list_a[1], "");

  const RPG::System back = Read<RPG::System>(Bytes(system));
  ASSERT_EQ(back.sounds.size(), 20u);
  // After reading, the slot holds a reference with an empty name and zero numbers, so callers must
  // look at the name to see that there is no sound.
  ASSERT_TRUE(back.sounds[0].has_value());
  EXPECT_EQ(back.sounds[0]->name, "");
  EXPECT_EQ(back.sounds[0]->volume, 0);
  EXPECT_EQ(back.sounds[0]->pitch, 0);
  // Texts behave differently from sounds: an absent entry and an empty one are still distinct
  // after the round trip.
  EXPECT_EQ(back.text_list_a, system.text_list_a);
  EXPECT_EQ(back.party_members, std::vector<int32_t>{1});
}

TEST(System, EmptySoundListReadsBackEmpty) {
  RPG::System system = SampleSystem();
  // The reader has to accept a count of zero and must not put back the twenty slots of a new
  // record.
  system.sounds.clear();
  EXPECT_TRUE(Read<RPG::System>(Bytes(system)).sounds.empty());
}

TEST(System, TermsAreThirtyThreeStrings) {
  RPG::System_Terms terms;
  for (size_t i = 0; i < RPG::System_Terms::kCount; ++i) terms.terms[i] = "t" + std::to_string(i);
  const std::vector<uint8_t> bytes = Bytes(terms);
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  // The number 33 is written out here on purpose of the layout: if kCount changed, the loop above
  // would follow it, but this one would disagree with the stream.
  for (size_t i = 0; i < 33; ++i) EXPECT_EQ(reader.ReadString(), "t" + std::to_string(i));
  EXPECT_EQ(stream.Position(), stream.Length());
}

TEST(Animation, NewAnimationHasOneEmptyFrameAndNoTimings) {
  const RPG::Animation back = Read<RPG::Animation>(Bytes(RPG::Animation()));
  ASSERT_EQ(back.frames.size(), 1u);
  // The single frame of a new animation has a table of 0 by 0 cells, and that size must survive as
  // well.
  EXPECT_EQ(back.frames[0].cell_data.xsize(), 0);
  EXPECT_EQ(back.frames[0].cell_data.ysize(), 0);
  EXPECT_TRUE(back.timings.empty());
}

TEST(Animation, TimingWithoutSoundWritesAnEmptyReference) {
  RPG::Timing timing;
  timing.frame = 3;
  const RPG::Timing back = Read<RPG::Timing>(Bytes(timing));
  ASSERT_TRUE(back.se.has_value());
  // The empty reference has volume 0, so an unset sound comes back as a silent one.
  EXPECT_EQ(back.se->volume, 0);
  EXPECT_EQ(back.flash_color.red, 255.0f);
  EXPECT_EQ(back.flash_duration, 5);
}

}  // namespace
