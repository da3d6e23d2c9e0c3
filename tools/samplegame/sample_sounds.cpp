/*
 * Builds the game's sound effects and tunes from lists of notes and writes each one to a WAV file.
 * SampleSounds holds the table, with Melody and Tone as shorthands that only make notes. For each
 * entry WriteSampleSounds calls Render, which has RenderTrack add the tracks one by one into a
 * float buffer and then turns the sum into 16-bit samples. Nothing is kept between sounds, so
 * changing one entry leaves the others as they were.
 */
#include "sample_sounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/wave_io.h"

namespace {

constexpr int kRate = 22050;  // mono; plenty for chiptune sounds
// Melody compares its semitone numbers with this value too, so -1 there means a rest and not the
// note just below A3; -2 is an ordinary note of about 196 Hz.
constexpr float kRest = -1;   // a note of this frequency is silence

enum class Wave { Sine, Square, Noise };

// One note: a tone gliding from one frequency to another, with a short attack and release
// and a gentle decay. Noise holds each random value for one period of the frequency, so a
// low frequency rumbles and a high one hisses.
struct Note {
  Wave wave;
  float start_hz;
  float end_hz;
  float seconds;
  // Peak amplitude, 1 being full scale. Tracks add up, so notes sounding together should stay
  // within 1 in sum: the town tune's 0.35 and 0.12 reach 0.47 at most.
  float volume;
};

// Notes played one after the other; the tracks of a sound play together.
using Track = std::vector<Note>;
using Sound = std::vector<Track>;

// Adds the track to what mix already holds, from sample 0 on, so all tracks of a sound begin
// together. The fixed seed gives a track the same noise each time it is rendered.
void RenderTrack(const Track& track, std::vector<float>& mix) {
  std::minstd_rand noise(7);
  std::uniform_real_distribution<float> random(-1, 1);
  size_t at = 0;
  for (const Note& note : track) {
    const auto length = size_t(note.seconds * kRate);
    // Grows only, with zeros: a longer track extends the sound, and a shorter one leaves the tail
    // of the others as it was.
    if (mix.size() < at + length) mix.resize(at + length);
    double phase = 0;
    float held = 0;
    // A rest skips this loop but still moves the position on by its length, which keeps the
    // following notes in time.
    for (size_t i = 0; i < length && note.start_hz != kRest; ++i) {
      const float t = float(i) / kRate;
      const float progress = float(i) / float(length);
      // The phase counts cycles and is summed sample by sample, so a glide bends the pitch without
      // jumps. Halfway from 660 to 330 Hz the step is 495 / 22050, about 0.022 of a cycle.
      phase += (note.start_hz + (note.end_hz - note.start_hz) * progress) / kRate;
      float value = 0;
      switch (note.wave) {
        case Wave::Sine:
          value = float(std::sin(2 * std::numbers::pi * phase));
          break;
        case Wave::Square:
          value = std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f;
          break;
        case Wave::Noise:
          // At 300 Hz a value is held for 73 or 74 samples (22050 / 300 = 73.5), as the fraction
          // of the phase kept below carries over. The test on i gives each note a value from its
          // first sample.
          if (phase >= 1 || i == 0) held = random(noise);
          phase = std::fmod(phase, 1.0);
          value = held;
          break;
      }
      // Starting and ending near zero avoids clicks. A note of 0.1 s rises over 5 ms and starts
      // its release at 80 ms, while the last factor sinks steadily from 1 towards 0.4.
      const float envelope = std::min(1.0f, t / 0.005f) * std::min(1.0f, (note.seconds - t) / 0.02f) *
                             (1 - 0.6f * progress);
      mix[at + i] += value * envelope * note.volume;
    }
    at += length;
  }
}

std::vector<int16_t> Render(const Sound& sound) {
  std::vector<float> mix;
  for (const Track& track : sound) RenderTrack(track, mix);
  std::vector<int16_t> samples(mix.size());
  // Clamping comes before the scaling because a sum beyond 1 would not fit in 16 bits: 1.2 becomes
  // 32767 and not 39320.
  for (size_t i = 0; i < mix.size(); ++i) samples[i] = int16_t(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767));
  return samples;
}

