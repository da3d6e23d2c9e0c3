#pragma once
// The audio output: SDL's audio subsystem and the mixer, opened once for the process.
// When no device can be opened the game runs silently: every sound and music call
// becomes a no-op.

namespace platform {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;

  // Opens the device (44100 Hz, 16-bit, stereo). Returns whether audio is available;
  // calling it again while open does nothing.
  static bool Open();
  // Stops every sound and the music and closes the device.
  static void Close();
  static bool IsOpen();
};

}  // namespace platform
