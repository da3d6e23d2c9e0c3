/*
 * Writes the sample game's sounds into a temporary folder, then loads each listed effect and song
 * back from its bytes. The audio device opens before anything loads, and the media player is reset
 * before the device closes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "../../tools/samplegame/sample_sounds.h"
#include "platform/audio_device.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so it is up to the caller to
// check what it loads.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SampleSounds, WritesEverySoundTheGameNamesAndTheyLoad) {
  // SDL reads this variable when audio starts, so it must be set before Open; the dummy driver
  // needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(platform::AudioDevice::Open());
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("sample_sounds_" + std::to_string(getpid()));
  WriteSampleSounds(root.string());

  const char* effects[] = {"se/cursor",         "se/decision",       "se/buzzer",       "se/cancel",
                           "se/save",           "se/load",           "se/actor_collapse", "se/enemy_collapse",
                           "se/escape",         "se/evasion",        "se/actor_damage", "se/enemy_damage",
                           "se/recovery",       "se/battle_start",   "se/use_skill",    "se/shop",
                           "se/fallback",       "bgs/fallback",      "bgs/wind",        "bgs/drip"};
  for (const char* name : effects) {
    auto effect = platform::SoundEffect::FromMemory(ReadFile(root / "audio" / (std::string(name) + ".wav")));
    ASSERT_TRUE(effect) << name;
    // A sound that loads but holds next to nothing fails here.
    EXPECT_GT(effect->Duration(), 0.01) << name;
  }
  for (const char* name : {"bgm/town", "bgm/inn", "bgm/field", "bgm/mine", "bgm/battle", "me/victory"}) {
    auto song = platform::Song::FromMemory(ReadFile(root / "audio" / (std::string(name) + ".wav")));
    ASSERT_TRUE(song) << name;
    platform::MediaPlayer::Play(song);
    EXPECT_EQ(platform::MediaPlayer::State(), platform::MediaState::Playing) << name;
  }
  platform::MediaPlayer::Reset();
  platform::AudioDevice::Close();
  std::filesystem::remove_all(root);
}

}  // namespace
