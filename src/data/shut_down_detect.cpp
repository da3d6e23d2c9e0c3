/*
 * Marks the running phase with a file in the save storage, so a marker left by a run that ended in
 * that phase is counted at the next start. StartUp counts the leftovers, then each phase change
 * deletes the old phase's markers and creates one for the new phase.
 */
#include "data/shut_down_detect.h"

#include "data/file_tools.h"
#include <exception>

#include "util/file_manager.h"
#include "util/stream.h"

namespace RPG {

std::array<int32_t, ShutDownDetect::kPhaseCount> ShutDownDetect::counters_{};
CrashPhase ShutDownDetect::current_phase_ = CrashPhase::None;
CrashPhase ShutDownDetect::previous_phase_ = CrashPhase::None;
bool ShutDownDetect::markers_failed_ = false;

void ShutDownDetect::StartUp() {
  counters_.fill(0);
  // Must come before StartPhase, or this run's own marker would be counted as a leftover.
  readCounters();
  StartPhase(CrashPhase::Starting);
}

void ShutDownDetect::LoadingCompleted() { StartPhase(CrashPhase::Loaded); }

void ShutDownDetect::StartPhase(CrashPhase phase) {
  // Entering the current phase again must not delete its marker.
  if (phase == current_phase_) return;
  previous_phase_ = current_phase_;
  // Removes the leftovers of earlier runs too, while counters_ keeps the number found at start.
  if (current_phase_ != CrashPhase::None) DeleteMarkers(current_phase_);
  current_phase_ = phase;
  CreateMarker(phase, counter(phase));
}

void ShutDownDetect::EmulateCrash(CrashPhase phase) {
  CreateMarker(phase, counter(phase));
  ++counter_of(phase);
}

void ShutDownDetect::CreateMarker(CrashPhase phase, int32_t n) {
  // A folder that may not be written (or a full disk) takes the detection away, not the game.
  try {
    FileTools::Saves->CreateFile(markerPath(phase, n))->Flush();
  } catch (const std::exception&) {
    markers_failed_ = true;
  }
}

std::string ShutDownDetect::markerPath(CrashPhase phase, int32_t n) {
  return "startup_" + std::to_string(static_cast<int32_t>(phase)) + "_" + std::to_string(n) + ".marker";
}

bool ShutDownDetect::MarkerExists(CrashPhase phase, int32_t n) { return FileTools::Saves->FileExists(markerPath(phase, n)); }

void ShutDownDetect::DeleteMarkers(CrashPhase phase) {
  try {
    // Stops at the first missing number, so markers must be numbered from 0 without gaps.
    for (int32_t n = 0; MarkerExists(phase, n); ++n) FileTools::Saves->DeleteFile(markerPath(phase, n));
  } catch (const std::exception&) {
    markers_failed_ = true;
  }
}

void ShutDownDetect::readCounters() {
  // Markers 0 and 1 on disk give a count of 2, which is also the next free number for
  // CreateMarker.
  for (CrashPhase phase : kWatchedPhases) {
    while (MarkerExists(phase, counter(phase))) ++counter_of(phase);
  }
}

void ShutDownDetect::Reset() {
  counters_.fill(0);
  current_phase_ = CrashPhase::None;
  previous_phase_ = CrashPhase::None;
  markers_failed_ = false;
}

}  // namespace RPG
