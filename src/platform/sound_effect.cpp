/*
 * Decodes sounds into mixer chunks and plays them on whichever mixer channel is free.
 * SoundEffect::Start is the single way to a playing sound: it picks the chunk for the pitch, finds
 * a channel, sets volume and pan, and returns a Voice holding the channel and its start count.
 * Instances keep that Voice and check it before each action on the channel, because the mixer
 * reuses channels once their sound ends. With no audio device open, nothing starts and instances
 * report Stopped.
 */
#include "platform/sound_effect.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_device.h"

namespace platform {

namespace {

// A gentle stop fades out over this long instead of clicking.
constexpr int kFadeOutMs = 50;

// Counts the starts on each mixer channel, so that a voice can tell whether its channel
// still plays its sound or has been handed to another one.
std::vector<uint64_t>& ChannelGenerations() {
  static std::vector<uint64_t> generations;
  return generations;
}

// True while the channel still carries the start this voice stands for. If a voice holds channel 3
// at generation 5 and another sound starts there, the count becomes 6 and the voice no longer
// matches. Mix_Playing is also true for a paused channel, so pausing does not give up ownership.
bool Owns(const Voice& voice) {
  return AudioDevice::IsOpen() && voice.channel >= 0 &&
         size_t(voice.channel) < ChannelGenerations().size() &&
         ChannelGenerations()[voice.channel] == voice.generation && Mix_Playing(voice.channel);
}

// A channel that plays nothing; the mixer gets more channels when all are busy.
int FreeChannel() {
  const int count = Mix_AllocateChannels(-1);
  for (int channel = 0; channel < count; ++channel) {
    if (!Mix_Playing(channel)) return channel;
  }
  // With 8 busy channels this asks for 16 and returns channel 8, the first new one. If the mixer
  // grants no more, the result is -1.
  return Mix_AllocateChannels(count * 2) > count ? count : -1;
}

void ApplyVolume(int channel, float volume) { Mix_Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME))); }

void ApplyPan(int channel, float pan) {
  // Only the side away from the pan gets quieter: pan 0.5 gives left 128 and right 255, and pan 0
  // leaves both at 255.
  const auto left = uint8_t(std::lround(255 * std::min(1.0f, 1 - pan)));
  const auto right = uint8_t(std::lround(255 * std::min(1.0f, 1 + pan)));
  Mix_SetPanning(channel, left, right);
}

}  // namespace

void SoundEffect::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::shared_ptr<SoundEffect> SoundEffect::FromMemory(std::vector<uint8_t> bytes) {
  // A silent effect is an object with a null chunk, so callers can tell it from the null returned
  // for unreadable bytes.
  if (!AudioDevice::IsOpen()) return std::shared_ptr<SoundEffect>(new SoundEffect(nullptr));
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 makes the mixer close rw, on failure too. The decoded chunk has its own memory, so the
  // bytes may go when this returns.
  ChunkPtr chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
  if (!chunk) return nullptr;
  return std::shared_ptr<SoundEffect>(new SoundEffect(std::move(chunk)));
}

SoundEffect::~SoundEffect() = default;

bool SoundEffect::Play() { return Play(1, 0, 0); }

bool SoundEffect::Play(float volume, float pitch, float pan) { return Start(volume, pitch, pan, false).channel >= 0; }

std::shared_ptr<SoundEffectInstance> SoundEffect::CreateInstance() {
  return std::make_shared<SoundEffectInstance>(shared_from_this());
}

double SoundEffect::Duration(float pitch) const {
  const Mix_Chunk* chunk = ChunkFor(pitch);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels)) return 0;
  // Chunks are held in the device's format, so its spec gives the length: at 44100 Hz, 16-bit
  // stereo, a frame is 4 bytes and 176400 bytes last one second.
  const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return double(chunk->alen) / frame_bytes / rate;
}

void SoundEffect::Dispose() {
  // Mix_FreeChunk halts the channels still playing a chunk. Within a PitchedChunk the chunk is
  // destroyed before the samples it points into, as members go in reverse order of declaration.
  pitched_.clear();
  chunk_.reset();
  disposed_ = true;
}

