#pragma once
// Notices starts that did not get through loading. While a start phase runs, the save storage
// holds a marker file for it; a start that dies leaves its marker behind, and the next start
// counts the run of markers 0, 1, 2 ... of each watched phase.
#include <array>
#include <cstdint>
#include <string>

namespace RPG {

enum class CrashPhase : int32_t { None = 0, Starting = 1, Loaded = 2, Phase3 = 3, Phase4 = 4, Phase5 = 5 };

class ShutDownDetect {
 public:
  static constexpr size_t kPhaseCount = 6;
  // The phases whose leftover markers are counted at start-up.
  static constexpr std::array<CrashPhase, 3> kWatchedPhases = {CrashPhase::Starting, CrashPhase::Loaded,
                                                               CrashPhase::Phase3};

  // Counts the markers left by earlier starts, then enters the starting phase.
  static void StartUp();
  // Enters the loaded phase: a new game has been started or a save loaded.
  static void LoadingCompleted();
  // Leaves the current phase (deleting its markers) and leaves a marker for the new one.
  static void StartPhase(CrashPhase phase);
  // Leaves the marker a start that died in `phase` would have left.
  static void EmulateCrash(CrashPhase phase);

  static void CreateMarker(CrashPhase phase, int32_t n);
  static std::string markerPath(CrashPhase phase, int32_t n);
  // Deletes the markers 0, 1, 2 ... of the phase up to the first missing one.
  static void DeleteMarkers(CrashPhase phase);
  static void readCounters();

  // Earlier starts that never got through loading.
  static int32_t get_failedStarts() { return counter(CrashPhase::Starting); }
  static bool get_enabled() { return true; }
  static int32_t counter(CrashPhase phase) { return counters_[static_cast<size_t>(phase)]; }
  static CrashPhase current_phase() { return current_phase_; }
  static CrashPhase previous_phase() { return previous_phase_; }

  static void Activating() {}
  static void Deactivating() {}

  // A marker could not be written or removed: the game runs without the detection.
  static bool markers_failed() { return markers_failed_; }
  static constexpr const char* kMarkersFailedText =
      "The game cannot write to its documents folder: nothing will be saved until it can.";

  // Back to the state before StartUp (tests).
  static void Reset();

 private:
  static bool MarkerExists(CrashPhase phase, int32_t n);
  static int32_t& counter_of(CrashPhase phase) { return counters_[static_cast<size_t>(phase)]; }

  static std::array<int32_t, kPhaseCount> counters_;
  static CrashPhase current_phase_;
  static CrashPhase previous_phase_;
  static bool markers_failed_;
};

}  // namespace RPG
