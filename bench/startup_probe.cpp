// SPDX-License-Identifier: MIT
// Starts one program on the X server named by DISPLAY and reports how long it took until the
// server first saw drawing in one of its windows (XDamage), its peak resident memory up to
// that moment, and its peak resident memory once it has run on for a while after that (what it
// starts after its first paint is counted there).
//
//   startup_probe SETTLE_MS PROGRAM [ARGS...]
//   prints: FIRST_PAINT_MS PEAK_RSS_KIB PEAK_RSS_AT_FIRST_PAINT_KIB
#include "damagewatch.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The peak resident memory of a running process so far, in KiB (Linux), or -1.
long peakSoFar(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = std::fopen(path, "r");
    if (!status) return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(status);
    return kib;
}

int fail(const char* why) {
    std::fprintf(stderr, "startup_probe: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return fail("usage: startup_probe SETTLE_MS PROGRAM [ARGS...]");
    const double settleMs = std::atof(argv[1]);

    const char* why = nullptr;
    xcb_connection_t* x = watchForWindows(why);
    if (!x) return fail(why);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) return fail("cannot fork");
    if (child == 0) {
        // Only the figures go to the output; the program's own chatter is dropped.
        if (FILE* quiet = std::fopen("/dev/null", "w")) {
            dup2(fileno(quiet), STDOUT_FILENO);
            dup2(fileno(quiet), STDERR_FILENO);
        }
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }

    // Every window the program makes is watched from its creation, so no drawing is missed
    // between its mapping and the first paint.
    double firstPaint = -1;
    long peakAtPaint = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (firstPaint < 0) {
        if (poll(&fd, 1, 20000) <= 0) break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x);
            } else if (isDamageNotify(x, type) && firstPaint < 0) {
                firstPaint = nowMs() - start;
                peakAtPaint = peakSoFar(child);
            }
            free(event);
        }
        if (xcb_connection_has_error(x)) break;
    }
    if (firstPaint >= 0) usleep(static_cast<useconds_t>(settleMs * 1000));

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    xcb_disconnect(x);
    if (firstPaint < 0) return fail("the program never painted");
    std::printf("%.1f %ld %ld\n", firstPaint, usage.ru_maxrss, peakAtPaint);
    return 0;
}
