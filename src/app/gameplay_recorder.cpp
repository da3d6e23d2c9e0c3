/*
 * Records the player's input update by update and plays it back on the same starting state. A
 * recording consists of a save snapshot, a random seed and a list of input changes; a replay loads
 * the snapshot, reseeds and feeds the changes back at the same update numbers. The recorder in use
 * lives in Globals::gameplay_recorder, and starting by hand puts a new one there. Update must run
 * once per game update, because its count is the only clock both sides share.
 */
#include "app/gameplay_recorder.h"

#include <stdexcept>

#include "app/command.h"
#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "app/recorded_input.h"
#include "data/file_tools.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/random.h"
#include "util/stream.h"

namespace {

constexpr const char* kNotRecording = "the gameplay recorder is not recording";
constexpr const char* kNotReplaying = "the gameplay recorder is not replaying";
// Shadow and text of the caption.
constexpr float kCaptionX = 25, kCaptionY = 25;

// Null when there is no recorder. The pointer does not own it, so it must not be used after the
// global has been given a new one.
Game_Gameplay_Recording* Recorder() { return Globals::gameplay_recorder.get(); }

}  // namespace

std::string Game_Gameplay_Recording::replay_name;

void Game_Gameplay_Recording::Recorded_Frame::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(frame);
  input->binary_write(writer);
}

void Game_Gameplay_Recording::Recorded_Frame::binary_read(Common::BinaryReader& reader) {
  frame = reader.ReadInt32();
  input = std::make_shared<Recorded_Input>();
  input->binary_read(reader);
}

Game_Gameplay_Recording::Game_Gameplay_Recording() = default;

Game_Gameplay_Recording::Game_Gameplay_Recording(int32_t seed) : seed_(seed) {}

Game_Gameplay_Recording::~Game_Gameplay_Recording() = default;

void Game_Gameplay_Recording::Create() { Globals::gameplay_recorder = std::make_shared<Game_Gameplay_Recording>(); }

// Does nothing during a replay, so the two modes cannot overlap; set_is_replaying refuses in the
// same way during a recording.
void Game_Gameplay_Recording::set_is_recording(bool value) {
  Game_Gameplay_Recording* current = Recorder();
  if (current && current->is_replaying_) return;
  if (!value) {
    if (current) current->stop();
    return;
  }
  if (current && current->is_recording_) return;
  // The seed lies between 0 and 999 for a time that is not negative: 12345678 / 10000 is 1234, and
  // 1234 % 1000 gives 234.
  const auto milliseconds = static_cast<int32_t>((Globals::total_game_time / 10000) % 1000);
  Globals::gameplay_recorder = std::make_shared<Game_Gameplay_Recording>(milliseconds);
  Globals::gameplay_recorder->setup_recording(std::nullopt);
}

void Game_Gameplay_Recording::set_is_replaying(bool value) {
  Game_Gameplay_Recording* current = Recorder();
  if (current && current->is_recording_) return;
  if (!value) {
    if (current) current->stop();
    return;
  }
  if (current && current->is_replaying_) return;
  if (replay_name.empty()) replay_name = kDefaultName;
  const std::string path = make_path_rec(replay_name);
  if (!RPG::FileTools::Saves->FileExists(path)) return;
  // Read into a separate object first, so if reading throws, the current recorder stays in place.
  auto replay = std::make_shared<Game_Gameplay_Recording>();
  RPG::FileTools::Saves->readFromFile(path, *replay);
  Globals::gameplay_recorder = replay;
  replay->setup_replaying();
}

// Starts recording from a save file on the existing recorder, with the seed it already holds, and
// only if the game switches ask for it.
void Game_Gameplay_Recording::record_loaded_save(const std::string& path) {
  Game_Gameplay_Recording* current = Recorder();
  if (!current || current->get_is_running() || !Globals::game_switches) return;
  if (Globals::game_switches->get_recorded_gameplay()) current->setup_recording(path);
}

// Both generators restart from one seed, so a replay that makes the same draws gets the same
// numbers.
void Game_Gameplay_Recording::reseed(int32_t seed) {
  Globals::random = std::make_unique<Random>(seed);
  Globals::presentation_random = std::make_unique<Random>(seed);
}

void Game_Gameplay_Recording::setup_recording(const std::optional<std::string>& source) {
  FileManager& saves = *RPG::FileTools::Saves;
  if (!saves.DirectoryExists(get_rec_dir())) saves.CreateDirectory(get_rec_dir());
  renameTempFiles();
  is_recording_ = true;
  is_replaying_ = false;
  const std::string snapshot = make_path_sav(name);
  // A recording started from a save file shows no caption and is not stopped by PAUSE.
  auto_started_ = source.has_value();
  if (source) {
    if (saves.FileExists(snapshot)) saves.DeleteFile(snapshot);
    saves.CopyFile(*source, snapshot);
  } else {
    // The game is saved and then loaded back, so recording starts from the state a replay will
    // load and not from the live one.
    LoadSaveUtilities::save_new(snapshot);
    Globals::clear_stack();
    LoadSaveUtilities::load_complete(snapshot);
  }
  // Reseeded after loading, as in setup_replaying, so numbers drawn while loading cannot shift the
  // sequence.
  reseed(seed_);
  writer = std::make_unique<Common::BinaryWriter>(saves.OpenStreamWrite(make_path_rec(name), Common::FileMode::Append));
  writer->WriteInt32(seed_);
  // The number of entries is not known yet; the negative count tells binary_read to read to the
  // end of the file.
  writer->WriteInt32(-1);
  current_frame_ = 0;
  frames.clear();
  // With no last input, the first update is stored whatever it holds, so the list starts at frame
  // 0.
  last_input.reset();
}

