// SPDX-License-Identifier: MIT
// Module1's choices, played through a stand-in for OpenAL on a clock of the test's own: which
// cues a late device still plays, which sound folder is read, and which voice gives way.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

#include "exitpolicy.h"
#include "module1.h"
#include "openal.h"
#include "wavefixtures.h"

using namespace std::chrono_literals;
using tarnwick::Cue;

namespace {

const std::filesystem::path RealCues = TARNWICK_CUE_DIR;
constexpr auto Deadline = 20s;  // reached only by a hang

// The stand-in's state: the device opens when the test lets it, stays connected until the test
// takes its server away, every source plays until it is stopped, and each play is written down as
// (source, cue number).
namespace fake {

std::mutex mutex;
std::condition_variable changed;
bool opening = false;     // the sound thread is inside alcOpenDevice
bool mayOpen = true;      // alcOpenDevice returns
bool sayClosed = false;   // alcCloseDevice says so on stderr
bool serverLost = false;  // the open device has lost its server; a device opened anew has not
int opens = 0;
std::map<ALuint, ALuint> bound;  // source -> buffer
std::set<ALuint> playing;
std::vector<std::pair<ALuint, int>> plays;
std::map<int, int> rates;  // cue -> the rate its samples were given at
std::chrono::steady_clock::time_point clock;

int cueOf(ALuint buffer) { return int(buffer) - 1000 + 1; }

ALCdevice* openDevice(const ALCchar*) {
    std::unique_lock lock(mutex);
    opening = true;
    changed.notify_all();
    changed.wait(lock, [] { return mayOpen; });
    serverLost = false;
    ++opens;
    static char device;
    return reinterpret_cast<ALCdevice*>(&device);
}
ALCboolean closeDevice(ALCdevice*) {
    if (sayClosed) std::fputs("device closed\n", stderr);
    return ALC_TRUE;
}
ALCcontext* createContext(ALCdevice*, const ALCint*) {
    static char context;
    return reinterpret_cast<ALCcontext*>(&context);
}
void destroyContext(ALCcontext*) {}
ALCboolean makeContextCurrent(ALCcontext*) { return ALC_TRUE; }
void getIntegerv(ALCdevice*, ALCenum what, ALCsizei, ALCint* values) {
    std::lock_guard lock(mutex);
    *values = what == ALC_CONNECTED && serverLost ? ALC_FALSE : ALC_TRUE;
}
ALenum getError() { return AL_NO_ERROR; }
void genBuffers(ALsizei n, ALuint* ids) {
    for (ALsizei i = 0; i < n; ++i) ids[i] = ALuint(1000 + i);
}
void deleteBuffers(ALsizei, const ALuint*) {}
void bufferData(ALuint buffer, ALenum, const ALvoid*, ALsizei, ALsizei rate) {
    std::lock_guard lock(mutex);
    rates[cueOf(buffer)] = rate;
}
void genSources(ALsizei n, ALuint* ids) {
    for (ALsizei i = 0; i < n; ++i) ids[i] = ALuint(1 + i);
}
void deleteSources(ALsizei, const ALuint*) {}
void sourcei(ALuint source, ALenum, ALint value) {
    std::lock_guard lock(mutex);
    bound[source] = ALuint(value);
}
void getSourcei(ALuint source, ALenum, ALint* value) {
    std::lock_guard lock(mutex);
    *value = playing.count(source) ? AL_PLAYING : AL_STOPPED;
}
void sourcePlay(ALuint source) {
    std::lock_guard lock(mutex);
    playing.insert(source);
    plays.emplace_back(source, cueOf(bound[source]));
    changed.notify_all();
}
void sourceStop(ALuint source) {
    std::lock_guard lock(mutex);
    playing.erase(source);
}

const tarnwick::OpenAL* openal() {
    static const tarnwick::OpenAL al{openDevice,  closeDevice, createContext, destroyContext,
                                     makeContextCurrent, getIntegerv, getError, genBuffers,
                                     deleteBuffers, bufferData, genSources, deleteSources,
                                     sourcei,     getSourcei,  sourcePlay,    sourceStop};
    return &al;
}

std::chrono::steady_clock::time_point now() {
    std::lock_guard lock(mutex);
    return clock;
}

void reset() {
    std::lock_guard lock(mutex);
    opening = false;
    mayOpen = true;
    sayClosed = false;
    serverLost = false;
    opens = 0;
    bound.clear();
    playing.clear();
    plays.clear();
    rates.clear();
    clock = {};
}

template <typename Condition>
bool await(Condition condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, Deadline, condition);
}

}  // namespace fake

