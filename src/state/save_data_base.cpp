/*
 * Turns the slot header and the group of four state records into bytes and back. Neither layout
 * holds field names or tags, so each `binary_read` must take the fields in exactly the order its
 * `binary_write` put them out. The two optional sounds carry a presence flag. `SaveDataGame`
 * either borrows the running game's records through `live` or gets its own through `binary_read`.
 */
#include "state/save_data_base.h"

#include "app/globals.h"
#include "map/game_message.h"
#include "online/net_public_data.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/binary_extensions.h"

namespace {

// The flag goes out even when there is no sound, so the reader knows whether a record follows. An
// empty value is the flag alone.
template <class Audio>
void WriteOptional(const std::optional<Audio>& audio, Common::BinaryWriter& writer) {
  writer.WriteBoolean(audio.has_value());
  if (audio) audio->binary_write(writer);
}

template <class Audio>
std::optional<Audio> ReadOptional(Common::BinaryReader& reader) {
  if (!reader.ReadBoolean()) return std::nullopt;
  // `Audio` needs a constructor that reads itself from the reader, starting right after the flag.
  return Audio(reader);
}

}  // namespace

SaveDataBase::SaveDataBase() = default;
SaveDataBase::~SaveDataBase() = default;
// Declaring the moves rules out the implicit copies: a header can be returned from a function but
// not duplicated.
SaveDataBase::SaveDataBase(SaveDataBase&&) noexcept = default;
SaveDataBase& SaveDataBase::operator=(SaveDataBase&&) noexcept = default;

void SaveDataBase::binary_write(Common::BinaryWriter& writer) const {
  BinaryExtensions::binary_write(member_classes, writer);
  BinaryExtensions::binary_write(zeros, writer);
  BinaryExtensions::binary_write(member_levels, writer);
  writer.WriteInt64(save_time);
  writer.WriteInt64(play_time);
  WriteOptional(bgs, writer);
  WriteOptional(bgm, writer);
  writer.WriteInt32(chapter);
  (public_record ? *public_record : Net_PublicData()).binary_write(writer);
}

void SaveDataBase::binary_read(Common::BinaryReader& reader) {
  member_classes = BinaryExtensions::ReadArrayString(reader);
  zeros = BinaryExtensions::ReadArrayInt32(reader);
  member_levels = BinaryExtensions::ReadArrayInt32(reader);
  save_time = reader.ReadInt64();
  play_time = reader.ReadInt64();
  bgs = ReadOptional<RPG::BGS>(reader);
  bgm = ReadOptional<RPG::BGM>(reader);
  chapter = reader.ReadInt32();
  // The public block has no presence flag because the writer puts one out in every case, so after
  // a read this pointer is set even if the saved header had no record.
  public_record = std::make_shared<Net_PublicData>();
  public_record->binary_read(reader);
}

// Shares the objects with the globals instead of copying them, so writing the result stores the
// state at the time of the write.
SaveDataGame SaveDataGame::live() {
  SaveDataGame game;
  game.variables = Globals::game_variables;
  game.system = Globals::game_system;
  game.message = Globals::game_message;
  game.switches = Globals::game_switches;
  return game;
}

// All four pointers must be set, by `live` or by `binary_read`; a newly constructed group has
// none.
void SaveDataGame::binary_write(Common::BinaryWriter& writer) const {
  variables->binary_write(writer);
  system->binary_write(writer);
  message->binary_write(writer);
  switches->binary_write(writer);
}

void SaveDataGame::binary_read(Common::BinaryReader& reader) {
  variables = std::make_shared<Game_Variables>();
  variables->binary_read(reader);
  system = std::make_shared<Game_System>();
  system->binary_read(reader);
  message = std::make_shared<Game_Message>();
  message->binary_read(reader);
  switches = std::make_shared<Game_Switches>();
  switches->binary_read(reader);
}
