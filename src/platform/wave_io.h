#pragma once
// WAV encoding of 16-bit PCM sound, for sounds made by code.
#include <cstdint>
#include <vector>

namespace platform {

// A complete WAV file holding the interleaved samples (frames of `channels` samples).
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sample_rate, int channels);

}  // namespace platform
