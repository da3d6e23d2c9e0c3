#include "data/audio_file.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void AudioFile::initialize(std::string name, int32_t volume, int32_t pitch) {
  this->name = std::move(name);
  this->volume = volume;
  this->pitch = pitch;
}

void AudioFile::WriteEmpty(Common::BinaryWriter& writer) { AudioFile("", 0, 0).binary_write(writer); }

void AudioFile::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  writer.WriteInt32(volume);
  writer.WriteInt32(pitch);
}

void AudioFile::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  volume = reader.ReadInt32();
  pitch = reader.ReadInt32();
}

}  // namespace RPG
