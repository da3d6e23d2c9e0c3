/*
 * Drives one SoundManager frame by frame and checks what reaches the media player and the effect
 * instances. The fixture resets preferences around each test and hands out a fresh manager, and
 * its Update helper stands for frames of a sixtieth of a second. Tests start sounds either on the
 * manager or through the RPG audio records, which end up in the same manager. Fades, repeat
 * limits, jingle endings and muting take effect during updates, so the number of Update calls
 * between two checks is part of what is tested.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cache_fixture.h"
#include "data/audio_file.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"

namespace {

using platform::MediaPlayer;
using platform::MediaState;
using platform::SoundState;
using RPG::SoundManager;

// Volumes are read back from the media player and the effect instances.
class SoundManagerTest : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    RPG::Preferences::SetToDefault();
    manager_ = std::make_unique<SoundManager>();
    manager_->update(0);  // takes in the (unmuted) preferences
  }
  void TearDown() override {
    // The manager is destroyed before the player and the preferences are reset, so it never sees
    // them half torn down.
    manager_.reset();
    MediaPlayer::Reset();
    RPG::Preferences::Reset();
    CacheTest::TearDown();
  }
  void Update(int times = 1) {
    for (int i = 0; i < times; ++i) manager_->update(1 / 60.0f);
  }
  // The curve leaves 0.0012875 at 0, and half the linear volume gives about 0.15, so expected
  // volumes must go through calc_exp. The clamp keeps them between 0 and 1.
  static float Loudness(float linear) { return std::clamp(SoundManager::calc_exp(linear), 0.0f, 1.0f); }

  std::unique_ptr<SoundManager> manager_;
};

TEST(SoundLoudness, FollowsTheCurve) {
  const struct {
    float linear;
    float loudness;
  } cases[] = {{1, 0.9991f}, {0, 0.0012875f}, {0.5f, 0.15118f}};
  for (const auto& c : cases) EXPECT_NEAR(SoundManager::calc_exp(c.linear), c.loudness, 1e-5) << c.linear;
}

TEST_F(SoundManagerTest, MusicFadesInStepsOfAFrameAndStopsAtTheLastStep) {
  manager_->play_BGM("audio/bgm/town", 100, 100);
  const auto town = RPG::Cache::BGM("audio/bgm/town");
  ASSERT_EQ(MediaPlayer::ActiveSong(), town);
  EXPECT_FLOAT_EQ(MediaPlayer::Volume(), Loudness(1));
  EXPECT_TRUE(MediaPlayer::IsRepeating());

  // The expected factors fit a loss of 1% per update, rounded down to a multiple of 0.05: update 5
  // is at 0.95, update 6 at 0.94 gives 0.90, and update 11 at 0.89 gives 0.85.
  manager_->bgm_fade(1600);
  for (int update = 1; update <= 90; ++update) {
    Update();
    // From update 12 on the factor is -1, which skips the volume check; those updates just carry
    // the fade forward.
    const float factor = update <= 5 ? 0.95f : update <= 10 ? 0.9f : update == 11 ? 0.85f : -1;
    if (factor > 0) {
      EXPECT_FLOAT_EQ(MediaPlayer::Volume(), Loudness(factor)) << "update " << update;
    }
  }
  EXPECT_EQ(MediaPlayer::ActiveSong(), town);
  // Update 91 takes the fade from 0.10 to 0.09, below the last step at which the song is still
  // kept.
  Update();
  EXPECT_EQ(MediaPlayer::ActiveSong(), nullptr);
  EXPECT_EQ(MediaPlayer::State(), MediaState::Stopped);
}

TEST_F(SoundManagerTest, AmbienceFadeStartsFromItsOwnVolume) {
  RPG::BGS("wind", 80).play();
  // This handle lets the test inspect the sound after the manager has dropped it.
  const SoundManager::Instance wind = manager_->bgs_instance();
  ASSERT_NE(wind, nullptr);
  EXPECT_EQ(wind->State(), SoundState::Playing);
  EXPECT_TRUE(wind->IsLooped());
  EXPECT_FLOAT_EQ(wind->Volume(), Loudness(0.8f));

  RPG::BGS::fade(1600);
  // The fade forgets the remembered ambience at once, though the sound itself is still audible.
  EXPECT_FALSE(manager_->get_last_bgs_ref().has_value());
  Update();
  EXPECT_FLOAT_EQ(wind->Volume(), Loudness(0.8f * 0.75f));  // 0.8 - 0.8 x 1%, to the step below
  int updates = 1;
  // The limit of 200 ends the loop if the fade never finishes, so the test fails on the count
  // instead of hanging.
  while (manager_->bgs_instance() && updates < 200) {
    Update();
    ++updates;
  }
  // At factor 0 the curve still leaves a whisper: the sound ends once the factor goes below 0.
  EXPECT_EQ(updates, 107);
  EXPECT_EQ(wind->Volume(), 0);
  EXPECT_TRUE(wind->IsDisposed());
}

TEST_F(SoundManagerTest, ASoundPlaysOncePerFrameAndAgainElevenUpdatesLater) {
  manager_->play_SE("audio/se/recovery", 100, 100);
  const SoundManager::Instance first = manager_->se_instance();
  ASSERT_NE(first, nullptr);
  manager_->play_SE("audio/se/recovery", 100, 100);
  EXPECT_EQ(manager_->se_instance(), first);
  // Ten updates are still too few for the same sound to start again; the eleventh, below, frees
  // it.
  Update(10);
  manager_->play_SE("audio/se/recovery", 100, 100);
  EXPECT_EQ(manager_->se_instance(), first);
  Update();
  manager_->play_SE("audio/se/recovery", 50, 100);
  ASSERT_NE(manager_->se_instance(), first);
  EXPECT_FLOAT_EQ(manager_->se_instance()->Volume(), Loudness(0.5f));

  // Two battle starts in one update must add a single instance, so the repeat limit covers this
  // sound too.
  const size_t tracked = manager_->instance_count();
  manager_->play_battle_start();
  manager_->play_battle_start();
  EXPECT_EQ(manager_->instance_count(), tracked + 1);
}

TEST_F(SoundManagerTest, AJinglePausesTheMusicWhichStartsAgainAfterIt) {
  RPG::BGM("town", 100).play();
  const auto town = RPG::Cache::BGM("audio/bgm/town");
  RPG::BGM("town", 30).play();  // already playing: nothing changes
  EXPECT_FLOAT_EQ(MediaPlayer::Volume(), Loudness(1));

  RPG::ME("victory", 100).play();
  const auto victory = RPG::Cache::ME("audio/me/victory");
  ASSERT_EQ(MediaPlayer::ActiveSong(), victory);
  EXPECT_FALSE(MediaPlayer::IsRepeating());
  // An update while the jingle is still playing must not bring the music back early.
  Update();
  EXPECT_EQ(MediaPlayer::ActiveSong(), victory);

  // The dummy audio driver plays in real time; the jingle lasts about three seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (MediaPlayer::State() == MediaState::Playing && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The end of the jingle is noticed in an update, which then restarts the town music, repeating
  // and at its earlier volume.
  Update();
  EXPECT_EQ(MediaPlayer::ActiveSong(), town);
  EXPECT_EQ(MediaPlayer::State(), MediaState::Playing);
  EXPECT_TRUE(MediaPlayer::IsRepeating());
  EXPECT_FLOAT_EQ(MediaPlayer::Volume(), Loudness(1));

  RPG::ME().play();  // stopping a jingle that has ended leaves the music alone
  EXPECT_EQ(MediaPlayer::ActiveSong(), town);
}

TEST_F(SoundManagerTest, MutingStopsMusicAndAmbienceAndUnmutingBringsBackTheLastAskedFor) {
  manager_->play_BGM("audio/bgm/town", 100, 100);
  manager_->play_BGS("audio/bgs/wind", 80, 100);
  const SoundManager::Instance wind = manager_->bgs_instance();

  RPG::Preferences::set_IsMuted(true);
  Update();
  EXPECT_EQ(MediaPlayer::State(), MediaState::Stopped);
  EXPECT_EQ(manager_->bgs_instance(), nullptr);
  EXPECT_EQ(manager_->get_MusicVolume_100(), 0);
  Update(2);  // the ambience fades out, then goes
  EXPECT_TRUE(wind->IsDisposed());

  // While muted, a music request makes no sound but replaces the remembered town, so battle is
  // what plays after unmuting. The cursor sound leaves no instance behind.
  manager_->play_BGM("audio/bgm/battle", 100, 100);
  manager_->play_system_sound("cursor");
  EXPECT_EQ(MediaPlayer::ActiveSong(), nullptr);
  EXPECT_EQ(manager_->instance_count(), 0u);

  RPG::Preferences::set_IsMuted(false);
  manager_->set_MusicVolume_100(50);
  Update();
  EXPECT_EQ(MediaPlayer::ActiveSong(), RPG::Cache::BGM("audio/bgm/battle"));
  EXPECT_FLOAT_EQ(MediaPlayer::Volume(), Loudness(0.5f));
  ASSERT_NE(manager_->bgs_instance(), nullptr);
  EXPECT_EQ(manager_->bgs_instance()->State(), SoundState::Playing);
  // Music volume 50 halves the music alone: the ambience returns at its own 80 out of 100.
  EXPECT_FLOAT_EQ(manager_->bgs_instance()->Volume(), Loudness(0.8f));
}

}  // namespace
