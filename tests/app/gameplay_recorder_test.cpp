// The gameplay recorder on a new game of the sample content: recording writes only changed input
// and leaves a complete file when stopped, a replay hands the same input back in the same
// updates from a reloaded snapshot with reseeded generators, earlier recordings are archived, and
// recording names never leave the recordings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../state/save_fixture.h"
#include "app/gameplay_recorder.h"
#include "app/input_helper.h"
#include "app/recorded_input.h"
#include "state/game_switches.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"

namespace {

using Recorder = Game_Gameplay_Recording;
using platform::TouchLocation;
using platform::TouchLocationState;

TouchLocation Touch(int id, float x, float y, TouchLocationState state) { return {id, {x, y}, state}; }

// What one update's input holds in this test: a touch, a key, or nothing.
struct Scripted {
  std::vector<TouchLocation> touches;
  bool key = false;
};

class RecorderTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    Globals::input = std::make_shared<InputHelper>();
    Recorder::Create();
  }
  void TearDown() override {
    Recorder::Reset();
    Globals::input.reset();
    SaveGameTest::TearDown();
  }

  static InputHelper& Input() { return *Globals::input; }
  static Recorder& Global() { return *Globals::gameplay_recorder; }

  // Sets the input object's state as an input update would, then runs the recorder's update.
  static void Feed(const Scripted& s) {
    Input().touches = s.touches;
    Input().keyFrames = {};
    if (s.key) Input().keyFrames[size_t(platform::Keys::Left)] = 1;
    Global().Update();
  }

  static std::unique_ptr<Recorder> ReadFile(const std::string& name) {
    auto read = std::make_unique<Recorder>();
    RPG::FileTools::Saves->readFromFile(Recorder::make_path_rec(name), *read);
    return read;
  }
};

// Updates 0-1 nothing, 2-4 a held touch, 5 its release, 6-7 nothing, 8-10 a key, 11 nothing.
std::vector<Scripted> Script() {
  const TouchLocation down = Touch(1, 100, 200, TouchLocationState::Pressed);
  const TouchLocation held = Touch(1, 110, 205, TouchLocationState::Moved);
  const TouchLocation up = Touch(1, 110, 205, TouchLocationState::Released);
  return {{}, {}, {{down}}, {{held}}, {{held}}, {{up}}, {}, {}, {{}, true}, {{}, true}, {{}, true}, {}};
}

}  // namespace

TEST_F(RecorderTest, ARecordingKeepsChangedInputOnlyAndIsWholeOnDiskOnceStopped) {
  Globals::total_game_time = 12'345'678;  // 1234.5678 ms: the seed is 234
  Recorder::set_is_recording(true);
  ASSERT_TRUE(Global().get_is_recording());
  EXPECT_EQ(Global().get_seed(), 234);
  EXPECT_EQ(Globals::random->Next(), Random(234).Next()) << "reseeded";
  for (const Scripted& s : Script()) Feed(s);
  std::vector<int32_t> numbers;
  for (const auto& f : Global().get_frames()) numbers.push_back(f.frame);
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2, 3, 5, 6, 8, 11}));

  // Every tenth update flushes; frame 11 came after the last flush. Stopping writes it.
  Recorder::set_is_recording(false);
  EXPECT_FALSE(Global().get_is_running());
  const std::unique_ptr<Recorder> file = ReadFile(Recorder::kDefaultName);
  const Recorder& read = *file;
  EXPECT_EQ(read.get_seed(), 234);
  ASSERT_EQ(read.get_frames().size(), Global().get_frames().size());
  for (size_t i = 0; i < read.get_frames().size(); ++i) {
    EXPECT_EQ(read.get_frames()[i].frame, Global().get_frames()[i].frame);
    EXPECT_TRUE(read.get_frames()[i].input->Equals(*Global().get_frames()[i].input)) << i;
  }
  EXPECT_TRUE(RPG::FileTools::Saves->FileExists(Recorder::make_path_sav(Recorder::kDefaultName)));
}

TEST_F(RecorderTest, AReplayHandsEachUpdatesInputOverOneUpdateAheadFromTheSnapshot) {
  Globals::game_variables->set_Item(40, 7);  // in the snapshot
  Recorder::set_is_recording(true);
  const int32_t seed = Global().get_seed();
  const std::vector<Scripted> script = Script();
  for (const Scripted& s : script) Feed(s);
  Recorder::set_is_recording(false);
  Globals::game_variables->set_Item(40, 99);
  Globals::random = std::make_unique<Random>(5);

  Recorder::set_is_replaying(true);
  ASSERT_TRUE(Global().get_is_replaying());
  EXPECT_EQ(Globals::game_variables->get_Item(40), 7) << "the snapshot is loaded";
  EXPECT_EQ(Globals::random->Next(), Random(seed).Next()) << "reseeded";
  // Frame 0 is handed over as the replay starts; update k hands over frame k + 1.
  const auto expect_input = [&](size_t k) {
    ASSERT_TRUE(Input().replayInput) << k;
    EXPECT_EQ(Input().replayInput->touches.size(), script[k].touches.size()) << k;
    if (!script[k].touches.empty()) {
      EXPECT_EQ(Input().replayInput->touches[0].State, script[k].touches[0].State) << k;
    }
    EXPECT_EQ(Input().replayInput->keys.empty(), !script[k].key) << k;
  };
  expect_input(0);
  for (size_t k = 0; k + 1 < script.size(); ++k) {
    Global().Update();
    expect_input(k + 1);
  }
  // Past the last recorded frame the input returns to the touch panel.
  Global().Update();
  EXPECT_FALSE(Input().replayInput);
  EXPECT_FALSE(Global().get_is_running());
}

