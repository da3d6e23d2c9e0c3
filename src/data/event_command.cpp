/*
 * Stores one event command in a binary stream and adds five parameter kinds to those its base
 * class handles. Parameters live in one list per kind, while param_types records the kinds in a
 * list of its own. The overrides of take, clear_lists and store deal with the lists declared here
 * and leave the rest to the base. The free functions at the end apply digesting to a whole command
 * list.
 */
#include "data/event_command.h"

#include "data/move_route.h"
#include "data/record_lists.h"
#include "util/binary_extensions.h"

namespace RPG {

// The file order of the typed lists puts ambience before jingles, unlike their kind codes.
void EventCommand::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(code);
  writer.WriteInt32(indent);
  write_value_lists(writer);
  RecordLists::Write(writer, bgs_params);
  RecordLists::Write(writer, me_params);
  write_move_lists(writer);
  // A vector of vectors is written as a count followed by that many string arrays; binary_read
  // takes the count back before its loop.
  writer.WriteInt32(static_cast<int32_t>(string_array_params.size()));
  for (const auto& texts : string_array_params) BinaryExtensions::binary_write(texts, writer);
  RecordLists::Write(writer, color_params);
  RecordLists::Write(writer, tone_params);
  BinaryExtensions::binary_write(param_types, writer);
}

void EventCommand::binary_read(Common::BinaryReader& reader) {
  code = reader.ReadInt32();
  indent = reader.ReadInt32();
  read_value_lists(reader);
  bgs_params = RecordLists::Read<BGS>(reader);
  me_params = RecordLists::Read<ME>(reader);
  read_move_lists(reader);
  const int32_t arrays = reader.ReadCount();
  // This list is filled by appending, unlike its neighbours, which are assigned whole, so old
  // entries must go first.
  string_array_params.clear();
  for (int32_t i = 0; i < arrays; ++i) string_array_params.push_back(BinaryExtensions::ReadArrayString(reader));
  color_params = RecordLists::Read<MyColor>(reader);
  tone_params = RecordLists::Read<MyTone>(reader);
  param_types = BinaryExtensions::ReadArrayInt32(reader);
}

ParameterValue EventCommand::take(int32_t kind) {
  switch (kind) {
    case kParamStringArray: return rotate(string_array_params);
    case kParamME: return rotate(me_params);
    case kParamBGS: return rotate(bgs_params);
    case kParamColor: return rotate(color_params);
    case kParamTone: return rotate(tone_params);
    default: return CommandParameters::take(kind);
  }
}

void EventCommand::clear_lists() {
  CommandParameters::clear_lists();
  bgs_params.clear();
  me_params.clear();
  string_array_params.clear();
  color_params.clear();
  tone_params.clear();
}

bool EventCommand::store(const ParameterValue& value) {
  if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) {
    string_array_params.push_back(*texts);
    // The kind is recorded together with the value, so param_types gains an entry for the new
    // array.
    param_types.push_back(kParamStringArray);
    return true;
  }
  return CommandParameters::store(value);
}

void DigestParameters(std::vector<EventCommand>& list) {
  for (EventCommand& command : list) command.DigestParameters();
}

void ReverseDigest(std::vector<EventCommand>& list) {
  for (EventCommand& command : list) command.ReverseDigest();
}

}  // namespace RPG
