/*
 * Builds the developer page, whose entries mostly change global game state directly. Actions that
 * need the map close the menu and leave a task with the offline scheduler, which waits for the map
 * scene before it acts. The two recording lists are filled by callbacks and rebuilt after a
 * deletion through node pointers kept by the page. The exception tests run on threads and tasks
 * kept in lists shared under one mutex; JoinTestThreads has to empty these lists before the
 * program ends.
 */
#include "menus/node_menu_debug.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/developer_flags.h"
#include "app/game1.h"
#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "arena/ranked_battle.h"
#include "arena/recorded_party.h"
#include "data/constants.h"
#include "data/file_tools.h"
#include "map/game_message.h"
#include "menus/node_base_item.h"
#include "menus/node_menu_control_center.h"
#include "menus/node_widgets.h"
#include "menus/scene_new_menu.h"
#include "online/offline_scheduler.h"
#include "online/social_utilities.h"
#include "online/web_services.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "util/binary_reader.h"
#include "util/exception_support.h"
#include "util/file_manager.h"
#include "util/scheduled_task.h"
#include "util/task_support.h"

// Atomic because the test threads read it while another thread may set it. It is read anew for
// each step, so a lower value also shortens waits already under way.
std::atomic<int32_t> Node_Menu_Debug::task_wait_step_ms{1000};

namespace node_menu_debug {

// The test threads: joined when the game shuts down, so none outlives what it reports to.
std::mutex threads_lock;
std::vector<std::thread> threads;
// Held by pointer so that a task keeps its address when the vector grows; HandleExceptions is
// given a reference to it.
std::vector<std::unique_ptr<Common::Task>> tasks;

// Judges the thread that calls it, so it must be called where the exception is thrown and not
// where the test was started.
std::string ThreadWord() {
  return std::this_thread::get_id() == Game1::game_thread_id ? "game thread" : "other thread";
}

[[noreturn]] void ThrowFor(const std::string& entry) { throw std::runtime_error(entry + " - " + ThreadWord()); }

// Runs `work` on a thread of its own that hands whatever it throws to the report handler.
void RunReported(std::function<void()> work) {
  // The lock covers the start of the thread, so JoinTestThreads sees either the finished entry or
  // none.
  std::lock_guard lock(threads_lock);
  threads.emplace_back([work = std::move(work)] {
    try {
      work();
    } catch (...) {
      // Nothing may escape the thread's function: an exception leaving it would end the whole
      // process through std::terminate.
      Common::ExceptionSupport::Report(std::current_exception());
    }
  });
}

void WaitBeforeThrowing() {
  for (int32_t i = 0; i < Node_Menu_Debug::kTaskWaitSteps; ++i)
    Common::TaskSupport::Sleep(Node_Menu_Debug::task_wait_step_ms.load());
}

void CloseMenu() {
  if (Scene_NewInterface* scene = Node_Menu::get_scene()) scene->Esci();
}

// Leaves the menu with a request for the map scene.
void RequestAndClose(SceneRequest request) {
  // The request is stored before the menu closes, so it is already there when the next scene is
  // chosen. Without game_temp the menu just closes.
  if (Globals::game_temp) Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(request)));
  CloseMenu();
}

// A task that waits until the map is on screen (and, with `unless_message`, no message is shown
// there), then does `start` once.
void WhenOnTheMap(std::function<void()> start, const char* name = Node_Menu_Debug::kRecordingTask,
                  bool unless_message = false) {
  // With no scheduler the start is dropped silently, and the caller is not told.
  if (!Globals::offline_scheduler) return;
  auto task = std::make_shared<Common::ScheduledTask>(
      name,
      [start = std::move(start), unless_message] {
        // False keeps the task waiting for another try; true is returned only after start has run.
        if (!dynamic_cast<Scene_Map*>(Globals::get_scene())) return false;
        if (unless_message && (Messages_Manager::queued() > 0 ||
                               (Globals::game_message && Globals::game_message->visible)))
          return false;
        start();
        return true;
      },
      1, -1, 1);
  Globals::offline_scheduler->Schedule(task);
}

}  // namespace node_menu_debug

