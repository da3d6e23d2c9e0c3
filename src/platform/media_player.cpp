/*
 * Plays one song at a time through SDL_mixer's single music channel. A Song owns the encoded bytes
 * and the music handle made from them, while the player's shared state keeps the active song alive
 * and remembers volume and repeat. Volume and repeat can be set while the audio device is closed,
 * and Play applies them when it starts a song.
 */
#include "platform/media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_device.h"

namespace platform {

namespace {

struct PlayerState {
  // Shared ownership keeps the music handle valid while the mixer plays it, even if the caller
  // drops the song. It stays set after a song ends by itself, until Stop or the next Play.
  std::shared_ptr<Song> active;
  float volume = 1;
  bool repeating = false;
};

PlayerState& Player() {
  static PlayerState player;
  return player;
}

}  // namespace

// With the device closed the song is returned without loading any music; with it open, data that
// cannot be loaded gives null.
std::shared_ptr<Song> Song::FromMemory(std::vector<uint8_t> bytes) {
  std::shared_ptr<Song> song(new Song(std::move(bytes)));
  if (!AudioDevice::IsOpen()) return song;
  // Reads from the song's own copy, since the stream does not copy the bytes and the mixer may
  // read them during playback. bytes_ must therefore stay unchanged while music_ exists.
  SDL_RWops* rw = SDL_RWFromConstMem(song->bytes_.data(), int(song->bytes_.size()));
  song->music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  return song->music_ ? song : nullptr;
}

Song::~Song() { Mix_FreeMusic(music_); }

void MediaPlayer::Play(const std::shared_ptr<Song>& song) {
  // Must come before the assignment, because Stop clears the active song.
  Stop();
  Player().active = song;
  if (!song || !song->music_ || !AudioDevice::IsOpen()) return;
  SetVolume(Player().volume);
  // -1 loops without end and 0 plays once. After a failure the song stays active, but State()
  // reports Stopped.
  if (Mix_PlayMusic(song->music_, Player().repeating ? -1 : 0) != 0) {
    SDL_Log("Music failed to play: %s", Mix_GetError());
  }
}

void MediaPlayer::Pause() {
  if (State() == MediaState::Playing) Mix_PauseMusic();
}

void MediaPlayer::Resume() {
  if (State() == MediaState::Paused) Mix_ResumeMusic();
}

void MediaPlayer::Stop() {
  if (AudioDevice::IsOpen()) Mix_HaltMusic();
  Player().active.reset();
}

MediaState MediaPlayer::State() {
  // Mix_PlayingMusic is also nonzero for paused music, so the pause is told apart on the next
  // line.
  if (!AudioDevice::IsOpen() || !Player().active || !Mix_PlayingMusic()) return MediaState::Stopped;
  return Mix_PausedMusic() ? MediaState::Paused : MediaState::Playing;
}

const std::shared_ptr<Song>& MediaPlayer::ActiveSong() { return Player().active; }

float MediaPlayer::Volume() { return Player().volume; }

void MediaPlayer::SetVolume(float volume) {
  Player().volume = std::clamp(volume, 0.0f, 1.0f);
  // Scales 0 to 1 onto the mixer's range: 0.5 * 128 = 64.
  if (AudioDevice::IsOpen()) Mix_VolumeMusic(int(std::lround(Player().volume * MIX_MAX_VOLUME)));
}

bool MediaPlayer::IsRepeating() { return Player().repeating; }

// Only stored here; Play reads it when a song starts, so a running song keeps its loop setting.
void MediaPlayer::SetRepeating(bool repeating) { Player().repeating = repeating; }

void MediaPlayer::Reset() {
  Stop();
  SetVolume(1);
  SetRepeating(false);
}

}  // namespace platform