TEST_F(RecorderTest, AFileWhoseFirstFrameIsFiveReplaysNoInputBeforeIt) {
  Recorder::set_is_recording(true);  // writes the default name's snapshot
  Recorder::set_is_recording(false);
  {
    Common::BinaryWriter writer(RPG::FileTools::Saves->OpenStreamWrite(Recorder::make_path_rec(Recorder::kDefaultName)));
    writer.WriteInt32(3);
    writer.WriteInt32(-1);
    auto input = std::make_shared<InputHelper::Recorded_Input>();
    input->touches = {Touch(2, 5, 5, TouchLocationState::Pressed)};
    Recorder::Recorded_Frame(5, input).binary_write(writer);
  }
  Recorder::set_is_replaying(true);
  ASSERT_TRUE(Global().get_is_replaying());
  std::vector<size_t> touches{Input().replayInput->touches.size()};
  for (int i = 0; i < 6; ++i) {
    Global().Update();
    touches.push_back(Input().replayInput ? Input().replayInput->touches.size() : 99);
  }
  // Updates 0 to 4 see nothing; update 4 hands frame 5 over; then the replay ends.
  EXPECT_EQ(touches, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 99}));
}

TEST_F(RecorderTest, PauseStopsARecordingStartedByHandButNotOneStartedFromALoadedSave) {
  Recorder::set_is_recording(true);
  Input().keyFrames[size_t(platform::Keys::F12)] = 1;
  Global().Update();
  EXPECT_FALSE(Global().get_is_recording());

  const std::string save = "copied.sav";
  LoadSaveUtilities::save_new(save);
  Recorder::Create();
  Global().setup_recording(save);
  EXPECT_TRUE(Global().get_auto_started());
  Input().keyFrames[size_t(platform::Keys::F12)] = 1;
  Global().Update();
  EXPECT_TRUE(Global().get_is_recording());
}

TEST_F(RecorderTest, ANewRecordingArchivesThePreviousOneUnderItsDateWithACounterWhenTaken) {
  // Each finished recording is dated to the same minute.
  const auto when = std::filesystem::file_time_type::clock::now();
  for (int i = 0; i < 3; ++i) {
    Recorder::set_is_recording(true);
    Recorder::set_is_recording(false);
    std::filesystem::last_write_time(RPG::FileTools::Saves->getWinPath(Recorder::make_path_rec(Recorder::kDefaultName)),
                                     when);
  }
  // Three recordings in the same minute: the current one and two archives, the second numbered.
  const std::vector<std::string> records =
      RPG::FileTools::Saves->GetFiles(Recorder::get_rec_dir(), "*" + std::string(Recorder::kRecordExtension));
  ASSERT_EQ(records.size(), 3u);
  int numbered = 0, archives = 0;
  for (const std::string& path : records) {
    if (path.find("archive_") != std::string::npos) ++archives;
    if (path.find("_1.rec") != std::string::npos) ++numbered;
  }
  EXPECT_EQ(archives, 2);
  EXPECT_EQ(numbered, 1);
}

TEST_F(RecorderTest, RecordingNamesStayInsideTheRecordingsFolder) {
  const std::string dir = Recorder::get_rec_dir() + "/";
  const std::pair<std::string, std::string> cases[] = {
      {"My Run", "my_run.rec"},
      {"../../options", ".._.._options.rec"},
      {"/etc/passwd", "_etc_passwd.rec"},
      {"a\\b:c", "a_b_c.rec"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(Recorder::make_path_rec(name), dir + file) << name;
  EXPECT_EQ(Recorder::make_path_sav("My Run"), dir + "my_run.sav");
}

TEST_F(RecorderTest, LoadingASaveWithTheRecordedGameplaySwitchStartsAQuietRecordingOfIt) {
  Globals::game_switches->set_recorded_gameplay(true);
  LoadSaveUtilities::save_new("marked.sav");
  LoadSaveUtilities::load_complete("marked.sav");
  ASSERT_TRUE(Global().get_is_recording());
  EXPECT_TRUE(Global().get_auto_started());
  EXPECT_EQ(RPG::FileTools::Saves->getBytes(Recorder::make_path_sav(Recorder::kDefaultName)),
            RPG::FileTools::Saves->getBytes("marked.sav"));
  // While it records, a further load starts nothing new.
  Feed({});
  LoadSaveUtilities::load_complete("marked.sav");
  EXPECT_EQ(Global().get_current_frame(), 1);
}
