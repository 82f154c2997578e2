// SPDX-License-Identifier: MIT
// Plays cues through Module1 at given moments, as the game would, and says when: the sound
// tests run it against their own sound server and look for the cues in a recording.
//   cueplay DIRECTORY [--no-wait | --from-start] [--tail MS] [--exit CODE | --at-once CODE]
//           CUE@MS...
// Prints "ready NS" (or "unready") once the device is open, "cue N NS CALL_NS OPEN" for each call
// with the steady clock's reading, the call's duration and whether the device was open (1 or 0)
// just before it, and "quit NS" as it leaves. The times count from 150 ms after the device is
// open, or with --no-wait from 150 ms after the start; with --from-start they count from the
// start itself, with no wait, as when the game asks for a cue the moment the sound starts.
// A call is never nearer the one before it than the schedule puts them, even if it comes late.
// A cue given as N@go is asked for when cueplay is sent SIGUSR1 (at once if it was sent earlier),
// and the cues after it count from that moment: a test plays it once it is ready to hear it.
// With --exit it leaves by exit(CODE) with the sound module still alive, as Qt does when the
// display is lost, rather than by returning from main; with --at-once by the way out that runs no
// exit handler (exitpolicy::leaveAtOnce), the sound module still alive. Whichever way it leaves,
// "teardown" is printed by an exit handler registered before the sound starts, if the exit
// handlers run.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "exitpolicy.h"
#include "librarysettings.h"
#include "module1.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int Go = -1;  // the moment of a cue asked for on SIGUSR1

long long ns(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

void sayTeardown() {
    std::printf("teardown\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    std::atexit(sayTeardown);
    // Held for sigwait, in every thread: blocked before the sound thread starts.
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &go, nullptr);
    tarnwick::configureSoundLibraries();
    bool wait = true;
    bool fromStart = false;
    auto tail = 1500ms;
    int exitCode = -1;
    bool atOnce = false;
    std::vector<std::pair<int, int>> schedule;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-wait") == 0) {
            wait = false;
        } else if (std::strcmp(argv[i], "--from-start") == 0) {
            wait = false;
            fromStart = true;
        } else if (std::strcmp(argv[i], "--tail") == 0 && i + 1 < argc) {
            tail = std::chrono::milliseconds(std::stoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--exit") == 0 && i + 1 < argc) {
            exitCode = std::stoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--at-once") == 0 && i + 1 < argc) {
            atOnce = true;
            exitCode = std::stoi(argv[++i]);
        } else {
            const std::string entry = argv[i];
            const auto at = entry.find('@');
            const std::string when = entry.substr(at + 1);
            schedule.emplace_back(std::stoi(entry.substr(0, at)), when == "go" ? Go : std::stoi(when));
        }
    }
    {
        Module1 sound({std::filesystem::path(argv[1])});
        const auto begin = Clock::now();
        std::printf("start %lld\n", ns(begin));
        sound.start();
        if (wait) {
            while (!sound.ready() && Clock::now() - begin < 5s) std::this_thread::sleep_for(2ms);
            if (sound.ready()) std::printf("ready %lld\n", ns(Clock::now()));
            else std::printf("unready\n");
        }
        std::fflush(stdout);
        // A moment for the server to settle the new stream before the first cue, unless the
        // cues are to come as the sound starts.
        auto base = fromStart ? begin : Clock::now() + 150ms;
        // A call that comes late (a busy machine) keeps its gap to the one before rather than
        // catching up: two whirrs asked for within 80 ms of each other sound as one.
        auto previous = base;
        int previousMs = 0;
        for (const auto& [cue, ms] : schedule) {
            if (ms == Go) {
                int signal = 0;
                sigwait(&go, &signal);
                base = previous = Clock::now();
                previousMs = 0;
            } else {
                std::this_thread::sleep_until(
                    std::max(base + std::chrono::milliseconds(ms),
                             previous + std::chrono::milliseconds(ms - previousMs)));
            }
            const bool open = sound.ready();
            const auto called = Clock::now();
            previous = called;
            if (ms != Go) previousMs = ms;
            sound.playCue(static_cast<tarnwick::Cue>(cue));
            std::printf("cue %d %lld %lld %d\n", cue, ns(called), ns(Clock::now()) - ns(called),
                        open ? 1 : 0);
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(tail);
        std::printf("quit %lld\n", ns(Clock::now()));
        std::fflush(stdout);
        if (atOnce) tarnwick::exitpolicy::leaveAtOnce(exitCode);
        if (exitCode >= 0) std::exit(exitCode);
    }
    return 0;
}
