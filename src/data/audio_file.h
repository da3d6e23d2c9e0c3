#pragma once
// Sound references: the small records by which the database, event commands and game state name a
// piece of music or a sound with a volume and a pitch. Every kind has the same file form: name,
// volume, pitch. Each kind plays and stops itself through the sound manager (nothing happens while
// there is none).
#include <cstdint>
#include <string>
#include <utility>

#include "util/ibinarizable.h"

namespace RPG {

class AudioFile : public IBinarizable {
 public:
  AudioFile() = default;
  AudioFile(std::string name_, int32_t volume_, int32_t pitch_ = 100) { initialize(std::move(name_), volume_, pitch_); }
  explicit AudioFile(Common::BinaryReader& reader) { binary_read(reader); }

  void initialize(std::string name, int32_t volume, int32_t pitch);

  // An empty reference in the file form: an empty name, volume 0, pitch 0.
  static void WriteEmpty(Common::BinaryWriter& writer);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // A sound effect: plays it once (nothing for an empty name); stop cuts the last effect short.
  virtual void play() const;
  virtual void stop() const;

  std::string name;      // the sound's name without its folder
  int32_t volume = 100;  // percent, 0 to 100
  int32_t pitch = 100;   // percent; 100 is the natural pitch
};

// Background music.
class BGM : public AudioFile {
 public:
  using AudioFile::AudioFile;

  // An empty name stops the music. The music already playing under the same name plays on,
  // whatever the volume.
  void play() const override;
  void stop() const override;
  // Fades the music out over `ms` milliseconds.
  static void fade(int32_t ms);
  static void Pause();
  static void Unpause();
};

// A looping background sound.
class BGS : public AudioFile {
 public:
  using AudioFile::AudioFile;

  // Always starts again; an empty name only stops the sound playing.
  void play() const override;
  void stop() const override;
  static void fade(int32_t ms);
  static void Pause();
  static void Unpause();
};

// A music effect (jingle): the music stops while it plays and starts again after it.
class ME : public AudioFile {
 public:
  using AudioFile::AudioFile;

  // An empty name stops the jingle.
  void play() const override;
  void stop() const override;
};

// A one-shot sound effect.
class SE : public AudioFile {
 public:
  using AudioFile::AudioFile;

  // Cuts the last sound effect short.
  static void Stop();
};

}  // namespace RPG
