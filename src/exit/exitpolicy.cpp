// SPDX-License-Identifier: MIT
#include "exitpolicy.h"

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tarnwick::exitpolicy {

namespace {

std::atomic<LetGo> registered{nullptr};

bool letGo() {
    const LetGo letGo = registered.load();
    return !letGo || letGo();
}

[[noreturn]] void leaveNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

void whenLeaving(int status, void*) {
    if (!letGo()) leaveNow(status);
}

}  // namespace

void letGoBeforeTeardown(LetGo letGo) {
    static std::once_flag once;
    std::call_once(once, [letGo] {
        registered = letGo;
        ::on_exit(whenLeaving, nullptr);
    });
}

void leaveAtOnce(int status) {
    letGo();
    leaveNow(status);
}

int afterWindowClosed(int status, bool onWayland) {
    // Qt's Wayland client, in Qt 6.4 (Debian 12's, the oldest the game builds with), can
    // deadlock as it closes its connection: its event thread waits for the main thread to read,
    // while the main thread waits for the event thread to end. The window is gone by then, but
    // the program would never end. So on Wayland the game leaves at once, and the compositor lets
    // go of the connection as the process ends. No later Qt is known to be free of it.
    if (onWayland) leaveAtOnce(status);
    return status;
}

}  // namespace tarnwick::exitpolicy