void Game_Gameplay_Recording::setup_replaying() {
  is_recording_ = false;
  is_replaying_ = true;
  Globals::clear_stack();
  LoadSaveUtilities::load_complete(make_path_sav(replay_name.empty() ? kDefaultName : replay_name));
  reseed(seed_);
  current_frame_ = 0;
  // Replaying uses up this copy; frames stays whole because Draw takes the total from its last
  // entry.
  replay_frames = frames;
  last_input = std::make_shared<Recorded_Input>();
  // The input of replayed update 0 goes in ahead, with the input update that closes this one.
  if (Globals::input) Globals::input->replayInput = replay_one_frame();
}

// Input is recorded before PAUSE is checked, so the update that stops a recording is still part of
// it. In a replay, the input set here is for the next update.
void Game_Gameplay_Recording::Update() {
  start_pending_replay();
  if (is_recording_) record(*Globals::input);
  if (is_replaying_) Globals::input->replayInput = replay_one_frame();
  if (is_recording_ && !auto_started_) {
    if (Globals::input->click(Command::PAUSE)) stop();
  } else if (is_replaying_ && Globals::input->click(Command::PAUSE)) {
    stop();
  }
}

// Stores an entry only when the input changed, but counts each update. Inputs A, A, B in updates
// 0, 1 and 2 give the entries (0, A) and (2, B).
void Game_Gameplay_Recording::record(InputHelper& input) {
  if (!is_recording_) throw std::logic_error(kNotRecording);
  InputPtr snapshot = input.Serialize();
  if (!last_input || !snapshot->Equals(*last_input)) {
    frames.emplace_back(current_frame_, snapshot);
    last_input = snapshot;
    frames.back().binary_write(*writer);
    unflushed = true;
  }
  ++current_frame_;
  if (unflushed && current_frame_ % flush_period == 0) {
    writer->Flush();
    unflushed = false;
  }
}

// Repeats the last input until the next entry is due: (0, A) and (2, B) give A, A, B. The
// following call finds the list empty, ends the replay and returns null. Entries must be in rising
// frame order, as one whose frame has passed would never match and would hold up those behind it.
Game_Gameplay_Recording::InputPtr Game_Gameplay_Recording::replay_one_frame() {
  if (!is_replaying_) throw std::logic_error(kNotReplaying);
  if (replay_frames.empty()) {
    is_recording_ = is_replaying_ = false;
    return nullptr;
  }
  if (replay_frames.front().frame == current_frame_) {
    last_input = replay_frames.front().input;
    replay_frames.pop_front();
  }
  ++current_frame_;
  return last_input;
}

// Does nothing without an open writer, so stop may be called repeatedly or after a replay.
void Game_Gameplay_Recording::close_writer() {
  if (!writer) return;
  writer->Flush();
  writer.reset();
  unflushed = false;
}

void Game_Gameplay_Recording::stop() {
  // A stopped recording is complete on disk: nothing waits for the next flush period.
  close_writer();
  is_recording_ = is_replaying_ = false;
}

void Game_Gameplay_Recording::Save_Recording() { stop(); }

void Game_Gameplay_Recording::Draw() {
  if (auto_started_ || Globals::fonts.empty() || !Globals::fonts.front() || !Globals::sprite_batch) return;
  std::string text;
  if (is_recording_) {
    text = caption;
  } else if (is_replaying_) {
    const int32_t last = frames.empty() ? 0 : frames.back().frame;
    text = Ext_Generic::MyReplace(Ext_Generic::MyReplace(replay_caption, "{0}", std::to_string(current_frame_)), "{1}",
                                  std::to_string(last));
  } else {
    return;
  }
  const platform::SpriteFont* font = Globals::fonts.front().get();
  Globals::sprite_batch->Begin();
  // The black copy, one pixel right and down, is drawn first so the white text lies on top of it.
  Globals::sprite_batch->DrawString(font, text, platform::Vector2(kCaptionX + 1, kCaptionY + 1),
                                    platform::Color::Black());
  Globals::sprite_batch->DrawString(font, text, platform::Vector2(kCaptionX, kCaptionY), platform::Color::White());
  Globals::sprite_batch->End();
}

void Game_Gameplay_Recording::binary_write(Common::BinaryWriter& writer_) const {
  // The counted form binary_read takes.
  writer_.WriteInt32(seed_);
  writer_.WriteInt32(static_cast<int32_t>(frames.size()));
  for (const Recorded_Frame& f : frames) f.binary_write(writer_);
}

// Accepts both forms: a count of 2 reads two entries, while -1, as written during a live
// recording, reads until the data ends. Entries held before are dropped.
void Game_Gameplay_Recording::binary_read(Common::BinaryReader& reader) {
  seed_ = reader.ReadInt32();
  const int32_t count = reader.ReadInt32();
  frames.clear();
  const auto read_one = [&] {
    Recorded_Frame f;
    f.binary_read(reader);
    frames.push_back(std::move(f));
  };
  if (count < 0) {
    while (!BinaryExtensions::IsEOF(reader)) read_one();
  } else {
    for (int32_t i = 0; i < count; ++i) read_one();
  }
}