Mix_Chunk* SoundEffect::ChunkFor(float pitch) const {
  if (!chunk_ || !AudioDevice::IsOpen()) return nullptr;
  pitch = std::clamp(pitch, -1.0f, 1.0f);
  if (pitch == 0) return chunk_.get();
  // The key is the exact float, so each distinct pitch adds its own resampled copy, kept until the
  // effect is disposed or destroyed.
  if (auto found = pitched_.find(pitch); found != pitched_.end()) return found->second.chunk.get();

  // Playing the samples as if they had been recorded at rate x 2^pitch shifts them by
  // that many octaves (and shortens or lengthens them to match).
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // At a device rate of 44100, pitch 1 gives 88200; converting that down to 44100 leaves half the
  // samples, heard an octave higher.
  const int source_rate = int(std::lround(rate * std::exp2(pitch)));
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, format, Uint8(channels), source_rate, format, Uint8(channels), rate) <= 0) {
    return nullptr;
  }
  PitchedChunk pitched;
  // SDL converts in place and may need len_mult times the source size on the way, so the buffer is
  // enlarged first and cut to len_cvt afterwards.
  pitched.samples.resize(size_t(chunk_->alen) * size_t(convert.len_mult));
  std::copy_n(chunk_->abuf, chunk_->alen, pitched.samples.begin());
  convert.buf = pitched.samples.data();
  convert.len = int(chunk_->alen);
  if (SDL_ConvertAudio(&convert) != 0 || convert.len_cvt <= 0) return nullptr;
  pitched.samples.resize(size_t(convert.len_cvt));
  pitched.chunk.reset(Mix_QuickLoad_RAW(pitched.samples.data(), Uint32(pitched.samples.size())));
  // Moving the vector hands over its heap buffer, so the chunk's pointer into the samples stays
  // valid inside the map.
  return pitched_.emplace(pitch, std::move(pitched)).first->second.chunk.get();
}

Voice SoundEffect::Start(float volume, float pitch, float pan, bool looped) {
  Mix_Chunk* chunk = ChunkFor(pitch);
  if (!chunk) return {};
  const int channel = FreeChannel();
  if (channel < 0) return {};
  // Volume and panning stay on a channel from sound to sound: set both before it starts.
  ApplyVolume(channel, std::clamp(volume, 0.0f, 1.0f));
  ApplyPan(channel, std::clamp(pan, -1.0f, 1.0f));
  if (Mix_PlayChannel(channel, chunk, looped ? -1 : 0) < 0) return {};
  auto& generations = ChannelGenerations();
  if (generations.size() <= size_t(channel)) generations.resize(size_t(channel) + 1);
  // Incremented before use, so the first start on a channel is generation 1 and a default Voice
  // never matches.
  return {channel, ++generations[channel]};
}

bool SoundEffectInstance::Play() {
  if (disposed_) return false;
  switch (State()) {
    case SoundState::Playing:
      return true;
    case SoundState::Paused:
      Resume();
      return true;
    case SoundState::Stopped:
      break;
  }
  // Stopped also covers a sound that ran out or lost its channel, so a fresh voice replaces the
  // old one.
  voice_ = effect_->Start(volume_, pitch_, pan_, looped_);
  return voice_.channel >= 0;
}

void SoundEffectInstance::Pause() {
  if (const int channel = OwnChannel(); channel >= 0) Mix_Pause(channel);
}

void SoundEffectInstance::Resume() {
  if (const int channel = OwnChannel(); channel >= 0) Mix_Resume(channel);
}

void SoundEffectInstance::Stop(bool immediate) {
  const int channel = OwnChannel();
  if (channel < 0) return;
  if (immediate) {
    Mix_HaltChannel(channel);
  } else {
    // The channel counts as playing until the fade ends, so State does not report Stopped at once.
    Mix_FadeOutChannel(channel, kFadeOutMs);
  }
}

SoundState SoundEffectInstance::State() const {
  const int channel = OwnChannel();
  if (channel < 0) return SoundState::Stopped;
  return Mix_Paused(channel) ? SoundState::Paused : SoundState::Playing;
}

void SoundEffectInstance::SetVolume(float volume) {
  // Stored even when nothing plays, for Start to use next time.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (const int channel = OwnChannel(); channel >= 0) ApplyVolume(channel, volume_);
}

void SoundEffectInstance::SetPitch(float pitch) { pitch_ = std::clamp(pitch, -1.0f, 1.0f); }

void SoundEffectInstance::SetPan(float pan) {
  pan_ = std::clamp(pan, -1.0f, 1.0f);
  if (const int channel = OwnChannel(); channel >= 0) ApplyPan(channel, pan_);
}

void SoundEffectInstance::Dispose() {
  Stop();
  disposed_ = true;
}

int SoundEffectInstance::OwnChannel() const { return Owns(voice_) ? voice_.channel : -1; }

}  // namespace platform