Node_Menu_Debug::Node_Menu_Debug() : Node_Menu_MainMenu(Vocab::debug_title, kIcon) {
  add_new_child("Developer mode", [](ThreeNode&, int32_t) {
    if (auto* menu = dynamic_cast<Scene_NewMenu*>(get_scene())) menu->ToggleDevMode();
  });

  if (!RPG::Constants::endpoints.empty()) {
    Node_Menu& server = add_new_child("Server");
    // The callback gets its own copy of the names, so the labels do not depend on the shared list
    // staying unchanged.
    const std::vector<std::string> names = RPG::Constants::endpoints;
    server.add_new_childs([names](int32_t i) { return names[static_cast<size_t>(i)]; },
                          static_cast<int32_t>(names.size()), [](ThreeNode&, int32_t index) {
                            // Picking the server already in use must not write the constants or
                            // initialise the web services again.
                            if (index == RPG::Constants::endpoint_index) return;
                            // The index is set first, since both the saved constants and the
                            // current endpoint are taken after it.
                            RPG::Constants::endpoint_index = index;
                            RPG::Constants::Save();
                            RUVev::WebServices::init(RPG::Constants::get_current_endpoint());
                          });
    // The stored index may not fit the list, for example after endpoints were removed, so it is
    // checked before it selects a row.
    const int32_t current = RPG::Constants::endpoint_index;
    if (current >= 0 && current < server.child_count()) server.set_sub_menu_index(current);
  }

  // The toggle shows the opposite of the stored flag. Without a game system it reads as on, and
  // switching it has no effect.
  add_child(std::make_unique<Node_Toggle>(
      "Random encounters", [] { return !Globals::game_system || !Globals::game_system->encounter_disabled; },
      [](bool on) {
        if (Globals::game_system) Globals::game_system->encounter_disabled = !on;
      }));
  add_child(std::make_unique<Node_Toggle>(
      "Instant victory", [] { return Globals::instant_victory; }, [](bool on) { Globals::instant_victory = on; }));
  add_child(std::make_unique<Node_NumericUpDown>(
      "Party level",
      [] {
        if (!Globals::game_party) return 0.f;
        // The average is cut, not rounded: 12.7 is shown as 12.
        return static_cast<float>(static_cast<int32_t>(Globals::game_party->get_avg_level()));
      },
      &Node_Menu_Debug::step_party_level));
  add_child(std::make_unique<Node_CommonEvent>("Test event", kTestCommonEvent));
  // The channel is kept in the constants file's spare integer, so it survives a restart.
  add_child(std::make_unique<Node_MultiChoice>(
      "Update channel", [](int32_t i) { return std::string(kChannelNames[i]); }, 3,
      std::clamp(RPG::Constants::int_a, 0, 2), [](ThreeNode&, int32_t index) {
        RPG::Constants::int_a = index;
        RPG::Constants::Save();
      }));
  add_child(std::make_unique<Node_Menu_ControlCenter>());
  add_new_child("Map request", [](ThreeNode&, int32_t) {
    node_menu_debug::RequestAndClose(SceneRequest::Developer);
  });
  Node_Menu& analytics = add_new_child("Test analytics", [](ThreeNode&, int32_t) { GeneraTestAnalitics(); });
  // Evaluated once, when the page is built; a later connection or registration does not change the
  // entry.
  analytics.enabled = SocialUtilities::connesso && !SocialUtilities::get_is_registered();

  Node_Menu& recordings = add_new_child("Battle recordings");
  // Kept so that clear_battle_replays can have this list rebuilt.
  base_emulator_node_ = &recordings;
  recordings.populate_callback = [this](ThreeNode& node) { populate_battle_emulator(node); };

  add_new_child("Benchmark", [](ThreeNode&, int32_t) {
    node_menu_debug::RequestAndClose(SceneRequest::Benchmark);
  });

  Node_Menu& exceptions = add_new_child("Test exceptions");
  exceptions.add_new_child(kTimerException, &Node_Menu_Debug::throwTimerException);
  exceptions.add_new_child(kTaskException, &Node_Menu_Debug::throwTaskException);
  exceptions.add_new_child(kContinuedException, &Node_Menu_Debug::throwTaskContinuatedException);
  exceptions.add_new_child(kGameThreadException, &Node_Menu_Debug::throwUiThreadException);

  Node_Menu& gameplay = add_new_child("Gameplay recordings");
  recording_node_ = &gameplay;
  gameplay.populate_callback = [this](ThreeNode& node) { PopRecordingNode(node); };
}

