#pragma once
// Sound effects decoded from WAV or OGG bytes and played on the mixer's channels, and the
// instances that control one playing copy of an effect.
//
// An effect must outlive its sounds: destroying or disposing it stops every copy still
// playing. An instance keeps its effect alive; destroying an instance lets its sound
// play out.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

enum class SoundState { Stopped, Playing, Paused };

class SoundEffectInstance;

// One start of a sound on a mixer channel. The channel may since have been given to
// another sound; the generation tells whether it is still this one.
struct Voice {
  int channel = -1;
  uint64_t generation = 0;
};

class SoundEffect : public std::enable_shared_from_this<SoundEffect> {
 public:
  // Null when the bytes are not a sound the mixer reads. Without an audio device the
  // effect loads silent: it plays nothing and its instances stay stopped.
  static std::shared_ptr<SoundEffect> FromMemory(std::vector<uint8_t> bytes);
  ~SoundEffect();
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  // Plays a copy that nothing controls. Volume 0..1, pitch -1..1 in octaves, pan -1 (left)
  // .. 1 (right); out-of-range values are clamped. False when nothing could play.
  bool Play();
  bool Play(float volume, float pitch, float pan);
  std::shared_ptr<SoundEffectInstance> CreateInstance();

  // Length in seconds when played at a pitch: an octave up halves it.
  double Duration(float pitch = 0) const;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  // A chunk resampled for a pitch; the chunk points into `samples`.
  struct PitchedChunk {
    std::vector<uint8_t> samples;
    ChunkPtr chunk;
  };

  explicit SoundEffect(ChunkPtr chunk) : chunk_(std::move(chunk)) {}
  // The chunk for a pitch, resampled on first use and kept. Null when disposed or silent.
  Mix_Chunk* ChunkFor(float pitch) const;
  Voice Start(float volume, float pitch, float pan, bool looped);

  ChunkPtr chunk_;
  mutable std::map<float, PitchedChunk> pitched_;
  std::string name_;
  bool disposed_ = false;

  friend class SoundEffectInstance;
};

class SoundEffectInstance {
 public:
  explicit SoundEffectInstance(std::shared_ptr<SoundEffect> effect) : effect_(std::move(effect)) {}

  // Starts from the beginning when stopped, resumes when paused. False when nothing could play.
  bool Play();
  void Pause();
  void Resume();
  // At once, or after a short fade-out.
  void Stop(bool immediate = true);
  SoundState State() const;

  // Looping and pitch take effect at the next start; volume and pan at once.
  bool IsLooped() const { return looped_; }
  void SetLooped(bool looped) { looped_ = looped; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  float Pan() const { return pan_; }
  void SetPan(float pan);

  // Stops the sound; the instance plays no more.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  // The channel while this instance's sound still holds it, else -1.
  int OwnChannel() const;

  std::shared_ptr<SoundEffect> effect_;
  Voice voice_;
  float volume_ = 1;
  float pitch_ = 0;
  float pan_ = 0;
  bool looped_ = false;
  bool disposed_ = false;
};

}  // namespace platform
