#pragma once
// Music: songs decoded from OGG or WAV bytes as they play, one at a time, through the
// media player.
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _Mix_Music Mix_Music;

namespace platform {

enum class MediaState { Stopped, Playing, Paused };

class Song {
 public:
  // Null when the bytes are not music the mixer reads. Without an audio device the song
  // loads silent and never plays.
  static std::shared_ptr<Song> FromMemory(std::vector<uint8_t> bytes);
  ~Song();
  Song(const Song&) = delete;
  Song& operator=(const Song&) = delete;

 private:
  explicit Song(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::vector<uint8_t> bytes_;  // read by the mixer for as long as the music lives
  Mix_Music* music_ = nullptr;

  friend class MediaPlayer;
};

class MediaPlayer {
 public:
  // Starts the song from the beginning, replacing the one playing.
  static void Play(const std::shared_ptr<Song>& song);
  static void Pause();
  static void Resume();
  static void Stop();
  static MediaState State();
  // The song last given to Play, until Stop.
  static const std::shared_ptr<Song>& ActiveSong();
  // The game always owns the music here; no other player competes for it.
  static bool GameHasControl() { return true; }

  // 0..1, kept from song to song.
  static float Volume();
  static void SetVolume(float volume);
  // Takes effect at the next Play.
  static bool IsRepeating();
  static void SetRepeating(bool repeating);

  // Stops the music and restores full volume and no repeating.
  static void Reset();
};

}  // namespace platform
