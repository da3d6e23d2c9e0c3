#pragma once
// The player on a small lake map made here, with an empty party, a message model and the input
// object driven by keys (fed through the platform's input feed, read once a frame) or by the left stick's state, as the
// touch controls report it.
//
// The lake map, 12 x 9, on the sample tile set: grass, with a lake of water in columns 5..8 and
// rows 2..5 ringed by reeds (walkable, no boat passes), and a bush tile at (1, 8). Events:
//   1 "Plate"   (2, 7) player touch, below the characters
//   2 "Sign"    (3, 1) action button, at the characters' level
//   3 "Guard"   (10, 1) player touch, at the characters' level
//   4 "Clerk"   (10, 5) action button behind the counter at (10, 6)
//   5 "Rug"     (1, 1) action button, below the characters
#include <cstdint>
#include <memory>
#include <vector>

#include "app/command.h"
#include "app/input_helper.h"
#include "data/event.h"
#include "data/event_command.h"
#include "map/game_interpreter.h"
#include "map/game_message.h"
#include "map/game_vehicle.h"
#include "map_fixture.h"
#include "platform/input.h"
#include "state/game_party.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace map_test {

inline constexpr int32_t kLakeMap = 40;
inline constexpr int32_t kOtherLakeMap = 41;

class PlayerFixture : public MapFixture {
 protected:
  static constexpr int32_t kGrass = 1536, kWater = 2048, kCounter = 1568, kBush = 24, kReeds = 48;

  void SetUp() override {
    MapFixture::SetUp();
    platform::input_feed::Reset();
    Command::Setup(nullptr);
    Globals::input = std::make_shared<InputHelper>();
    Globals::game_message = std::make_shared<Game_Message>();
    Globals::game_party = std::make_shared<Game_Party>();
    SetupLake(kLakeMap);
    player().moveto(2, 4);
  }

  void TearDown() override {
    Globals::input.reset();
    platform::input_feed::Reset();
    InputHelper::ResetStatics();
    MapFixture::TearDown();
  }

  static RPG::Event MakeTrigger(int32_t id, int32_t x, int32_t y, int32_t trigger, int32_t priority) {
    RPG::Event event;
    event.id = id;
    event.x = x;
    event.y = y;
    RPG::Event_Page& page = event.pages[0];
    page.trigger = trigger;
    page.priority_type = priority;
    page.list = {RPG::EventCommand(), RPG::EventCommand()};
    return event;
  }

  static std::shared_ptr<RPG::Map> LakeMap() {
    auto map = std::make_shared<RPG::Map>(12, 9);
    map->DigestParameters();
    for (int32_t x = 0; x < 12; ++x)
      for (int32_t y = 0; y < 9; ++y) map->data.set(x, y, 0, kGrass);
    for (int32_t x = 4; x <= 9; ++x)
      for (int32_t y = 1; y <= 6; ++y) map->data.set(x, y, 1, kReeds);
    for (int32_t x = 5; x <= 8; ++x)
      for (int32_t y = 2; y <= 5; ++y) {
        map->data.set(x, y, 0, kWater);
        map->data.set(x, y, 1, 0);
      }
    map->data.set(10, 6, 0, kCounter);
    map->data.set(1, 8, 1, kBush);
    map->events.add(1, MakeTrigger(1, 2, 7, 1, 0));
    map->events.add(2, MakeTrigger(2, 3, 1, 0, 1));
    map->events.add(3, MakeTrigger(3, 10, 1, 1, 1));
    map->events.add(4, MakeTrigger(4, 10, 5, 0, 1));
    map->events.add(5, MakeTrigger(5, 1, 1, 0, 0));
    return map;
  }

  void SetupLake(int32_t id) { map().setup(id, LakeMap()); }

  // One update of the input object with what was fed since the last one.
  void InputStep() {
    platform::input_feed::BeginFrame();
    Globals::input->Update();
  }
  // Feeds a key change; the next frame's input update reads it.
  void Key(platform::Keys key, bool down) { platform::input_feed::Key(key, down); }
  // A short press of the accept key: it clicks on the release, read by the next frame.
  void Accept() {
    Key(platform::Keys::Enter, true);
    InputStep();
    Key(platform::Keys::Enter, false);
  }
  // Frames of the input, the map and the player.
  void Run(int n) {
    for (int i = 0; i < n; ++i) {
      InputStep();
      Frames(1);
    }
  }
  // Frames until the player stands on its tile again (at most 64).
  void Settle() {
    for (int i = 0; i < 64 && player().get_moving(); ++i) Run(1);
  }

  // One step in the key's direction, then frames until the player stands still.
  void Step(platform::Keys key) {
    Key(key, true);
    Run(1);
    Key(key, false);
    Settle();
  }

  // The event was started: it waits for the map's interpreter, or the interpreter runs it.
  bool Started(int32_t id) {
    const Game_Interpreter& interpreter = *map().interpreter;
    return Event(id).starting || (interpreter.running() && interpreter.event_id == id);
  }
  // The map's main interpreter lets go of the event it took; no event waits any more.
  void FinishEvent() {
    map().interpreter->clear();
    for (const auto& [id, event] : map().events) event->clear_starting();
  }

  // A record's bytes, and a record read from bytes.
  static std::vector<uint8_t> Bytes(const IBinarizable& record) {
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    record.binary_write(writer);
    return stream.ToArray();
  }
  static void ReadBack(const std::vector<uint8_t>& bytes, IBinarizable& record) {
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    record.binary_read(reader);
  }

  Game_Party& party() { return *Globals::game_party; }
  InputHelper& input() { return *Globals::input; }
};

}  // namespace map_test
