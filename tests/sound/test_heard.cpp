// SPDX-License-Identifier: MIT
// The cues as a player hears them: Module1 plays them to a private sound server's null sink, and
// the sink's recording shows each cue within 100 ms of its call, every play of a repeated cue, a
// cue asked for while the device is still opening, silence for a broken file, and a game that
// goes on and quits at once whatever the server does. Only the first test bounds how late a
// cue is heard; the others look for each cue up to a second after its call.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cuefile.h"
#include "cuefixtures.h"
#include "soundrig.h"

using namespace std::chrono_literals;
using rig::Clock;

namespace {

const std::filesystem::path RealCues = TARNWICK_CUE_DIR;

struct Call {
    int cue;
    Clock::time_point at;
    Clock::duration took;
    bool deviceOpen = false;  // the device was open when the cue was asked for
};

// One run of cueplay: what it said, when it ended, and what it wrote on stderr.
struct Played {
    Clock::time_point start, quit;
    std::optional<Clock::time_point> ready;
    std::vector<Call> calls;
    Clock::time_point exited;
    int status = -1;
    std::string errors;
};

Clock::time_point at(long long ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); }

Played parse(const std::string& output) {
    Played run;
    std::istringstream lines(output);
    std::string word;
    while (lines >> word) {
        long long a = 0, b = 0;
        int cue = 0;
        if (word == "start") lines >> a, run.start = at(a);
        if (word == "ready") lines >> a, run.ready = at(a);
        if (word == "quit") lines >> a, run.quit = at(a);
        int open = 0;
        if (word == "cue")
            lines >> cue >> a >> b >> open,
                run.calls.push_back({cue, at(a), std::chrono::nanoseconds(b), open == 1});
    }
    return run;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// cueplay runs at a raised priority where the test may give it one (as root). On a machine as
// busy as a shared build host, a client at the usual priority is starved now and then, its
// stream runs dry as a cue starts, and the cue is heard broken up: loud, but its head unlike the
// cue's (a match of 0.6 where a whole one scores above 0.8). That is the machine, not the game.
std::vector<std::string> arguments(const std::filesystem::path& dir, std::vector<std::string> rest) {
    rest.insert(rest.begin(), {TARNWICK_CUEPLAY, dir.string()});
    if (::geteuid() == 0) rest.insert(rest.begin(), {"nice", "-n", "-10"});
    return rest;
}

// Runs cueplay to its end; during calls the caller may act on the child (kill the server).
Played play(const std::vector<std::string>& argv, const std::vector<std::string>& env,
         const std::function<void(rig::Child&)>& during = {}) {
    rig::TempDir scratch;
    rig::Child child(argv, env, scratch.path() / "stderr");
    if (during) during(child);
    EXPECT_TRUE(child.waitExit(20s)) << "cueplay hung";
    Played run = parse(child.output());
    run.exited = child.exitedAt();
    run.status = child.status();
    run.errors = readText(scratch.path() / "stderr");
    return run;
}

std::vector<float> cueHead(int n) {
    const auto cue = tarnwick::readCueFile(RealCues / ("sound" + std::to_string(n) + ".wav"));
    if (!cue) throw std::runtime_error("the game's own cue does not read");
    return rig::head(cue->samples, cue->channels, cue->rate);
}

class Heard : public testing::Test {
protected:
    // One server and one recording for the suite; each test looks at its own stretch.
    static void SetUpTestSuite() {
        server_ = new rig::PulseServer;
        recording_ = new rig::Recorder(*server_);
    }
    static void TearDownTestSuite() {
        delete recording_;
        delete server_;
    }

    // Plays a schedule in a directory, and waits until the recording is past its last cue.
    Played record(const std::filesystem::path& dir, std::vector<std::string> schedule) {
        Played run = play(arguments(dir, std::move(schedule)), server_->clientEnv());
        if (!run.calls.empty()) {
            EXPECT_TRUE(recording_->awaitTime(run.calls.back().at + Late + 100ms))
                << "the recording stalled";
        }
        return run;
    }

    // Where the cue was heard after each of the calls given, up to Late after the last.
    std::vector<Clock::time_point> heard(const std::vector<float>& templ,
                                         const std::vector<Call>& calls) {
        return rig::onsets(*recording_, templ, calls.front().at - 20ms, calls.back().at + Late);
    }

    // Each call heard once, none before it was made and, if a bound is given, none later.
    void expectEachHeard(const std::vector<float>& templ, const std::vector<Call>& calls,
                         double boundMs = rig::ms(Late)) {
        const auto found = heard(templ, calls);
        if (found.size() != calls.size()) {
            for (const auto& call : calls)
                std::printf("cue %d asked for at %.1f ms: loudest %.3f, best match %.2f after it\n",
                            call.cue, rig::ms(call.at - calls[0].at),
                            rig::peak(*recording_, call.at, call.at + Late),
                            rig::bestMatch(*recording_, templ, call.at - 20ms, call.at + Late));
            for (const auto& onset : found)
                std::printf("a cue heard at %.1f ms\n", rig::ms(onset - calls[0].at));
        }
        ASSERT_EQ(found.size(), calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const double latency = rig::ms(found[i] - calls[i].at);
            std::printf("cue %d heard %.1f ms after playCue\n", calls[i].cue, latency);
            EXPECT_GE(latency, -5.0) << "play " << i;
            EXPECT_LE(latency, boundMs) << "play " << i;
        }
    }

    // The latest a cue is looked for: a second, which only a cue that was never played misses.
    // cueplay lives on for 1.5 s after its last cue, so that a late cue is not cut off.
    static constexpr auto Late = 1000ms;

    static inline rig::PulseServer* server_ = nullptr;
    static inline rig::Recorder* recording_ = nullptr;
};

TEST_F(Heard, EachCueIsHeardWithin100msOfItsCall) {
    const Played run = record(RealCues, {"1@0", "2@800", "3@1800"});
    ASSERT_TRUE(run.ready);
    ASSERT_EQ(run.calls.size(), 3u);
    for (const auto& call : run.calls) {
        SCOPED_TRACE(call.cue);
        expectEachHeard(cueHead(call.cue), {call}, 100.0);
    }
    EXPECT_EQ(run.errors, "");
}

// The first cue of the first mission may be asked for while the sound thread is still opening
// the device: it waits for the device and is heard, not dropped.
TEST_F(Heard, ACueAskedForAsTheSoundStartsIsHeard) {
    const Played run = record(RealCues, {"--from-start", "2@0"});
    ASSERT_EQ(run.calls.size(), 1u);
    const Call& call = run.calls[0];
    ASSERT_FALSE(call.deviceOpen) << "the device was open before the cue; nothing was waited for";
    const auto found = heard(cueHead(2), run.calls);
    ASSERT_EQ(found.size(), 1u) << "the cue asked for while the device opened was dropped";
    const double latency = rig::ms(found[0] - call.at);
    std::printf("cue asked for as the sound started, heard %.1f ms later\n", latency);
    EXPECT_GE(latency, -5.0);
    EXPECT_EQ(run.errors, "");
}

// A mud spin: ten whirrs 120 ms apart, each one heard, none cut off by the next.
TEST_F(Heard, CueThreeTenTimes120msApartGivesTenOnsets) {
    std::vector<std::string> schedule;
    for (int i = 0; i < 10; ++i) schedule.push_back("3@" + std::to_string(120 * i));
    const Played run = record(RealCues, schedule);
    ASSERT_EQ(run.calls.size(), 10u);
    expectEachHeard(cueHead(3), run.calls);
}

// A mine and its blast's end: the second bang starts while the first still rings.
TEST_F(Heard, CueTwoTwice600msApartGivesTwoOnsets) {
    const Played run = record(RealCues, {"2@0", "2@600"});
    ASSERT_EQ(run.calls.size(), 2u);
    expectEachHeard(cueHead(2), run.calls);
}

class BrokenCue : public Heard, public testing::WithParamInterface<cuefixtures::Case> {};

// The case lies at sound2.wav beside the game's own cues 1 and 3: a bad one is silent and the
// others are heard, loading is not held up, and nothing is printed.
TEST_P(BrokenCue, SilencesOnlyItsOwnCue) {
    rig::TempDir dir;
    std::filesystem::copy_file(RealCues / "sound1.wav", dir.path() / "sound1.wav");
    std::filesystem::copy_file(RealCues / "sound3.wav", dir.path() / "sound3.wav");
    cuefixtures::make(GetParam().kind, dir.path() / "sound2.wav");
    const Played run = record(dir.path(), {"2@0", "1@400", "3@850"});
    ASSERT_TRUE(run.ready) << "the device did not open";
    std::printf("cues read and device open %.1f ms after start\n", rig::ms(*run.ready - run.start));
    ASSERT_EQ(run.calls.size(), 3u);
    const Call& bad = run.calls[0];
    if (GetParam().plays) {
        expectEachHeard(rig::head(wave::chirp(44100, 0.3), 44100), {bad});
    } else {
        EXPECT_LT(rig::peak(*recording_, bad.at, bad.at + 240ms), 0.01) << "the bad cue sounded";
    }
    expectEachHeard(cueHead(1), {run.calls[1]});
    expectEachHeard(cueHead(3), {run.calls[2]});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenCue, testing::ValuesIn(cuefixtures::playedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a client plays into the server's sink: the game's device is open on it.
bool streamOpen(const rig::PulseServer& server) {
    rig::TempDir scratch;
    rig::Child pactl({"pactl", "list", "short", "sink-inputs"}, server.clientEnv(),
                     scratch.path() / "stderr");
    return pactl.waitExit(10s) && !pactl.output().empty();
}

// The server dies while a cue plays: the game goes on, and once the server is back the next
// cue is heard without a restart. Each step waits for the one before, however slow the machine:
// the first cue is recorded from before the game starts, and the last is asked for only once the
// game plays on the server again and that is recorded.
TEST(ServerComesAndGoes, KilledMidCueThenRestartedTheNextCueIsHeard) {
    rig::PulseServer server;
    auto before = std::make_unique<rig::Recorder>(server);
    std::unique_ptr<rig::Recorder> after;
    const Played run = play(
        arguments(RealCues, {"2@0", "3@1200", "1@go"}), server.clientEnv(),
        [&](rig::Child& child) {
            ASSERT_NE(child.awaitLine("cue 2", 20s), "");
            const auto now = [] { return Clock::now(); };
            bool sounding = false;
            for (int i = 0; i < 2000 && !sounding; ++i) {
                sounding = rig::peak(*before, now() - 2s, now() + 1s) > 0.01;
                std::this_thread::sleep_for(10ms);
            }
            ASSERT_TRUE(sounding) << "cue 2 was never heard";
            before.reset();
            server.kill();
            // A cue asked for while the server is gone, then the server back.
            ASSERT_NE(child.awaitLine("cue 3", 20s), "");
            server.start();
            bool back = false;
            for (int i = 0; i < 400 && !(back = streamOpen(server)); ++i)
                std::this_thread::sleep_for(50ms);
            ASSERT_TRUE(back) << "the game never played on the server again";
            // Recorded from when the game's device is back: a recording that begins before
            // dates that stream's samples up to 250 ms late.
            after = std::make_unique<rig::Recorder>(server);
            child.signal(SIGUSR1);
        });
    ASSERT_TRUE(after);
    ASSERT_EQ(run.calls.size(), 3u);
    const Call& next = run.calls[2];
    EXPECT_TRUE(after->awaitTime(next.at + 1s)) << "the recording stalled";
    after->stop();
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    const auto found = rig::onsets(*after, cueHead(1), next.at - 20ms, next.at + 1s);
    ASSERT_EQ(found.size(), 1u) << "the cue after the server came back was not heard";
    EXPECT_EQ(run.errors, "");
}

// A server that accepts but never answers (stopped with SIGSTOP, until the game has ended),
// before the device opens or after: the cues are asked for, and the game quits, without
// waiting on it. A wait would hold cueplay until its deadline; quitting is bounded by a second,
// twenty times what it takes, so that a wait of the server's own timeouts shows too.
class HungServer : public testing::TestWithParam<bool> {};

TEST_P(HungServer, PlayReturnsAtOnceAndQuitIsPrompt) {
    const bool hangAfterReady = GetParam();
    rig::PulseServer server;
    if (!hangAfterReady) server.pause();
    std::vector<std::string> schedule{"--no-wait", "1@0", "3@100", "2@200", "--tail", "300"};
    if (hangAfterReady) schedule.erase(schedule.begin());
    const Played run = play(arguments(RealCues, schedule), server.clientEnv(), [&](rig::Child& child) {
        if (hangAfterReady) {
            ASSERT_NE(child.awaitLine("ready", 10s), "");
            server.pause();
        }
    });
    server.resume();
    ASSERT_EQ(run.calls.size(), 3u);
    std::printf("quit took %.1f ms\n", rig::ms(run.exited - run.quit));
    EXPECT_LT(run.exited - run.quit, 1s);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Moments, HungServer, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterReady" : "BeforeStart"; });

// No server at all: silent, quiet on stderr, and prompt to quit.
TEST(NoServer, TheGameIsSilentAndSaysNothing) {
    rig::TempDir nowhere;
    const Played run = play(arguments(RealCues, {"1@0", "--tail", "200"}),
                         {"PULSE_SERVER=unix:" + (nowhere.path() / "native").string(),
                          "HOME=" + nowhere.path().string()});
    EXPECT_FALSE(run.ready);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    EXPECT_LT(run.exited - run.quit, 1s);
    EXPECT_EQ(run.errors, "");
}

}  // namespace
