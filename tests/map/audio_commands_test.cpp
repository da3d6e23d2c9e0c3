// Audio commands reach the sound manager: music, ambience, a jingle and a sound effect play, the
// music and the ambience fade out over the seconds given, and a sound effect is cut short.
#include "data/cache_fixture.h"
#include "data/preferences.h"
#include "data/sound_manager.h"
#include "interpreter_fixture.h"
#include "platform/media_player.h"
#include "platform/sound_effect.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

using platform::MediaPlayer;

class AudioCommands : public CacheTest {
 protected:
  void SetUp() override {
    CacheTest::SetUp();
    RPG::Preferences::SetToDefault();
    manager_ = std::make_unique<RPG::SoundManager>();
    manager_->update(0);
  }
  void TearDown() override {
    manager_.reset();
    MediaPlayer::Reset();
    RPG::Preferences::Reset();
    CacheTest::TearDown();
  }

  void Run(std::vector<RPG::EventCommand> commands) {
    interpreter_.setup(List(std::move(commands)));
    interpreter_.update();
  }
  // Manager updates until `done` holds; how many it took (at most 200).
  template <class Done>
  int UpdatesUntil(Done done) {
    int updates = 0;
    while (!done() && updates < 200) {
      manager_->update(1 / 60.0f);
      ++updates;
    }
    return updates;
  }

  std::unique_ptr<RPG::SoundManager> manager_;
  Game_Interpreter interpreter_;
};

TEST_F(AudioCommands, MusicAndAmbiencePlayAndFadeOutOverTheSecondsGiven) {
  Run({Typed(241, {RPG::BGM("town", 90)}), Typed(245, {RPG::BGS("wind", 70)})});
  EXPECT_EQ(MediaPlayer::ActiveSong(), RPG::Cache::BGM("audio/bgm/town"));
  EXPECT_EQ(manager_->get_last_bgm().name, "audio/bgm/town");
  ASSERT_NE(manager_->bgs_instance(), nullptr);
  EXPECT_EQ(manager_->get_last_bgs().volume, 70);

  // One second is 1000 ms, at 16 ms an update.
  Run({Cmd(242, 0, {1}), Cmd(246, 0, {1})});
  const int music = UpdatesUntil([] { return MediaPlayer::ActiveSong() == nullptr; });
  EXPECT_GE(music, 55);
  EXPECT_LE(music, 70);
  const int ambience = music + UpdatesUntil([this] { return manager_->bgs_instance() == nullptr; });
  EXPECT_GE(ambience, 55);
  EXPECT_LE(ambience, 75);
}

TEST_F(AudioCommands, AJingleAndASoundEffectPlayAndTheEffectIsCutShort) {
  Run({Typed(249, {RPG::ME("victory", 100)}), Typed(250, {RPG::SE("decision", 80)})});
  EXPECT_EQ(MediaPlayer::ActiveSong(), RPG::Cache::ME("audio/me/victory"));
  const RPG::SoundManager::Instance effect = manager_->se_instance();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->State(), platform::SoundState::Playing);
  Run({Cmd(251)});
  EXPECT_EQ(effect->State(), platform::SoundState::Stopped);
}

TEST_F(AudioCommands, ASoundOfAnotherKindOrNoneIsAContentError) {
  Run({Cmd(241, 0, {std::string("town")}), Typed(241, {RPG::SE("decision", 80)})});
  EXPECT_EQ(TakeReports(), 2);
  EXPECT_EQ(manager_->se_instance(), nullptr);
  EXPECT_EQ(manager_->get_last_bgm().name, "");
}

}  // namespace
}  // namespace interpreter_test