// Only the sign of delta counts: a step of 5 still raises each member by one level, and anything
// not above zero lowers by one.
void Node_Menu_Debug::step_party_level(float delta) {
  if (!Globals::game_party) return;
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (delta > 0) {
      actor->level_up();
    } else if (actor->level > 1) {
      // Level 1 is the lowest: the experience table starts there.
      if (actor->pending_levelups > 0) {
        // A level still pending is taken back from the pending count: level 10 with 2 pending
        // becomes level 9 with 1 pending.
        actor->set_level(actor->level - 1);
        --actor->pending_levelups;
      } else {
        actor->set_level(actor->level - 1);
        // With nothing pending, the gains of an already applied level have to be undone, and this
        // runs after the level has been lowered.
        actor->restore_levelup();
      }
    }
    // Runs for each member, including one left at level 1, so that experience and level agree
    // after the step.
    actor->fix_exp_to_level();
  }
}

std::vector<std::string> Node_Menu_Debug::battle_recording_files() {
  std::vector<std::string> files;
  if (!RPG::FileTools::Saves) return files;
  const std::string pattern =
      std::string(Game_BattleRecording::kFilePrefix) + "*" + Game_BattleRecording::kFileExtension;
  files = RPG::FileTools::Saves->GetFiles("", pattern);
  // Sorted so that the page's order does not depend on how the storage lists its files.
  std::sort(files.begin(), files.end());
  return files;
}

void Node_Menu_Debug::populate_battle_emulator(ThreeNode& node) {
  // Emptied first, since the callback runs again on each repopulate and would otherwise double the
  // rows.
  node.clear();
  auto& menu = static_cast<Node_Menu&>(node);
  menu.add_new_child("Clear replays", [this](ThreeNode& n, int32_t i) { clear_battle_replays(n, i); });
  // Each file gives two rows, so three recordings make seven with the clearing entry. The lambdas
  // copy the name because the list of files is temporary.
  for (const std::string& file : battle_recording_files()) {
    menu.add_new_child(kReplayPrefix + file, [file](ThreeNode&, int32_t) { replay_recording(file); });
    menu.add_new_child(kEmulatePrefix + file, [file](ThreeNode&, int32_t) {
      Messages_Manager::ShowMessage(emulation_text(file, emulate_recording(file)));
    });
  }
}

namespace node_menu_debug {

// A recording of the save storage read back; null when it cannot be read.
std::shared_ptr<Game_BattleRecording> ReadRecording(const std::string& file) {
  if (!RPG::FileTools::Saves) return nullptr;
  auto recording = std::make_shared<Game_BattleRecording>();
  // A file that is absent or cut short may throw while opening or reading. The half-filled
  // recording is then discarded, not returned.
  try {
    std::unique_ptr<Common::Stream> stream = RPG::FileTools::Saves->OpenStreamRead(file);
    Common::BinaryReader reader(*stream);
    recording->binary_read(reader);
  } catch (const std::exception&) {
    return nullptr;
  }
  return recording;
}

}  // namespace node_menu_debug

