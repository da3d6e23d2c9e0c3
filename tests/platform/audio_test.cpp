/*
 * Runs sound effects, their instances and the media player on SDL's dummy audio driver, so no
 * sound hardware is needed. The input is a sine tone built in memory and encoded as WAV; tests
 * that wait for an end use very short tones, and tests that expect a sound to be still playing use
 * long ones. The device and the player are reached through static calls and so are shared by the
 * whole process, which is why the fixture opens and clears them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <thread>

#include "platform/audio_device.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"
#include "platform/wave_io.h"

namespace platform {
namespace {

// A mono 440 Hz tone at the device's rate.
std::vector<uint8_t> ToneWav(double seconds) {
  std::vector<int16_t> samples(size_t(seconds * AudioDevice::kSampleRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    // The peak of 8000 is about a quarter of the 16-bit range, so the cast cannot overflow.
    samples[i] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / AudioDevice::kSampleRate));
  }
  return EncodeWav(samples, AudioDevice::kSampleRate, 1);
}

// Waits, for two seconds at most, until the condition holds. The dummy driver mixes in
// real time, so a short sound ends within a few buffers.
bool WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // The condition is tested before the deadline, so one that already holds returns true without
  // sleeping.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Each test gets a freshly opened device, so that no sound of another test holds a channel.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Open, because SDL picks its driver when audio starts; the final 1 replaces
    // a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
  }
  void TearDown() override {
    // The player goes first, while the device it plays on is still open.
    MediaPlayer::Reset();
    AudioDevice::Close();
  }
};

TEST_F(AudioTest, GeneratedWavLoadsAndPlays) {
  auto effect = SoundEffect::FromMemory(ToneWav(0.5));
  ASSERT_TRUE(effect);
  EXPECT_NEAR(effect->Duration(), 0.5, 0.001);
  EXPECT_TRUE(effect->Play());
  EXPECT_TRUE(effect->Play(0.5f, 0.5f, -1));
}

TEST_F(AudioTest, InstanceMovesThroughPlayPauseResumeStop) {
  // The effect is a temporary that the test does not keep, so the instance has to work without its
  // creator being held. Two seconds keep the tone from ending by itself between the checks.
  auto instance = SoundEffect::FromMemory(ToneWav(2))->CreateInstance();
  EXPECT_EQ(instance->State(), SoundState::Stopped);
  ASSERT_TRUE(instance->Play());
  EXPECT_EQ(instance->State(), SoundState::Playing);
  instance->Pause();
  EXPECT_EQ(instance->State(), SoundState::Paused);
  instance->Resume();
  EXPECT_EQ(instance->State(), SoundState::Playing);
  instance->Pause();
  EXPECT_TRUE(instance->Play());  // resumes a paused sound
  EXPECT_EQ(instance->State(), SoundState::Playing);
  instance->Stop();
  EXPECT_EQ(instance->State(), SoundState::Stopped);

  instance->Play();
  // Disposed while playing: the sound has to stop, and a later Play returns false instead of
  // throwing.
  instance->Dispose();
  EXPECT_TRUE(instance->IsDisposed());
  EXPECT_EQ(instance->State(), SoundState::Stopped);
  EXPECT_FALSE(instance->Play());
}

TEST_F(AudioTest, LoopedInstanceOutlivesItsSound) {
  auto effect = SoundEffect::FromMemory(ToneWav(0.02));
  auto once = effect->CreateInstance();
  auto looped = effect->CreateInstance();
  looped->SetLooped(true);
  ASSERT_TRUE(looped->Play());
  ASSERT_TRUE(once->Play());
  // The unlooped twin serves as the clock. Both tones last 0.02 s and the looped one started
  // first, so once the twin has ended, only looping can explain that the other still plays.
  ASSERT_TRUE(WaitUntil([&] { return once->State() == SoundState::Stopped; }));
  EXPECT_EQ(looped->State(), SoundState::Playing);

  looped->Stop(false);  // fades out, then ends the loop
  EXPECT_TRUE(WaitUntil([&] { return looped->State() == SoundState::Stopped; }));
}

TEST_F(AudioTest, PitchResamplesByOctaves) {
  auto effect = SoundEffect::FromMemory(ToneWav(1));
  const struct {
    float pitch;
    // The length is divided by 2 to the power of the pitch: -1 gives 1 / 0.5 = 2 s, and 0.5 gives
    // 1 / 1.414, about 0.707 s.
    double length;
  } cases[] = {{0, 1}, {1, 0.5}, {-1, 2}, {0.5f, 1 / std::numbers::sqrt2}, {2, 0.5}};  // 2 clamps to an octave
  for (const auto& c : cases) {
    EXPECT_NEAR(effect->Duration(c.pitch), c.length, 0.002) << "pitch " << c.pitch;
  }
  auto instance = effect->CreateInstance();
  instance->SetPitch(-1);
  EXPECT_TRUE(instance->Play());
  EXPECT_TRUE(effect->Play(1, 1, 0));
}

TEST_F(AudioTest, BadBytesFailCleanly) {
  const std::vector<uint8_t> wav = ToneWav(0.1);
  // Empty input, bytes of no known format, a truncated WAV, and the Ogg signature with nothing
  // valid behind it. Both loaders must return null for each of them.
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
      {wav.begin(), wav.begin() + 30},  // header cut short
      {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_FALSE(SoundEffect::FromMemory(cases[i])) << "case " << i;
    EXPECT_FALSE(Song::FromMemory(cases[i])) << "case " << i;
  }
}

TEST_F(AudioTest, InstanceWhoseChannelWasTakenOverReportsStopped) {
  auto first = SoundEffect::FromMemory(ToneWav(0.02))->CreateInstance();
  ASSERT_TRUE(first->Play());
  ASSERT_TRUE(WaitUntil([&] { return first->State() == SoundState::Stopped; }));

  // The freed channel is the lowest free one, so the next sound takes it.
  auto second = SoundEffect::FromMemory(ToneWav(2))->CreateInstance();
  ASSERT_TRUE(second->Play());
  EXPECT_EQ(first->State(), SoundState::Stopped);
  // Pause and Stop on the old instance must not reach the channel, which now carries the other
  // sound.
  first->Pause();
  EXPECT_EQ(second->State(), SoundState::Playing);
  first->Stop();
  EXPECT_EQ(second->State(), SoundState::Playing);
}

TEST_F(AudioTest, MoreSoundsThanChannelsAllPlay) {
  auto effect = SoundEffect::FromMemory(ToneWav(2));
  std::vector<std::shared_ptr<SoundEffectInstance>> instances;
  for (int i = 0; i < 80; ++i) {
    instances.push_back(effect->CreateInstance());
    ASSERT_TRUE(instances.back()->Play()) << "sound " << i;
  }
  // Checked only after the last start, so a sound that lost its channel to a later one would show
  // up here as stopped.
  for (const auto& instance : instances) EXPECT_EQ(instance->State(), SoundState::Playing);
}

TEST_F(AudioTest, DisposingAnEffectStopsItsSounds) {
  auto effect = SoundEffect::FromMemory(ToneWav(2));
  auto instance = effect->CreateInstance();
  ASSERT_TRUE(instance->Play());
  effect->Dispose();
  EXPECT_TRUE(effect->IsDisposed());
  EXPECT_EQ(instance->State(), SoundState::Stopped);
  EXPECT_FALSE(instance->Play());
  EXPECT_FALSE(effect->Play());
}

TEST_F(AudioTest, SongPlaysPausesAndStops) {
  auto song = Song::FromMemory(ToneWav(1));
  ASSERT_TRUE(song);
  // With repeat on, the one-second song cannot run out and turn a check into Stopped.
  MediaPlayer::SetRepeating(true);
  MediaPlayer::SetVolume(0.25f);
  MediaPlayer::Play(song);
  EXPECT_EQ(MediaPlayer::State(), MediaState::Playing);
  EXPECT_EQ(MediaPlayer::ActiveSong(), song);
  EXPECT_FLOAT_EQ(MediaPlayer::Volume(), 0.25f);
  MediaPlayer::Pause();
  EXPECT_EQ(MediaPlayer::State(), MediaState::Paused);
  MediaPlayer::Resume();
  EXPECT_EQ(MediaPlayer::State(), MediaState::Playing);
  MediaPlayer::Stop();
  EXPECT_EQ(MediaPlayer::State(), MediaState::Stopped);
  // Stop also lets go of the song, so the handle is empty afterwards.
  EXPECT_FALSE(MediaPlayer::ActiveSong());
}

TEST_F(AudioTest, SongWithoutRepeatEnds) {
  // Repeat is not set here, so the test depends on it being off at the start, even after a test
  // that turned it on.
  MediaPlayer::Play(Song::FromMemory(ToneWav(0.02)));
  EXPECT_TRUE(WaitUntil([] { return MediaPlayer::State() == MediaState::Stopped; }));
}

TEST_F(AudioTest, WithoutDeviceEverythingIsSilent) {
  auto loaded = SoundEffect::FromMemory(ToneWav(0.5));
  auto instance = loaded->CreateInstance();
  instance->Play();
  // Closes the device under a playing instance. TearDown closes it again, so a second Close has to
  // be harmless.
  AudioDevice::Close();

  EXPECT_EQ(instance->State(), SoundState::Stopped);
  instance->Pause();
  instance->Resume();
  instance->SetVolume(0.5f);
  instance->SetPan(1);
  instance->Stop();
  EXPECT_FALSE(loaded->Play());

  auto silent = SoundEffect::FromMemory(ToneWav(0.5));
  ASSERT_TRUE(silent);
  EXPECT_FALSE(silent->Play());
  EXPECT_FALSE(silent->CreateInstance()->Play());
  // An effect loaded without a device is a valid object but reports length 0, not the 0.5 s of its
  // data.
  EXPECT_EQ(silent->Duration(), 0);

  auto song = Song::FromMemory(ToneWav(0.5));
  ASSERT_TRUE(song);
  MediaPlayer::Play(song);
  MediaPlayer::Pause();
  MediaPlayer::SetVolume(0.5f);
  EXPECT_EQ(MediaPlayer::State(), MediaState::Stopped);
}

}  // namespace
}  // namespace platform
