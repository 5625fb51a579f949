#pragma once
// Gives the terminal back however the program ends. The screen layer that takes the
// terminal over registers how to put it back (the descriptor, the settings it found,
// the bytes that leave its screen modes); every signal whose default action ends the
// process (INT, TERM, HUP, QUIT, ABRT, PIPE, the user, timer and resource signals, the
// crashes, and the real-time signals) then ends the child processes the program
// waits for, removes the temporary files being written, restores the terminal and
// ends the program with the signal's usual status. All of it is done in the signal
// handler with async-signal-safe calls only.
#include <csignal>
#include <span>
#include <string_view>

#include <sys/types.h>
#include <termios.h>

#include "os/result.h"

namespace tolv::os {

// The signals that end the program and are handled here: the named ones and every
// real-time signal the C library leaves to programs.
std::span<const int> fatalSignals();

// The settings the terminal on `fd` has, after switching it to raw input and output
// (no echo, no line editing, no signals from keys, 8-bit characters, no output
// processing); the reason when it cannot be read or switched.
Result<termios> enterRawModes(int fd);
// Gives the terminal on `fd` the settings `saved` again (pending input dropped).
void restoreModes(int fd, const termios& saved);

// Installs the handlers (once; later calls do nothing). Whatever needs them installs
// them first: a guarded terminal, a watched child, a temporary file being written.
void installFatalSignalHandlers();

// The terminal now belongs to a screen: on a fatal signal `leave` is written to
// `fd` and `saved` set on it. `leave` is copied (at most 512 bytes kept). A second
// call replaces the first.
void guardTerminal(int fd, const termios& saved, std::string_view leave);
// The screen has put the terminal back itself.
void releaseTerminal();

// Puts the terminal back now as a fatal signal would, and forgets it; for the
// program's own ends that cannot run destructors (std::terminate).
void restoreGuardedTerminal() noexcept;

// Ends the program as the signal would: children, temporaries and terminal first,
// then the signal's default action, even where the program was started with it
// ignored (the terminal has hung up: nobody is left to answer).
[[noreturn]] void endAsOnSignal(int signal) noexcept;

// A child process to end when the program ends on a signal: its process group gets
// SIGTERM, and SIGKILL when any of it is still there a second later.
void watchChild(pid_t pid);
void forgetChild(pid_t pid);

// Ends the process group led by `pid` in the same way (SIGTERM, then SIGKILL after
// `graceMs`), reaping the leader; its wait status, or -1 when it was not ours.
int endProcessGroup(pid_t pid, int graceMs = 1000) noexcept;

} // namespace tolv::os
