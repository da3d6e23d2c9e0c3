#include "map/game_interpreter.h"

#include <stdexcept>

#include "data/event_command.h"
#include "map/game_character.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

Game_Interpreter::Game_Interpreter(int32_t depth, bool main) { initialize(depth, main); }

Game_Interpreter::Game_Interpreter(Common::BinaryReader& reader) {
  depth = reader.ReadInt32();
  main = reader.ReadBoolean();
  indent = reader.ReadInt32();
  branch_results = BinaryExtensions::ReadDictionaryInt32Int32<Common::OrderedMap<int32_t, int32_t>>(reader);
}

Game_Interpreter::~Game_Interpreter() = default;

void Game_Interpreter::initialize(int32_t new_depth, bool new_main) {
  if (new_depth > kMaxDepth) throw std::length_error("common events are called too deep");
  depth = new_depth;
  main = new_main;
  clear();
}

void Game_Interpreter::clear() {
  map_id = starting_event_id = event_id = 0;
  list.reset();
  index = 0;
  message_waiting = false;
  route_wait_character.reset();
  wait_frames = 0;
  child.reset();
  branch_results.clear();
}

void Game_Interpreter::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(depth);
  writer.WriteBoolean(main);
  writer.WriteInt32(indent);
  BinaryExtensions::binary_write(branch_results, writer);
}