// A tune from (semitones above A3 or kRest, beats) pairs.
Track Melody(Wave wave, float volume, float beat_seconds, const std::vector<std::pair<float, float>>& notes) {
  Track track;
  for (const auto& [semitone, beats] : notes) {
    // Twelve semitones double the frequency: 0 gives 220 Hz, 12 gives 440 and 19 about 659.
    const float hz = semitone == kRest ? kRest : 220 * std::exp2(semitone / 12);
    track.push_back({wave, hz, hz, beats * beat_seconds, volume});
  }
  return track;
}

Track Tone(Wave wave, float start_hz, float end_hz, float seconds, float volume) {
  return {{wave, start_hz, end_hz, seconds, volume}};
}

struct SoundFile {
  const char* path;
  Sound sound;
};

// The two tracks of a looping tune need equal sums of beats, or one falls silent before the loop.
// Both town tracks have 32 beats, about 17 s, and both battle tracks 16.
std::vector<SoundFile> SampleSounds() {
  const float town_beat = 60.0f / 112;
  const float battle_beat = 60.0f / 152;
  const float victory_beat = 60.0f / 140;
  return {
      {"audio/se/cursor", {Tone(Wave::Square, 880, 880, 0.04f, 0.25f)}},
      {"audio/se/decision", {{{Wave::Sine, 660, 660, 0.06f, 0.5f}, {Wave::Sine, 990, 990, 0.1f, 0.5f}}}},
      {"audio/se/cancel", {Tone(Wave::Square, 660, 330, 0.12f, 0.3f)}},
      {"audio/se/buzzer",
       {{{Wave::Square, 110, 110, 0.1f, 0.4f}, {Wave::Square, kRest, kRest, 0.04f, 0}, {Wave::Square, 110, 110, 0.14f, 0.4f}}}},
      {"audio/se/save", {Melody(Wave::Sine, 0.45f, 0.07f, {{15, 1}, {19, 1}, {22, 1}, {27, 3}})}},
      {"audio/se/load", {Melody(Wave::Sine, 0.45f, 0.07f, {{27, 1}, {22, 1}, {27, 3}})}},
      {"audio/se/actor_collapse", {Tone(Wave::Noise, 400, 80, 0.5f, 0.4f), Tone(Wave::Sine, 220, 55, 0.5f, 0.4f)}},
      {"audio/se/enemy_collapse", {Tone(Wave::Noise, 3000, 200, 0.45f, 0.45f)}},
      {"audio/se/escape", {Tone(Wave::Square, 300, 1200, 0.3f, 0.25f), Tone(Wave::Noise, 4000, 4000, 0.3f, 0.15f)}},
      {"audio/se/evasion", {Tone(Wave::Sine, 1200, 500, 0.15f, 0.45f)}},
      {"audio/se/actor_damage", {Tone(Wave::Noise, 800, 300, 0.18f, 0.5f), Tone(Wave::Square, 150, 70, 0.18f, 0.3f)}},
      {"audio/se/enemy_damage", {Tone(Wave::Noise, 2000, 600, 0.14f, 0.55f)}},
      {"audio/se/recovery", {Melody(Wave::Sine, 0.4f, 0.06f, {{15, 1}, {19, 1}, {22, 1}, {27, 1}, {31, 4}})}},
      {"audio/se/battle_start", {Tone(Wave::Square, 220, 880, 0.45f, 0.3f), Tone(Wave::Noise, 600, 3000, 0.45f, 0.2f)}},
      {"audio/se/use_skill", {Tone(Wave::Sine, 440, 1760, 0.25f, 0.45f)}},
      {"audio/se/shop", {{{Wave::Square, 988, 988, 0.06f, 0.3f}, {Wave::Square, 1319, 1319, 0.25f, 0.3f}}}},
      {"audio/se/fallback", {Tone(Wave::Sine, 1000, 1000, 0.03f, 0.2f)}},
      {"audio/bgs/fallback", {Tone(Wave::Noise, 1000, 1000, 0.5f, 0.05f)}},
      {"audio/bgs/wind",
       {{{Wave::Noise, 300, 900, 2, 0.25f}, {Wave::Noise, 900, 300, 2, 0.25f}}}},
      {"audio/bgm/town",
       {Melody(Wave::Sine, 0.35f, town_beat,
               {{12, 1}, {16, 1}, {19, 2}, {17, 1}, {16, 1}, {14, 2}, {12, 1}, {14, 1}, {16, 1}, {19, 1}, {16, 4},
                {17, 1}, {19, 1}, {21, 2}, {19, 1}, {17, 1}, {16, 2}, {14, 1}, {12, 1}, {11, 1}, {14, 1}, {12, 4}}),
        Melody(Wave::Square, 0.12f, town_beat,
               {{0, 4}, {5, 4}, {7, 4}, {0, 4}, {5, 4}, {0, 4}, {7, 4}, {0, 4}})}},
      // The inn, the field and the mine each have a short tune of their own; the mine drips.
      {"audio/bgm/inn", {Melody(Wave::Sine, 0.3f, 0.6f, {{7, 2}, {12, 1}, {11, 1}, {9, 2}, {7, 2}, {4, 2}, {7, 4}})}},
      {"audio/bgm/field",
       {Melody(Wave::Square, 0.15f, 0.35f, {{12, 1}, {14, 1}, {16, 1}, {19, 2}, {16, 1}, {14, 1}, {12, 4}})}},
      {"audio/bgm/mine", {Melody(Wave::Sine, 0.3f, 0.8f, {{0, 2}, {3, 2}, {-2, 2}, {0, 4}, {kRest, 2}})}},
      {"audio/bgs/drip", {{{Wave::Sine, 1400, 700, 0.06f, 0.3f}, {Wave::Sine, kRest, kRest, 0.9f, 0}}}},
      {"audio/bgm/battle",
       {Melody(Wave::Square, 0.2f, battle_beat,
               {{12, 0.5f}, {12, 0.5f}, {15, 1}, {12, 0.5f}, {17, 0.5f}, {15, 1}, {19, 1}, {17, 1}, {15, 1}, {14, 1},
                {12, 0.5f}, {12, 0.5f}, {15, 1}, {12, 0.5f}, {17, 0.5f}, {19, 1}, {22, 1}, {20, 1}, {19, 2}}),
        Melody(Wave::Square, 0.12f, battle_beat,
               {{0, 0.5f}, {0, 0.5f}, {12, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0.5f}, {0, 0.5f},
                {-4, 0.5f}, {-4, 0.5f}, {8, 0.5f}, {-4, 0.5f}, {-2, 0.5f}, {-2, 0.5f}, {10, 0.5f}, {-2, 0.5f},
                {0, 0.5f}, {0, 0.5f}, {12, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0.5f}, {0, 0.5f},
                {-4, 0.5f}, {-4, 0.5f}, {8, 0.5f}, {-4, 0.5f}, {-5, 0.5f}, {-5, 0.5f}, {7, 0.5f}, {-5, 0.5f}})}},
      {"audio/me/victory",
       {Melody(Wave::Square, 0.25f, victory_beat,
               {{12, 0.5f}, {16, 0.5f}, {19, 0.5f}, {24, 1.5f}, {22, 0.5f}, {24, 3}}),
        Melody(Wave::Sine, 0.3f, victory_beat, {{0, 1.5f}, {4, 1.5f}, {7, 3}})}},
      // A class level bought in the class change.
      {"audio/me/class_level_up", {Melody(Wave::Square, 0.25f, victory_beat, {{7, 0.5f}, {12, 0.5f}, {19, 1.5f}})}},
  };
}

}  // namespace

void WriteSampleSounds(const std::string& content_root) {
  for (const SoundFile& file : SampleSounds()) {
    const std::filesystem::path path = std::filesystem::path(content_root) / (std::string(file.path) + ".wav");
    std::filesystem::create_directories(path.parent_path());
    const std::vector<uint8_t> bytes = platform::EncodeWav(Render(file.sound), kRate, 1);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also sets the stream's error state, so this test catches it too. Files written
    // before the throw stay in place.
    if (!out) throw std::runtime_error("Cannot write " + path.string());
  }
}