// Prepares a ranked battle from a recording and leaves its start to a map task. True means that
// the replay was prepared, not that the battle began; false is returned before any global state is
// touched.
bool Node_Menu_Debug::replay_recording(const std::string& file) {
  std::shared_ptr<Game_BattleRecording> recording = node_menu_debug::ReadRecording(file);
  if (!recording || !recording->opponent_record) return false;
  // The opponent under the replay's own name, not the player's: a replay is no battle against him.
  {
    // The lock is held for the insertion alone and released before the battle is set up. The key
    // must equal the name given to StartRankedBattle below.
    std::lock_guard lock(OpponentRecords::lock());
    OpponentRecords::downloaded()[recording->replay_user_name] = recording->opponent_record;
  }
  Game_BattleRecording::replay_recording = recording;
  // A replay is worth nothing on the ladder: its points are placeholders for the introduction.
  SocialUtilities::challenger_stat_a = 1;
  SocialUtilities::challenger_stat_b = 10;
  SocialUtilities::StartRankedBattle(recording->replay_user_name);
  // The arena's event starts a prepared ranked battle; here the map does, once the introduction
  // has been read.
  node_menu_debug::CloseMenu();
  // A battle that cannot start must not replay the recording in the next battle instead. The
  // battle is fought by the party the recording was made with, which stands in for the game's
  // own until the battle ends.
  node_menu_debug::WhenOnTheMap(
      [recording] {
        // The task shares ownership of the recording, so the party's record stays valid however
        // long the map takes to appear. A recording without one is fought with the game's own
        // party.
        if (recording->own_record) RecordedParty::Put(*recording->own_record);
        if (!RankedBattle::Start()) {
          Game_BattleRecording::replay_recording.reset();
          RecordedParty::Restore();
        }
      },
      kReplayTask, true);
  return true;
}

// Gives undecided for a file that cannot be read as well as for a battle that fails, so callers
// cannot tell the two apart.
int32_t Node_Menu_Debug::emulate_recording(const std::string& file) {
  std::shared_ptr<Game_BattleRecording> recording = node_menu_debug::ReadRecording(file);
  if (!recording) return BattleEmulationReport::kUndecided;
  // A damaged recording may read and still hold no sides to fight: the page reports it undecided
  // and the game goes on.
  try {
    // The storage pointer is not null here: ReadRecording returns null without storage, and that
    // case has already left the method.
    BattleEmulator emulator(RPG::FileTools::Saves.get(), recording);
    return emulator.Emulate().result;
  } catch (const std::exception&) {
    return BattleEmulationReport::kUndecided;
  }
}

std::string Node_Menu_Debug::emulation_text(const std::string& file, int32_t result) {
  // Any result other than won or lost falls through to the undecided text.
  const char* outcome = result == BattleEmulationReport::kWon    ? kEmulatedWon
                        : result == BattleEmulationReport::kLost ? kEmulatedLost
                                                                 : kEmulatedUndecided;
  return file + ": " + outcome;
}

void Node_Menu_Debug::clear_battle_replays(ThreeNode&, int32_t) {
  if (RPG::FileTools::Saves) {
    // The pattern has no extension, so it is wider than the one in battle_recording_files: files
    // with the prefix and another ending are deleted too.
    const std::string pattern = std::string(Game_BattleRecording::kFilePrefix) + "*";
    for (const std::string& file : RPG::FileTools::Saves->GetFiles("", pattern))
      RPG::FileTools::Saves->DeleteFile(file);
  }
  // Left to the end because rebuilding clears the list that holds the entry now running.
  if (Scene_NewInterface* scene = get_scene(); scene && base_emulator_node_) scene->repopulate(base_emulator_node_);
}

void Node_Menu_Debug::throwTimerException(ThreeNode& node, int32_t) {
  // The text is copied, as the node may be gone by the time the thread throws.
  const std::string text = node.text;
  node_menu_debug::RunReported([text] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    node_menu_debug::ThrowFor(text);
  });
}

void Node_Menu_Debug::throwTaskException(ThreeNode& node, int32_t) {
  // Nothing observes this task: what it throws ends its thread and goes to the report handler.
  const std::string text = node.text;
  // Differs from the timer test in its wait: kTaskWaitSteps sleeps instead of 2 milliseconds, long
  // enough to leave the page meanwhile.
  node_menu_debug::RunReported([text] {
    node_menu_debug::WaitBeforeThrowing();
    node_menu_debug::ThrowFor(text);
  });
}

void Node_Menu_Debug::throwTaskContinuatedException(ThreeNode& node, int32_t) {
  const std::string text = node.text;
  // Does not go through RunReported: the work catches nothing itself, and its exception reaches
  // the report handler through HandleExceptions.
  auto task = std::make_unique<Common::Task>(Common::Task::Run([text] {
    node_menu_debug::WaitBeforeThrowing();
    node_menu_debug::ThrowFor(text);
  }));
  Common::ExceptionSupport::HandleExceptions(*task);
  std::lock_guard lock(node_menu_debug::threads_lock);
  // Storing the task keeps it alive after this method returns, until JoinTestThreads clears the
  // list.
  node_menu_debug::tasks.push_back(std::move(task));
}

