// SPDX-License-Identifier: MIT
// Every way the program leaves, and what each waits for.
//
// The rule: no thread is inside a library as that library is torn down. The sound thread works
// inside OpenAL, and waits there on a sound server that hangs; so however the process leaves,
// the sound threads are first told to stop and given QuitWait to let go of their device. One that
// does not cannot be pulled out: the process then leaves at once, with the status it was leaving
// with, and no library's teardown runs at all. A sound module destroyed before the process leaves
// (the game's parts gone first) waits as long for its thread, and leaves one that is stuck to this.
//
// The ways out:
// - Quit, or the window closed: main returns its status once the game's parts are gone, and the
//   letting go given to letGoBeforeTeardown runs as an exit handler before the libraries' teardown.
// - The display lost: Qt calls exit(1) with the game's parts still alive; the same exit handler.
// - A signal that ends the process: no teardown runs, so there is nothing to wait for.
// - The window closed on Wayland: leaveAtOnce (afterWindowClosed says why).
// - A window system that cannot start: leaveAtOnce(1) from Qt's fatal message, before any sound.
#pragma once

#include <chrono>

namespace tarnwick::exitpolicy {

// How long leaving waits for a sound thread to let go of its device.
inline constexpr std::chrono::milliseconds QuitWait{50};

// Tells the threads that work inside a library to stop and waits for them, no more than
// QuitWait; false if one is still inside.
using LetGo = bool (*)();

// Has letGo run as the process leaves, by exit() or by returning from main, before the libraries
// are torn down; should it fail, the process leaves at once. Exit handlers run in the reverse
// order of their registration: called once the library is loaded, it runs before anything the
// library registered as it loaded. The first call counts; later ones change nothing.
void letGoBeforeTeardown(LetGo letGo);

// Lets go as above, then leaves with status, running no exit handler and no library's teardown.
[[noreturn]] void leaveAtOnce(int status);

// Once the window has closed and the game's parts are gone: the status for main to return, or on
// Wayland no return at all.
int afterWindowClosed(int status, bool onWayland);

}  // namespace tarnwick::exitpolicy
