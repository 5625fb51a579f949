#pragma once
// The interactive program: start-up checks and messages on the console, the
// full-screen application, and the report of memory not given back at the end.

namespace tolv::app {

// Runs the whole program; returns its exit code (0 after a normal quit, 1 when a
// graphics file is missing or there is no terminal to run on, the system's error
// number when the program's folder or the current one cannot be found or entered).
//
// TOLV_STARTUP_DELAY_MS (milliseconds, default 1000) shortens the pause after the
// banner, for tests.
int runProgram();

} // namespace tolv::app
