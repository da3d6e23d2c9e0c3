#pragma once
// Plays the game's music and sounds: background music and jingles on the media player (one song at
// a time), the background sound as a looping effect instance, sound effects as one-shot instances
// and the 16 system sounds. Volumes go through a loudness curve; music, jingles and background
// sounds fade out by 16 ms per update whatever the real time; a jingle stops the music, which
// starts again once the jingle has ended. The mute flag of the preferences silences everything.
//
// One manager serves the process: constructing it makes it the instance that the sound records
// (RPG::BGM::play and the others) play through. Game thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/audio_file.h"

namespace platform {
class Song;
class SoundEffect;
class SoundEffectInstance;
}  // namespace platform

namespace RPG {

class SoundManager {
 public:
  using Instance = std::shared_ptr<platform::SoundEffectInstance>;
  using SongPtr = std::shared_ptr<platform::Song>;

  // Folder prefixes of sound paths (the cache reads the name after them).
  static constexpr const char* kMusicPrefix = "audio/bgm/";
  static constexpr const char* kAmbiencePrefix = "audio/bgs/";
  static constexpr const char* kJinglePrefix = "audio/me/";
  static constexpr const char* kEffectPrefix = "audio/se/";
  // Fade step of one update, in milliseconds.
  static constexpr int32_t kFadeStepMs = 16;
  // Updates a played effect name stays blocked: it can play again 11 updates later.
  static constexpr int32_t kCooldown = 10;

  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The manager the sound records play through; null when none exists.
  static SoundManager* get_instance() { return instance_; }

  // The loudness curve: (2^((100 v - 100) / 20) - 0.03) x 1.03, in double precision.
  static float calc_exp(float v);
  // value / step truncated, times step.
  static float round(float value, float step);

  // The player's volumes, 0 while muted.
  float get_musicVolume() const;
  float get_soundVolume() const;
  void set_musicVolume(float v);
  void set_soundVolume(float v);
  int32_t get_MusicVolume_100() const;
  int32_t get_SoundVolume_100() const;
  void set_MusicVolume_100(int32_t n);
  void set_SoundVolume_100(int32_t n);

  // Names include the folder prefix.
  void play_BGM(const std::string& name, int32_t volume, int32_t pitch);
  void play_BGS(const std::string& name, int32_t volume, int32_t pitch);
  void play_ME(const std::string& name, int32_t volume, int32_t pitch);
  void play_SE(const std::string& name, int32_t volume, int32_t pitch);
  // A system sound by its plain name in the effects folder.
  void play_system_sound(const std::string& name);

  void play_cursor();
  void play_decision();
  void play_buzzer();
  void play_cancel();
  void play_save();
  void play_load();
  void play_actor_collapse();
  void play_enemy_collapse();
  void play_escape();
  void play_evasion();
  void play_actor_damage();
  void play_enemy_damage();
  void play_recovery();
  void play_battle_start();
  void play_use_skill();
  void play_shop();

  void stop_BGM();
  void stop_BGS();
  void stop_ME();
  void stop_SE();

  void bgm_fade(int32_t ms);
  void bgs_fade(int32_t ms);
  void bgm_pause();
  void bgm_unpause();
  void bgs_pause();
  void bgs_unpause();

  void applyMuted();
  void applyUnmuted();

  // The records whose play last started the music and the background sound (copies).
  const std::optional<BGM>& get_last_bgm_ref() const { return last_bgm_ref_; }
  const std::optional<BGS>& get_last_bgs_ref() const { return last_bgs_ref_; }
  void set_last_bgm_ref(const BGM& ref) { last_bgm_ref_ = ref; }
  void set_last_bgs_ref(const BGS& ref) { last_bgs_ref_ = ref; }
  void ClearLastBGM() { last_bgm_ref_.reset(); }
  void ClearLastBGS() { last_bgs_ref_.reset(); }

  // The last music and background sound asked for, also while muted.
  const BGM& get_last_bgm() const { return last_bgm_; }
  const BGS& get_last_bgs() const { return last_bgs_; }

  // The instance of the last play_SE, the looping background sound and one being stopped.
  const Instance& se_instance() const { return se_instance_; }
  const Instance& bgs_instance() const { return bgs_instance_; }
  const Instance& stopping_bgs() const { return stopping_bgs_; }
  // Instances the manager still tracks (those playing, and the three above).
  size_t instance_count() const { return instances_.size(); }
  // How often a system sound (plain name, "buzzer") has started playing.
  int32_t system_sound_plays(const std::string& name) const {
    const auto found = system_sound_plays_.find(name);
    return found == system_sound_plays_.end() ? 0 : found->second;
  }

  // Once per frame step; the elapsed time is not used (fades count 16 ms per step).
  void update(float elapsed_seconds);

 private:
  void apply_music_volume();
  void apply_me_volume();
  void apply_bgs_volume();
  void apply_se_volume();
  // Stops the background sound gently and keeps it as the one being stopped.
  void stop_current_bgs();
  void update_mute();
  void update_bgs_fade();
  void update_bgm_fade();
  void update_stopping_bgs();
  void update_resume();
  void clean_instances();
  void update_cooldowns();
  // A new instance of the effect, tracked for clean-up.
  Instance track(const std::shared_ptr<platform::SoundEffect>& effect);
  bool blocked(const std::string& name) const;

  static inline SoundManager* instance_ = nullptr;

  SongPtr me_song_;
  SongPtr bgm_song_;
  Instance se_instance_;
  Instance bgs_instance_;
  SongPtr playing_song_;
  std::optional<BGS> last_bgs_ref_;
  std::optional<BGM> last_bgm_ref_;
  std::map<std::string, int32_t> cooldowns_;
  std::map<std::string, int32_t> system_sound_plays_;
  std::map<std::string, std::shared_ptr<platform::SoundEffect>> system_sounds_;
  std::vector<Instance> instances_;
  BGM last_bgm_{"", 0, 0};
  BGS last_bgs_{"", 0, 0};
  Instance stopping_bgs_;
  bool bgs_fading_ = false;
  bool bgm_fading_ = false;
  bool resume_bgm_ = false;
  float bgs_volume_ = 0;
  float bgm_volume_ = 0;
  float me_volume_ = 0;
  float se_volume_ = 0;
  float bgs_elapsed_ = 0;
  float bgm_elapsed_ = 0;
  int32_t bgs_duration_ = 0;
  int32_t bgm_duration_ = 0;
  float bgm_factor_ = 1;
  float bgs_factor_ = 1;
  float music_volume_ = 1;
  float sound_volume_ = 1;
  bool was_muted_ = true;
};

}  // namespace RPG
