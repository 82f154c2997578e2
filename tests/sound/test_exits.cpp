// SPDX-License-Identifier: MIT
// However the program leaves, with the sound server up or hung: returning from main, exit()
// called with the sound module still alive (as Qt does when the display is lost), leaving at once
// with it still alive (the way out that runs no exit handler, as on Wayland), or a signal,
// it leaves promptly with its own status and says nothing; under ThreadSanitizer that also
// means no sound thread was inside OpenAL as OpenAL was torn down. With the server up, exit()
// runs the program's own exit handlers as usual. And a home libpulse cannot read keeps it quiet
// too, while one that holds the cookie a server wants lets the game in with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "soundrig.h"

using namespace std::chrono_literals;
using rig::Clock;

namespace {

const std::filesystem::path RealCues = TARNWICK_CUE_DIR;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether cueplay said the device opened ("ready NS", not "unready").
bool saidReady(const std::string& output) {
    return output.find("\nready ") != std::string::npos;
}

// The moment cueplay said it was leaving.
Clock::time_point quitAt(const std::string& line) {
    return Clock::time_point(std::chrono::nanoseconds(std::stoll(line.substr(line.find(' ') + 1))));
}

enum class Leave { Return, Exit, AtOnce, Signal };

struct Row {
    const char* name;
    bool hung;  // the server stopped (SIGSTOP) before the device opens, so the sound thread waits on it
    Leave leave;
};

class Exits : public testing::TestWithParam<Row> {};

TEST_P(Exits, PromptWithItsOwnStatusAndNothingSaid) {
    const Row& row = GetParam();
    rig::PulseServer server;
    if (row.hung) server.pause();
    rig::TempDir scratch;
    std::vector<std::string> argv{TARNWICK_CUEPLAY, RealCues.string(), "--no-wait", "1@0", "2@100",
                                  "--tail", row.leave == Leave::Signal ? "60000" : "300"};
    if (row.leave == Leave::Exit) argv.insert(argv.end(), {"--exit", "3"});
    if (row.leave == Leave::AtOnce) argv.insert(argv.end(), {"--at-once", "4"});
    rig::Child child(argv, server.clientEnv(), scratch.path() / "stderr");

    Clock::time_point leaving;
    if (row.leave == Leave::Signal) {
        ASSERT_NE(child.awaitLine("cue 2", 20s), "");
        leaving = Clock::now();
        child.signal(SIGTERM);
    } else {
        const std::string quit = child.awaitLine("quit", 20s);
        ASSERT_NE(quit, "");
        leaving = quitAt(quit);
    }
    ASSERT_TRUE(child.waitExit(20s)) << "cueplay hung";
    server.resume();
    std::printf("left %.1f ms after it began to\n", rig::ms(child.exitedAt() - leaving));
    EXPECT_LT(child.exitedAt() - leaving, 200ms);
    switch (row.leave) {
    case Leave::Return:
        EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0) << child.status();
        break;
    case Leave::Exit:
        EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 3) << child.status();
        break;
    case Leave::AtOnce:
        EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 4) << child.status();
        break;
    case Leave::Signal:
        EXPECT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == SIGTERM) << child.status();
        break;
    }
    EXPECT_EQ(readText(scratch.path() / "stderr"), "");
}

const Row Rows[] = {
    {"ReturnServerUp", false, Leave::Return},
    {"ReturnServerHung", true, Leave::Return},
    {"ExitServerUp", false, Leave::Exit},
    {"ExitServerHung", true, Leave::Exit},
    {"AtOnceServerUp", false, Leave::AtOnce},
    {"AtOnceServerHung", true, Leave::AtOnce},
    {"SignalServerHung", true, Leave::Signal},
};

INSTANTIATE_TEST_SUITE_P(Ways, Exits, testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// exit() with the sound module alive and the server up, as when Qt leaves on losing the display:
// the exit handler stops the sound thread, the thread lets go of the device within the time
// quitting gives it, and the program's own exit handlers run after as usual. A machine too busy
// to let the thread finish in that time makes the program leave without them, as a hung server
// does; so a few tries are given, and one must run them.
TEST(ExitWithTheServerUp, TheProgramsOwnExitHandlersRun) {
    rig::PulseServer server;
    std::string said;
    for (int attempt = 0; attempt < 5; ++attempt) {
        rig::TempDir scratch;
        rig::Child child({TARNWICK_CUEPLAY, RealCues.string(), "1@0", "--tail", "300", "--exit", "3"},
                         server.clientEnv(), scratch.path() / "stderr");
        ASSERT_TRUE(child.waitExit(20s)) << "cueplay hung";
        ASSERT_TRUE(saidReady(child.output())) << child.output();
        EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 3) << child.status();
        if (child.output().find("\nteardown") != std::string::npos) return;
        said += child.output();
    }
    ADD_FAILURE() << "no exit ran the exit handlers registered before the sound started:\n" << said;
}

// libpulse looks for a cookie in the home; where it can neither read nor make one, the game is
// still heard and nothing is said.
TEST(UnusableHome, TheCueIsPlayedAndNothingSaid) {
    rig::PulseServer server;
    rig::TempDir scratch;
    auto env = server.clientEnv();
    env.push_back("HOME=/dev/null");
    env.push_back("XDG_CONFIG_HOME=/dev/null");
    rig::Child child({TARNWICK_CUEPLAY, RealCues.string(), "1@0", "--tail", "200"}, env,
                     scratch.path() / "stderr");
    ASSERT_TRUE(child.waitExit(20s)) << "cueplay hung";
    EXPECT_TRUE(saidReady(child.output())) << child.output();
    EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0) << child.status();
    EXPECT_EQ(readText(scratch.path() / "stderr"), "");
}

// A server that lets in only the clients that show its cookie: the game shows the one in the
// player's home, and is heard; its stand-in cookie is only for a home with none to read.
TEST(CookieServer, TheCookieInTheHomeLetsTheGameIn) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the server as another user: the server's own user "
                        "is let in without a cookie";
    rig::PulseServer server(rig::PulseServer::Access::Cookie);
    rig::TempDir scratch;
    const auto home = scratch.path() / "home";
    std::filesystem::create_directories(home / ".config" / "pulse");
    std::filesystem::copy_file(server.cookie(), home / ".config" / "pulse" / "cookie");
    auto env = server.clientEnv();
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    rig::Child child({TARNWICK_CUEPLAY, RealCues.string(), "1@0", "--tail", "200"}, env,
                     scratch.path() / "stderr");
    ASSERT_TRUE(child.waitExit(20s)) << "cueplay hung";
    EXPECT_TRUE(saidReady(child.output())) << child.output();
    EXPECT_EQ(readText(scratch.path() / "stderr"), "");
}

}  // namespace
