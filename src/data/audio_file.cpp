/*
 * Reads, writes and plays sound references. Playing, stopping, fading and pausing all go through
 * OnManager, which drops the request when no sound manager exists. For music and ambience the
 * manager also remembers the last reference. BGM::play skips a name that is still remembered, so
 * whatever ends the music has to clear that reference, or the same piece could not be started
 * again.
 */
#include "data/audio_file.h"

#include "data/sound_manager.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace RPG {

void AudioFile::initialize(std::string name_, int32_t volume_, int32_t pitch_) {
  this->name = std::move(name_);
  this->volume = volume_;
  this->pitch = pitch_;
}

// The pitch is passed because the constructor's default would write 100.
void AudioFile::WriteEmpty(Common::BinaryWriter& writer) { AudioFile("", 0, 0).binary_write(writer); }

void AudioFile::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteString(name);
  writer.WriteInt32(volume);
  writer.WriteInt32(pitch);
}

void AudioFile::binary_read(Common::BinaryReader& reader) {
  name = reader.ReadString();
  volume = reader.ReadInt32();
  pitch = reader.ReadInt32();
}

namespace {

// Runs the action on the sound manager when there is one.
template <typename Action>
void OnManager(Action action) {
  if (SoundManager* manager = SoundManager::get_instance()) action(*manager);
}

}  // namespace

void AudioFile::play() const {
  if (name.empty()) return;
  OnManager([this](SoundManager& m) { m.play_SE(SoundManager::kEffectPrefix + name, volume, pitch); });
}

// The name is not handed on, so this acts on the manager's sound effect whichever record started
// it.
void AudioFile::stop() const { SE::Stop(); }

void SE::Stop() {
  OnManager([](SoundManager& m) { m.stop_SE(); });
}

void BGM::play() const {
  if (name.empty()) {
    stop();
    return;
  }
  OnManager([this](SoundManager& m) {
    if (m.get_last_bgm_ref() && m.get_last_bgm_ref()->name == name) return;  // plays on, at its volume
    m.play_BGM(SoundManager::kMusicPrefix + name, volume, pitch);
    m.set_last_bgm_ref(*this);
  });
}

void BGM::stop() const {
  OnManager([](SoundManager& m) {
    m.stop_BGM();
    m.ClearLastBGM();
  });
}

void BGM::fade(int32_t ms) {
  OnManager([ms](SoundManager& m) {
    m.bgm_fade(ms);
    // Forgetting the music at once lets BGM::play start the same name again, even while the fade
    // is still running.
    m.ClearLastBGM();
  });
}

void BGM::Pause() {
  OnManager([](SoundManager& m) { m.bgm_pause(); });
}

void BGM::Unpause() {
  OnManager([](SoundManager& m) { m.bgm_unpause(); });
}

void BGS::play() const {
  OnManager([this](SoundManager& m) {
    // Stopping comes before the name is looked at, so there is no shortcut for an equal name as in
    // BGM::play.
    m.stop_BGS();
    if (name.empty()) {
      m.ClearLastBGS();
      return;
    }
    m.play_BGS(SoundManager::kAmbiencePrefix + name, volume, pitch);
    m.set_last_bgs_ref(*this);
  });
}

void BGS::stop() const {
  OnManager([](SoundManager& m) {
    m.stop_BGS();
    m.ClearLastBGS();
  });
}

void BGS::fade(int32_t ms) {
  OnManager([ms](SoundManager& m) {
    m.bgs_fade(ms);
    m.ClearLastBGS();
  });
}

void BGS::Pause() {
  OnManager([](SoundManager& m) { m.bgs_pause(); });
}

void BGS::Unpause() {
  OnManager([](SoundManager& m) { m.bgs_unpause(); });
}

void ME::play() const {
  if (name.empty()) {
    stop();
    return;
  }
  // No last reference is compared or set for a jingle, so a second request for the same name also
  // reaches the manager.
  OnManager([this](SoundManager& m) { m.play_ME(SoundManager::kJinglePrefix + name, volume, pitch); });
}

void ME::stop() const {
  OnManager([](SoundManager& m) { m.stop_ME(); });
}

}  // namespace RPG
