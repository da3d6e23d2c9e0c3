#pragma once
// What a test program sets up once for all its tests: the headless video driver with its OpenGL
// library loaded (so each game only opens a window and a context), released before the program
// ends; and a watchdog that names a test that hangs and ends the program.
namespace harness {

// Starts headless video for the rest of the program, the first time only.
void KeepVideoUp();

// Installs the environment and the watchdog; called by the tests' main before running them.
void InstallProcessServices();

}  // namespace harness
