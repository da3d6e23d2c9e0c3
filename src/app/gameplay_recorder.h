#pragma once
// The gameplay recorder, a developer tool: records a stretch of play as a seed, a snapshot save and
// the input of every update whose input changed, and replays it by loading the snapshot, reseeding
// both random generators and feeding the recorded input to InputHelper update by update.
//
// Files live in the recordings folder of the account folder (Saves storage): a record file
// (seed, -1, then frame records until the end of the file) and beside it the snapshot, an ordinary
// slot file. A recording starts by itself when a save with the recorded-gameplay switch is loaded.
//
// Timing: the recorder runs inside the frame step, before InputHelper::Update of the same update.
// Frame k of a recording is the input the scene step of update k sees; a replay hands each frame to
// InputHelper one update ahead (frame 0 as the replay starts, then frame k + 1 in update k), so every
// replayed scene step sees the input of the recorded one.
//
// Game thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "app/input_helper.h"
#include "util/ibinarizable.h"

namespace Common {
class BinaryWriter;
}

class Game_Gameplay_Recording : public IBinarizable {
 public:
  using Recorded_Input = InputHelper::Recorded_Input;
  using InputPtr = std::shared_ptr<Recorded_Input>;

  // The input in force from update `frame` on.
  struct Recorded_Frame {
    Recorded_Frame() = default;
    Recorded_Frame(int32_t frame_, InputPtr input_) : frame(frame_), input(std::move(input_)) {}
    void binary_write(Common::BinaryWriter& writer) const;
    void binary_read(Common::BinaryReader& reader);

    int32_t frame = 0;
    InputPtr input;
  };

  static constexpr const char* kDefaultName = "recording";
  static constexpr const char* kRecordingsFolder = "recordings";
  static constexpr const char* kRecordExtension = ".rec";
  static constexpr const char* kSnapshotExtension = ".sav";
  static constexpr const char* kCaption = "REC";
  // Current update, last recorded frame.
  static constexpr const char* kReplayCaption = "REPLAY {0} / {1}";
  // Archive names of a previous recording: date and time, then with a counter.
  static constexpr const char* kArchiveFormat = "archive {0} {1}";
  static constexpr const char* kArchiveCounterFormat = "archive {0} {1} {2}";
  static constexpr int32_t kFlushPeriod = 10;

  Game_Gameplay_Recording();
  explicit Game_Gameplay_Recording(int32_t seed);
  ~Game_Gameplay_Recording() override;

  // A new idle recorder becomes the global one.
  static void Create();

  int32_t get_seed() const { return seed_; }
  int32_t get_current_frame() const { return current_frame_; }
  bool get_is_recording() const { return is_recording_; }
  bool get_is_replaying() const { return is_replaying_; }
  bool get_is_running() const { return is_recording_ || is_replaying_; }
  bool get_auto_started() const { return auto_started_; }
  const std::deque<Recorded_Frame>& get_frames() const { return frames; }

  // The developer menu's switches, on the global recorder. Setting true while idle starts a new
  // recording (seeded with the milliseconds of the game time) or the replay of the replay name;
  // setting false stops whatever runs.
  static void set_is_recording(bool value);
  static void set_is_replaying(bool value);
  // The recording the replay switch plays; the default name while empty.
  static std::string replay_name;

  // Starts recording: `source` is a save file to copy as the snapshot (an automatic recording), or
  // empty to save the current game as the snapshot and load it again.
  void setup_recording(const std::optional<std::string>& source);
  // After a save has been loaded: with the recorded-gameplay switch on and the global recorder
  // idle, the global recorder records from a copy of that save.
  static void record_loaded_save(const std::string& path);
  // Starts replaying the frames read into this recorder, from the snapshot of the replay name.
  void setup_replaying();
  // Once per update, from the frame step.
  void Update();
  // One update's input; throws std::logic_error unless recording.
  void record(InputHelper& input);
  // The input in force for the next update; null once the replay is over. Throws std::logic_error
  // unless replaying.
  InputPtr replay_one_frame();
  // The caption over the picture, in back-buffer pixels.
  void Draw();
  // Stops recording or replaying; a recording's file is flushed and closed.
  void stop();
  void Save_Recording();

  // --- Files.
  static std::string get_rec_dir();
  // A name's files: lower case, blanks as underscores, and only letters, digits, '_', '-' and '.'
  // kept (no folder of its own), inside the recordings folder.
  static std::string make_path_rec(const std::string& name);
  static std::string make_path_sav(const std::string& name);
  // Deletes both files of the name; missing files are no error.
  static void remove_recording(const std::string& name);
  // Moves the files of this recorder's name to a dated archive name.
  void renameTempFiles();
  // The --replay option: a record file and its snapshot beside it (same name, snapshot extension),
  // from anywhere; once a game has been loaded both are copied into the recordings folder and
  // replayed. False when either file is missing.
  static bool ReplayFromFile(const std::string& record_path);
  // The global recorder gone, no replay name, nothing pending (tests).
  static void Reset();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::deque<Recorded_Frame> frames;
  std::string name = kDefaultName;
  std::string caption = kCaption;
  std::string replay_caption = kReplayCaption;
  int32_t flush_period = kFlushPeriod;

 private:
  // The replay the command line asked for, queued on the first update with a loaded game.
  static void start_pending_replay();
  static void reseed(int32_t seed);
  void close_writer();

  InputPtr last_input;
  std::deque<Recorded_Frame> replay_frames;
  std::unique_ptr<Common::BinaryWriter> writer;
  int32_t seed_ = 0;
  int32_t current_frame_ = 0;
  bool is_recording_ = false;
  bool is_replaying_ = false;
  bool unflushed = false;
  bool auto_started_ = false;
};

namespace Globals {
// Created by the game object; empty in tests that do not make one.
extern std::shared_ptr<Game_Gameplay_Recording> gameplay_recorder;
}  // namespace Globals