class Sound : public testing::Test {
protected:
    void SetUp() override { fake::reset(); }
    static Module1::Backend backend() { return {fake::openal, fake::now}; }
    // The cues played, once cue `last` has been.
    static std::vector<int> cuesPlayedUntil(int last) {
        std::vector<int> cues;
        EXPECT_TRUE(fake::await([&] {
            cues.clear();
            for (const auto& play : fake::plays) cues.push_back(play.second);
            return !cues.empty() && cues.back() == last;
        })) << "cue " << last << " never played";
        return cues;
    }
};

struct Late {
    const char* name;
    std::chrono::milliseconds age;  // of the first cue when the device is open
    bool played;
};

void PrintTo(const Late& late, std::ostream* out) { *out << late.name; }

class LateDevice : public Sound, public testing::WithParamInterface<Late> {};

// A cue asked for while the device opens is played once it is open if it is not yet 250 ms old,
// and dropped if it is: a device slow to open (the first mission's first shell) is still heard.
// Asking never waits for the device: the device here opens only after the second cue is asked
// for, so a wait would never end.
TEST_P(LateDevice, PlaysACueOnlyWhileItIsFresh) {
    {
        std::lock_guard lock(fake::mutex);
        fake::mayOpen = false;
    }
    Module1 sound({RealCues}, backend());
    sound.start();
    sound.playCue(Cue::SystemSmashed);
    ASSERT_TRUE(fake::await([] { return fake::opening; }));
    {
        std::lock_guard lock(fake::mutex);
        fake::clock += GetParam().age;
    }
    sound.playCue(Cue::MudTurn);  // fresh; once it has played, the first was dealt with
    {
        std::lock_guard lock(fake::mutex);
        fake::mayOpen = true;
    }
    fake::changed.notify_all();
    const std::vector<int> expected = GetParam().played ? std::vector{1, 3} : std::vector{3};
    EXPECT_EQ(cuesPlayedUntil(3), expected);
}

