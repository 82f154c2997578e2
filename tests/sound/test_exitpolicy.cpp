// SPDX-License-Identifier: MIT
// Every way out lets go of the sound first: by exit(), before the teardown of a library loaded
// before the sound started; and at once (on Wayland, or when the window system cannot start),
// with no teardown after it. A sound that does not let go in time makes exit() leave at once.
// Each way is taken in a child process of its own; the stand-in sound and the library's teardown
// say on stderr that they ran.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "exitpolicy.h"

namespace exitpolicy = tarnwick::exitpolicy;

namespace {

void teardown() { std::fputs("teardown\n", stderr); }

bool letsGo() {
    std::fputs("let go\n", stderr);
    return true;
}

bool staysInside() {
    std::fputs("let go\n", stderr);
    return false;
}

struct Way {
    const char* name;
    exitpolicy::LetGo sound;  // null: the sound never started
    void (*leave)();
    int status;
    const char* said;  // everything on stderr, in order
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

class Leaving : public testing::TestWithParam<Way> {};

TEST_P(Leaving, LetsGoOfTheSoundFirst) {
    const Way& way = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, not forked
    EXPECT_EXIT(
        {
            std::atexit(teardown);  // as a library registers its teardown when it loads
            if (way.sound) exitpolicy::letGoBeforeTeardown(way.sound);
            way.leave();
        },
        testing::ExitedWithCode(way.status), way.said);
}

const Way Ways[] = {
    {"Exit", letsGo, [] { std::exit(3); }, 3, "^let go\nteardown\n$"},
    {"ExitStuck", staysInside, [] { std::exit(3); }, 3, "^let go\n$"},
    {"WindowClosed", letsGo, [] { std::exit(exitpolicy::afterWindowClosed(5, false)); }, 5,
     "^let go\nteardown\n$"},
    {"WindowClosedOnWayland", letsGo, [] { exitpolicy::afterWindowClosed(6, true); }, 6,
     "^let go\n$"},
    {"AtOnceStuck", staysInside, [] { exitpolicy::leaveAtOnce(7); }, 7, "^let go\n$"},
    {"AtOnceWithoutSound", nullptr, [] { exitpolicy::leaveAtOnce(1); }, 1, "^$"},
};

INSTANTIATE_TEST_SUITE_P(Ways, Leaving, testing::ValuesIn(Ways),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
