/*
 * Builds a WAV file in memory: a 44-byte header followed by the samples, little-endian on any
 * host.
 */
#include "platform/wave_io.h"

namespace platform {

namespace {

// Writes the lowest byte first and drops what lies above: 44100 (0xAC44) in two bytes is 44 AC.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// The array type admits four-letter literals; their terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sample_rate, int channels) {
  constexpr uint32_t kBytesPerSample = 2;
  constexpr uint32_t kFormatChunkSize = 16;
  constexpr uint32_t kPcm = 1;
  const auto data_size = uint32_t(samples.size() * kBytesPerSample);
  // Bytes per frame: stereo gives 4, so 44100 Hz means 176400 bytes per second.
  const uint32_t block_align = uint32_t(channels) * kBytesPerSample;

  std::vector<uint8_t> out;
  out.reserve(44 + data_size);
  PutTag(out, "RIFF");
  // The size excludes the first 8 bytes, hence 44 - 8 = 36.
  PutLittleEndian(out, 36 + data_size, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, kFormatChunkSize, 4);
  PutLittleEndian(out, kPcm, 2);
  PutLittleEndian(out, uint32_t(channels), 2);
  PutLittleEndian(out, uint32_t(sample_rate), 4);
  PutLittleEndian(out, uint32_t(sample_rate) * block_align, 4);
  PutLittleEndian(out, block_align, 2);
  PutLittleEndian(out, kBytesPerSample * 8, 2);
  PutTag(out, "data");
  PutLittleEndian(out, data_size, 4);
  for (int16_t sample : samples) PutLittleEndian(out, uint16_t(sample), 2);
  return out;
}

}  // namespace platform