void Node_Menu_Debug::throwUiThreadException(ThreeNode& node, int32_t) {
  // Thrown on the game thread; a developer test must not end the game, so it is reported here.
  try {
    node_menu_debug::ThrowFor(node.text);
  } catch (...) {
    Common::ExceptionSupport::Report(std::current_exception());
  }
}

// Swaps both lists out under the lock and joins outside it, so a long wait does not block other
// users of the lists. The call can last as long as the remaining sleeps of the test threads.
// Whatever is added after the swap stays for another call.
void Node_Menu_Debug::JoinTestThreads() {
  std::vector<std::thread> threads;
  std::vector<std::unique_ptr<Common::Task>> tasks;
  {
    std::lock_guard lock(node_menu_debug::threads_lock);
    threads.swap(node_menu_debug::threads);
    tasks.swap(node_menu_debug::tasks);
  }
  for (std::thread& thread : threads)
    if (thread.joinable()) thread.join();
  tasks.clear();
}

// Fills the gameplay list with the start entry, the switch and one submenu per recording. It runs
// again after a deletion, so it begins by clearing the node.
void Node_Menu_Debug::PopRecordingNode(ThreeNode& node) {
  node.clear();
  auto& menu = static_cast<Node_Menu&>(node);
  Game_Gameplay_Recording* recorder = Globals::gameplay_recorder.get();
  const bool busy = recorder && recorder->get_is_running();
  const bool switch_on = Globals::game_switches && Globals::game_switches->get_Item(kRecordedGameplaySwitch);
  Node_Menu& start = menu.add_new_child("Start recording", [](ThreeNode&, int32_t) {
    // Recording begins only once the map is shown, so leaving the menu is not part of it.
    node_menu_debug::CloseMenu();
    node_menu_debug::WhenOnTheMap([] { Game_Gameplay_Recording::set_is_recording(true); });
  });
  // Decided while the list is filled: no new recording is offered while the recorder runs or the
  // switch is on.
  start.enabled = !switch_on && !busy;
  menu.add_child(std::make_unique<Node_Toggle>(
      "Recorded gameplay",
      [] { return Globals::game_switches && Globals::game_switches->get_Item(kRecordedGameplaySwitch); },
      [](bool on) {
        if (Globals::game_switches) Globals::game_switches->set_Item(kRecordedGameplaySwitch, on);
      }));
  // Without storage or the recordings folder, the list ends after the two entries above.
  if (!RPG::FileTools::Saves || !RPG::FileTools::Saves->DirectoryExists(Game_Gameplay_Recording::get_rec_dir())) return;
  const std::string pattern = std::string("*") + Game_Gameplay_Recording::kRecordExtension;
  for (const std::string& file : RPG::FileTools::Saves->GetFiles(Game_Gameplay_Recording::get_rec_dir(), pattern)) {
    // Folder and extension are removed, so "folder/first.ext" becomes "first"; replaying and
    // deleting both take this bare name.
    const std::string name = std::filesystem::path(file).stem().string();
    Node_Menu& entry = menu.add_new_child(name);
    entry.add_new_child("Replay", [name](ThreeNode&, int32_t) {
      // Recording is switched off at once, before the map returns, so the replay does not start
      // with it on.
      Game_Gameplay_Recording::set_is_recording(false);
      node_menu_debug::CloseMenu();
      node_menu_debug::WhenOnTheMap([name] {
        // The name is set before replaying is switched on, so the replay never begins with the
        // name of an earlier one.
        Game_Gameplay_Recording::replay_name = name;
        Game_Gameplay_Recording::set_is_replaying(true);
      });
    });
    entry.add_new_child("Delete", [this, name](ThreeNode&, int32_t) {
      Game_Gameplay_Recording::remove_recording(name);
      // The last step, because rebuilding clears the list this entry belongs to; the captured name
      // must not be used after it.
      if (Scene_NewInterface* scene = get_scene(); scene && recording_node_) scene->repopulate(recording_node_);
    });
  }
}
