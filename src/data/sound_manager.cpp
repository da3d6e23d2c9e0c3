/*
 * Turns play, stop, fade and volume requests into calls on the media player and on effect
 * instances. Play calls start a sound at once, while fades, the return of music after a jingle,
 * the release of finished instances and the cooldowns advance in update, so update has to run
 * regularly. bgm_song_ is the music wanted, playing_song_ notes which song has the player, and
 * resume_bgm_ marks music waiting behind a jingle. Effect instances come from track, which lists
 * them until clean_instances drops them.
 */
#include "data/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "data/cache.h"
#include "data/preferences.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"

namespace RPG {

namespace {

using platform::MediaPlayer;

constexpr float kFadeStep = 0.05f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool Muted() { return Preferences::get_IsMuted(); }

// Whether a fade goes on; one whose sound has gone ends, with the factor back at 1.
bool Fading(bool& fading, float& factor, bool has_sound) {
  if (fading && !has_sound) {
    fading = false;
    factor = 1;
  }
  return fading;
}

// Percent of a sound record to the player's pitch in octaves (100 is the natural pitch).
float Octaves(int32_t pitch) { return float(pitch - 100) / 100.0f; }

}  // namespace

SoundManager::SoundManager() { instance_ = this; }

SoundManager::~SoundManager() {
  // A manager built later may already have taken the place; clearing it then would leave the sound
  // records without one.
  if (instance_ == this) instance_ = nullptr;
}

// Full volume 1 gives (1 - 0.03) x 1.03 = 0.9991, and 0 gives (0.03125 - 0.03) x 1.03 = 0.0013,
// which is not quite silence. Below about -0.012 the result turns negative, so callers clamp it.
float SoundManager::calc_exp(float v) {
  return float((std::pow(2.0, (100.0 * double(v) - 100.0) / 20.0) - 0.03) * 1.03);
}

float SoundManager::round(float value, float step) { return std::trunc(value / step) * step; }

float SoundManager::get_musicVolume() const { return Muted() ? 0.0f : music_volume_; }
float SoundManager::get_soundVolume() const { return Muted() ? 0.0f : sound_volume_; }

void SoundManager::set_musicVolume(float v) {
  music_volume_ = Clamp01(v);
  apply_music_volume();
}

// Jingles follow the sound volume, not the music volume, although they play on the media player.
void SoundManager::set_soundVolume(float v) {
  sound_volume_ = Clamp01(v);
  apply_bgs_volume();
  apply_me_volume();
  apply_se_volume();
}

int32_t SoundManager::get_MusicVolume_100() const { return int32_t(get_musicVolume() * 100); }
int32_t SoundManager::get_SoundVolume_100() const { return int32_t(get_soundVolume() * 100); }
void SoundManager::set_MusicVolume_100(int32_t n) { set_musicVolume(float(n) / 100.0f); }
void SoundManager::set_SoundVolume_100(int32_t n) { set_soundVolume(float(n) / 100.0f); }

void SoundManager::apply_music_volume() {
  if (!bgm_song_) return;
  const float volume = Clamp01(calc_exp(bgm_volume_ * bgm_factor_ * get_musicVolume()));
  if (MediaPlayer::GameHasControl() && MediaPlayer::Volume() != volume) MediaPlayer::SetVolume(volume);
}

void SoundManager::apply_me_volume() {
  if (!me_song_) return;
  const float volume = Clamp01(calc_exp(me_volume_ * get_soundVolume()));
  // The music may have taken the player back, and its volume must not be overwritten with the
  // jingle's.
  if (playing_song_ == me_song_ && MediaPlayer::GameHasControl()) MediaPlayer::SetVolume(volume);
}

void SoundManager::apply_bgs_volume() {
  if (bgs_instance_) bgs_instance_->SetVolume(Clamp01(calc_exp(bgs_volume_ * bgs_factor_ * get_soundVolume())));
}

// Reaches the latest play_SE instance; earlier ones still sounding keep the volume they have.
void SoundManager::apply_se_volume() {
  if (se_instance_) se_instance_->SetVolume(Clamp01(calc_exp(se_volume_ * get_soundVolume())));
}

SoundManager::Instance SoundManager::track(const std::shared_ptr<platform::SoundEffect>& effect) {
  Instance instance = effect->CreateInstance();
  // The list shares ownership, so a one-shot plays on after se_instance_ moves to a newer effect.
  instances_.push_back(instance);
  return instance;
}

// An entry blocks by being there, even with its counter at 0. Names are compared as passed in, so
// a path with its folder and the plain name of a system sound do not block each other.
bool SoundManager::blocked(const std::string& name) const { return cooldowns_.count(name) != 0; }

void SoundManager::play_BGM(const std::string& name, int32_t volume, int32_t pitch) {
  // Recorded ahead of the mute test so that applyUnmuted can start music requested during the
  // mute.
  last_bgm_ = BGM(name, volume, pitch);
  if (Muted() || name.empty() || get_musicVolume() == 0) return;
  SongPtr song = Cache::BGM(name);
  if (!song) return;
  if (bgm_song_ && MediaPlayer::State() == platform::MediaState::Playing && MediaPlayer::ActiveSong() != me_song_)
    MediaPlayer::Stop();
  bgm_song_ = song;
  bgm_fading_ = false;
  bgm_factor_ = 1;
  bgm_volume_ = float(volume) / 100.0f;
  // The song and its volume are stored by now, so update_resume can start it once the jingle has
  // left the player.
  if (me_song_ && MediaPlayer::ActiveSong() == me_song_) {
    resume_bgm_ = true;  // after the jingle
    return;
  }
  if (MediaPlayer::GameHasControl()) {
    // A jingle switches repeating off, so it is set again before music starts.
    MediaPlayer::SetRepeating(true);
    MediaPlayer::Play(bgm_song_);
    playing_song_ = bgm_song_;
  }
  apply_music_volume();
}

void SoundManager::play_ME(const std::string& name, int32_t volume, int32_t /*pitch*/) {
  if (Muted() || get_soundVolume() == 0) return;
  SongPtr song = Cache::ME(name);
  if (!song) return;
  me_song_ = song;
  me_volume_ = float(volume) / 100.0f;
  playing_song_ = me_song_;
  if (MediaPlayer::GameHasControl()) {
    // Without repeat the player stops at the jingle's end, which is a state update_resume waits
    // for.
    MediaPlayer::SetRepeating(false);
    MediaPlayer::Play(me_song_);
  }
  if (bgm_song_) resume_bgm_ = true;
  // Has to follow the assignment of playing_song_, which apply_me_volume checks.
  apply_me_volume();
}

void SoundManager::play_BGS(const std::string& name, int32_t volume, int32_t pitch) {
  last_bgs_ = BGS(name, volume, pitch);
  if (Muted() || name.empty() || get_soundVolume() == 0) return;
  std::shared_ptr<platform::SoundEffect> effect = Cache::BGS(name);
  if (!effect) return;
  if (bgs_instance_ && bgs_instance_ != stopping_bgs_) stop_current_bgs();
  bgs_instance_ = track(effect);
  bgs_instance_->SetLooped(true);
  // A fade of the previous sound may have left a low factor or may still be running; either would
  // carry over to the new sound.
  bgs_factor_ = 1;
  bgs_fading_ = false;
  bgs_instance_->SetPitch(Octaves(pitch));
  bgs_volume_ = float(volume) / 100.0f;
  apply_bgs_volume();
  bgs_instance_->Play();
}

void SoundManager::play_SE(const std::string& name, int32_t volume, int32_t pitch) {
  if (Muted() || get_soundVolume() == 0 || name.empty() || blocked(name)) return;
  std::shared_ptr<platform::SoundEffect> effect = Cache::SE(name);
  if (!effect) return;
  se_instance_ = track(effect);
  se_instance_->SetPitch(Octaves(pitch));
  se_volume_ = float(volume) / 100.0f;
  apply_se_volume();
  se_instance_->Play();
  // Set after the start, so a name that failed to load is not blocked.
  cooldowns_[name] = kCooldown;
}

void SoundManager::play_system_sound(const std::string& name) {
  if (Muted() || get_soundVolume() == 0 || blocked(name)) return;
  // The reference points into the map, so a loaded effect is kept for later calls; a failed load
  // leaves null and is tried again next time.
  std::shared_ptr<platform::SoundEffect>& effect = system_sounds_[name];
  if (!effect) effect = Cache::SE(kEffectPrefix + name);
  if (!effect) return;
  // Not stored in se_instance_, so stop_SE and later volume changes leave it alone.
  Instance instance = track(effect);
  instance->SetVolume(Clamp01(calc_exp(get_soundVolume())));
  instance->Play();
  cooldowns_[name] = kCooldown;
  ++system_sound_plays_[name];
}

void SoundManager::play_cursor() { play_system_sound("cursor"); }
void SoundManager::play_decision() { play_system_sound("decision"); }
void SoundManager::play_buzzer() { play_system_sound("buzzer"); }
void SoundManager::play_cancel() { play_system_sound("cancel"); }
void SoundManager::play_save() { play_system_sound("save"); }
void SoundManager::play_load() { play_system_sound("load"); }
void SoundManager::play_actor_collapse() { play_system_sound("actor_collapse"); }
void SoundManager::play_enemy_collapse() { play_system_sound("enemy_collapse"); }
void SoundManager::play_escape() { play_system_sound("escape"); }
void SoundManager::play_evasion() { play_system_sound("evasion"); }
void SoundManager::play_actor_damage() { play_system_sound("actor_damage"); }
void SoundManager::play_enemy_damage() { play_system_sound("enemy_damage"); }
void SoundManager::play_recovery() { play_system_sound("recovery"); }
void SoundManager::play_battle_start() { play_system_sound("battle_start"); }
void SoundManager::play_use_skill() { play_system_sound("use_skill"); }
void SoundManager::play_shop() { play_system_sound("shop"); }

void SoundManager::stop_BGM() {
  // While a jingle plays, the music only waits to resume: forgetting it is enough.
  if (bgm_song_ && MediaPlayer::GameHasControl() && !resume_bgm_ && playing_song_ == bgm_song_) {
    MediaPlayer::Stop();
    playing_song_.reset();
  }
  // With no song left, a pending resume starts nothing and just clears its flag, and a running
  // fade ends at the next update.
  bgm_song_.reset();
}

void SoundManager::stop_current_bgs() {
  if (bgs_instance_ && !bgs_instance_->IsDisposed()) {
    // The gentle stop may leave it sounding, so the instance moves to stopping_bgs_ and
    // update_stopping_bgs finishes the job.
    bgs_instance_->Stop(false);
    stopping_bgs_ = bgs_instance_;
  }
  bgs_instance_.reset();
}

void SoundManager::stop_BGS() { stop_current_bgs(); }

void SoundManager::stop_ME() {
  // Only the jingle itself: music that has taken the player back plays on.
  if (!me_song_ || !MediaPlayer::GameHasControl() || MediaPlayer::ActiveSong() != me_song_) return;
  // resume_bgm_ stays as it is, so music waiting behind the jingle comes back at the next update.
  MediaPlayer::Stop();
  if (playing_song_ == me_song_) playing_song_.reset();
}

void SoundManager::stop_SE() {
  if (se_instance_) se_instance_->Stop(true);
}

// Only arms the fade; update_bgm_fade does the work. A second call restarts the count from zero.
void SoundManager::bgm_fade(int32_t ms) {
  bgm_duration_ = ms;
  bgm_elapsed_ = 0;
  bgm_fading_ = true;
}

void SoundManager::bgs_fade(int32_t ms) {
  bgs_duration_ = ms;
  bgs_elapsed_ = 0;
  bgs_fading_ = true;
}

void SoundManager::bgm_pause() {
  if (bgm_song_ && MediaPlayer::GameHasControl()) MediaPlayer::Pause();
}

void SoundManager::bgm_unpause() {
  if (bgm_song_ && MediaPlayer::GameHasControl()) MediaPlayer::Resume();
}

void SoundManager::bgs_pause() {
  if (bgs_instance_) bgs_instance_->Pause();
}

void SoundManager::bgs_unpause() {
  if (bgs_instance_ && !bgs_instance_->IsDisposed()) bgs_instance_->Resume();
}

// last_bgm_ and last_bgs_ are left untouched, since applyUnmuted replays from them.
void SoundManager::applyMuted() {
  stop_BGM();
  stop_current_bgs();
}

void SoundManager::applyUnmuted() {
  // Copies, because play_BGM and play_BGS assign these fields while still using the name passed by
  // reference.
  const BGM music = last_bgm_;
  const BGS ambience = last_bgs_;
  play_BGM(music.name, music.volume, music.pitch);
  play_BGS(ambience.name, ambience.volume, ambience.pitch);
}

// The mute comes first so that the fades see sounds it has already removed. Clean-up follows the
// steps that dispose instances, which lets it drop them from the list in the same update.
void SoundManager::update(float /*elapsed_seconds*/) {
  update_mute();
  update_bgs_fade();
  update_bgm_fade();
  update_stopping_bgs();
  update_resume();
  clean_instances();
  update_cooldowns();
}

// was_muted_ starts true, so the first update with the flag off counts as unmuting and plays the
// last requested music and background sound.
void SoundManager::update_mute() {
  const bool muted = Muted();
  if (muted == was_muted_) return;
  if (muted)
    applyMuted();
  else
    applyUnmuted();
  apply_music_volume();
  apply_bgs_volume();
  was_muted_ = muted;
}

void SoundManager::update_bgs_fade() {
  if (!Fading(bgs_fading_, bgs_factor_, bgs_instance_ != nullptr)) return;
  // The ratio is not capped at 1, so the factor can pass below 0, and the end of the fade needs
  // that.
  bgs_elapsed_ += kFadeStepMs;
  // The factor starts from the sound's own volume, not from 1.
  bgs_factor_ = round(bgs_volume_ + (0 - bgs_volume_) * (bgs_elapsed_ / float(bgs_duration_)), kFadeStep);
  apply_bgs_volume();
  // At factor 0 the curve still gives 0.0013, so the fade outlasts its duration. With volume 1,
  // full sound volume and 1000 ms, update 66 reaches 1056 ms: the factor is -0.056 cut to -0.05,
  // the curve turns negative and the clamp gives 0.
  if (bgs_instance_->Volume() > 0) return;
  bgs_instance_->Stop();
  bgs_fading_ = false;
  if (!bgs_instance_->IsDisposed()) bgs_instance_->Dispose();
  bgs_instance_.reset();
}

void SoundManager::update_bgm_fade() {
  if (!Fading(bgm_fading_, bgm_factor_, bgm_song_ != nullptr)) return;
  bgm_elapsed_ += kFadeStepMs;
  // The cap keeps the factor from going negative, and a duration of 0 ends the fade on its first
  // update.
  const float t = std::min(bgm_elapsed_ / float(bgm_duration_), 1.0f);
  bgm_factor_ = round(1 - t, kFadeStep);
  apply_music_volume();
  // Ends one step early, at 0.05. For 1000 ms, update 56 (896 ms) gives 0.10 and goes on; update
  // 57 (912 ms) cuts 0.088 to 0.05 and stops.
  if (bgm_factor_ > kFadeStep) return;
  MediaPlayer::Stop();
  if (playing_song_ == bgm_song_) playing_song_.reset();
  bgm_fading_ = false;
  bgm_song_.reset();
}

// Takes two passes: one that finds the sound still playing cuts it off, and a later one disposes
// it.
void SoundManager::update_stopping_bgs() {
  if (!stopping_bgs_ || stopping_bgs_->IsDisposed()) return;
  if (stopping_bgs_->State() == platform::SoundState::Playing) {
    stopping_bgs_->Stop(true);
    return;
  }
  stopping_bgs_->Dispose();
  stopping_bgs_.reset();
}

void SoundManager::update_resume() {
  if (!resume_bgm_) return;
  const platform::MediaState state = MediaPlayer::State();
  if (state != platform::MediaState::Stopped && state != platform::MediaState::Paused) return;
  if (bgm_song_) {
    // The player still has the jingle's volume, so the music's is set before it starts.
    apply_music_volume();
    MediaPlayer::SetRepeating(true);
    MediaPlayer::Play(bgm_song_);
    playing_song_ = bgm_song_;
  }
  resume_bgm_ = false;
}

void SoundManager::clean_instances() {
  std::erase_if(instances_, [this](const Instance& instance) {
    if (instance->IsDisposed()) return true;
    // These three are kept even when silent, because other methods still call them through their
    // fields.
    if (instance == se_instance_ || instance == bgs_instance_ || instance == stopping_bgs_) return false;
    if (instance->State() == platform::SoundState::Playing) return false;
    instance->Dispose();
    return true;
  });
}

void SoundManager::update_cooldowns() {
  for (auto it = cooldowns_.begin(); it != cooldowns_.end();) {
    // From 10 the counter needs ten updates to reach 0, and the eleventh erases the entry.
    if (it->second > 0) {
      --it->second;
      ++it;
    } else {
      it = cooldowns_.erase(it);
    }
  }
}

}  // namespace RPG