INSTANTIATE_TEST_SUITE_P(Ages, LateDevice,
                         testing::Values(Late{"SlowDevice150ms", 150ms, true},
                                         Late{"Fresh240ms", 240ms, true},
                                         Late{"Stale260ms", 260ms, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Eight voices: a ninth cue takes the voice that started longest ago, then a tenth the next.
TEST_F(Sound, WhenEveryVoiceIsBusyTheOldestGivesWay) {
    Module1 sound({RealCues}, backend());
    sound.start();
    for (int i = 0; i < 9; ++i) sound.playCue(Cue::MudTurn);
    sound.playCue(Cue::Bang);
    cuesPlayedUntil(2);
    std::lock_guard lock(fake::mutex);
    ASSERT_EQ(fake::plays.size(), 10u);
    std::set<ALuint> first8;
    for (int i = 0; i < 8; ++i) first8.insert(fake::plays[i].first);
    ASSERT_EQ(first8.size(), 8u) << "an idle voice was passed over";
    EXPECT_EQ(fake::plays[8].first, fake::plays[0].first);
    EXPECT_EQ(fake::plays[9].first, fake::plays[1].first);
}

// A device whose server went away (restarted, say) is opened anew once a second has passed, and
// the next cue is heard on it.
TEST_F(Sound, ADeviceThatLostItsServerIsOpenedAgain) {
    Module1 sound({RealCues}, backend());
    sound.start();
    sound.playCue(Cue::SystemSmashed);
    cuesPlayedUntil(1);
    {
        std::lock_guard lock(fake::mutex);
        fake::serverLost = true;
        fake::clock += 2s;
    }
    sound.playCue(Cue::Bang);
    EXPECT_EQ(cuesPlayedUntil(2), (std::vector{1, 2}));
    std::lock_guard lock(fake::mutex);
    EXPECT_EQ(fake::opens, 2) << "the cue went to the device that had lost its server";
}

// The first sound folder that exists is read whole, even when a later one holds cues too, so
// one installation's cues are never mixed with another's.
TEST_F(Sound, TheFirstSoundFolderThatExistsIsUsed) {
    const auto scratch = std::filesystem::path(testing::TempDir()) / "module1-folders";
    std::filesystem::remove_all(scratch);
    const auto first = scratch / "first", second = scratch / "second";
    for (const auto& [dir, rate] : {std::pair{first, 11025}, std::pair{second, 22050}}) {
        std::filesystem::create_directories(dir);
        for (int n = 1; n <= 3; ++n)
            wave::writeAll(dir / ("sound" + std::to_string(n) + ".wav"),
                           wave::make(wave::Format::Pcm16, 1, rate, wave::chirp(rate, 0.1)));
    }
    for (const auto& [folders, rate] :
         {std::pair{std::vector{first, second}, 11025},
          std::pair{std::vector{scratch / "missing", second}, 22050}}) {
        fake::reset();
        {
            Module1 sound(folders, backend());
            sound.start();
            sound.playCue(Cue::SystemSmashed);
            cuesPlayedUntil(1);
        }
        std::lock_guard lock(fake::mutex);
        EXPECT_EQ(fake::rates, (std::map<int, int>{{1, rate}, {2, rate}, {3, rate}}))
            << "from " << folders.front();
    }
    std::filesystem::remove_all(scratch);
}

// Leaving with the sound still alive, by exit() (as Qt does when the display is lost) or at once
// (as on Wayland): the sound thread lets go of the device first, and a library's teardown,
// registered as it loaded, runs after; one stuck opening the device (a hung sound server) makes
// the process leave with no teardown at all. Each way is taken in a child process of its own.
struct Way {
    const char* name;
    bool stuck;
    void (*leave)();
    int status;
    const char* said;  // everything on stderr, in order
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

void teardown() { std::fputs("teardown\n", stderr); }

class LeavingWithTheSound : public Sound, public testing::WithParamInterface<Way> {};

TEST_P(LeavingWithTheSound, TheDeviceIsLetGoFirst) {
    const Way& way = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, not forked
    EXPECT_EXIT(
        {
            std::atexit(teardown);
            {
                std::lock_guard lock(fake::mutex);
                fake::mayOpen = !way.stuck;
                fake::sayClosed = true;
            }
            auto* sound = new Module1({RealCues}, backend());  // never destroyed
            sound->start();
            sound->playCue(Cue::Bang);
            if (way.stuck) fake::await([] { return fake::opening; });
            else fake::await([] { return !fake::plays.empty(); });
            way.leave();
        },
        testing::ExitedWithCode(way.status), way.said);
}

const Way Ways[] = {
    {"Exit", false, [] { std::exit(3); }, 3, "^device closed\nteardown\n$"},
    {"ExitStuck", true, [] { std::exit(3); }, 3, "^$"},
    {"AtOnce", false, [] { tarnwick::exitpolicy::leaveAtOnce(4); }, 4, "^device closed\n$"},
    {"AtOnceStuck", true, [] { tarnwick::exitpolicy::leaveAtOnce(4); }, 4, "^$"},
};

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWithTheSound, testing::ValuesIn(Ways),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
