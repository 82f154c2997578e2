// SPDX-License-Identifier: MIT
#include "module1.h"

#include <QCoreApplication>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "cuefile.h"
#include "openal.h"

#ifndef TARNWICK_SOUND_DIR
#define TARNWICK_SOUND_DIR ""
#endif

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

using tarnwick::CueCount;
// Enough voices for a mud spin's overlapping whirrs, a blast and a smash at once.
constexpr int SourceCount = 8;
// A cue waits for a device that is still being opened (the first mission has just started) or
// reopened; one that could not start by then belongs to a moment that has passed and is dropped
// rather than heard late.
constexpr auto StaleCue = 250ms;
// How often a lost or missing device is tried again.
constexpr auto RetryDevice = 1s;
// How long quitting waits for the sound thread to close the device before leaving it.
constexpr auto QuitWait = 50ms;

using Cues = std::array<std::optional<tarnwick::CueSamples>, CueCount>;

// One open device with a buffer per cue and a pool of sources; everything is let go with it.
class Device {
public:
    Device(const tarnwick::OpenAL& al, const Cues& cues) : al_(al) {
        device_ = al_.alcOpenDevice(nullptr);
        if (!device_) return;
        // The pool plays no more than its own sources, mono or stereo, and no effects: without
        // effect sends every voice's mixing state is smaller (0.8 MiB less in all).
        const ALCint attributes[] = {ALC_MONO_SOURCES, SourceCount, ALC_STEREO_SOURCES,
                                     SourceCount, ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context_ = al_.alcCreateContext(device_, attributes);
        if (!context_ || !al_.alcMakeContextCurrent(context_)) return;
        al_.alGenBuffers(CueCount, buffers_.data());
        for (int i = 0; i < CueCount; ++i) {
            if (!cues[i]) continue;
            const auto& cue = *cues[i];
            al_.alBufferData(buffers_[i],
                             cue.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                             cue.samples.data(),
                             ALsizei(cue.samples.size() * sizeof(std::int16_t)), cue.rate);
            loaded_[i] = al_.alGetError() == AL_NO_ERROR;
        }
        al_.alGenSources(SourceCount, sources_.data());
        open_ = al_.alGetError() == AL_NO_ERROR;
    }
    ~Device() {
        if (context_) {
            if (open_) al_.alDeleteSources(SourceCount, sources_.data());
            al_.alDeleteBuffers(CueCount, buffers_.data());
            al_.alcMakeContextCurrent(nullptr);
            al_.alcDestroyContext(context_);
        }
        if (device_) al_.alcCloseDevice(device_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Open and still connected: a sound server that went away disconnects the device.
    bool connected() const {
        if (!open_) return false;
        ALCint connected = ALC_TRUE;
        al_.alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
        return connected == ALC_TRUE;
    }

    // Plays on an idle source, or else on the one that started longest ago.
    void play(int cue) {
        if (!open_ || !loaded_[cue]) return;
        int chosen = 0;
        for (int i = 0; i < SourceCount; ++i) {
            ALint state = AL_STOPPED;
            al_.alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) {
                chosen = i;
                break;
            }
            if (started_[i] < started_[chosen]) chosen = i;
        }
        const ALuint source = sources_[chosen];
        al_.alSourceStop(source);
        al_.alSourcei(source, AL_BUFFER, ALint(buffers_[cue]));
        al_.alSourcePlay(source);
        started_[chosen] = ++plays_;
    }

private:
    const tarnwick::OpenAL& al_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool open_ = false;
    std::array<ALuint, CueCount> buffers_{};
    std::array<bool, CueCount> loaded_{};
    std::array<ALuint, SourceCount> sources_{};
    std::array<unsigned long, SourceCount> started_{};
    unsigned long plays_ = 0;
};

Cues readCues(const std::vector<std::filesystem::path>& directories) {
    Cues cues;
    for (const auto& directory : directories) {
        std::error_code error;
        if (!std::filesystem::is_directory(directory, error)) continue;
        for (int i = 0; i < CueCount; ++i)
            cues[i] = tarnwick::readCueFile(directory / ("sound" + std::to_string(i + 1) + ".wav"));
        break;
    }
    return cues;
}

}  // namespace

// What the game's thread and one sound thread share, under the lock of soundThreads(). The sound
// thread keeps it alive for as long as it runs, so a thread left behind at quitting still finds it.
struct Module1::Shared {
    std::condition_variable wake;
    bool stopping = false;
    bool done = false;       // the device is let go of: the thread calls OpenAL no more
    bool abandoned = false;  // its Module1 has gone without it
    bool ready = false;
    std::deque<std::pair<int, Clock::time_point>> requests;
};

namespace {

// Every sound thread of the process that still calls OpenAL, and the threads still to be joined.
struct SoundThreads {
    std::mutex mutex;
    std::condition_variable ended;
    bool exiting = false;
    std::vector<std::shared_ptr<Module1::Shared>> running;
    std::vector<std::thread*> unjoined;
};

// Never destroyed: the exit handler and a thread left behind use it while the program's statics
// are torn down.
SoundThreads& soundThreads() {
    static auto* threads = new SoundThreads;
    return *threads;
}

// Runs when the process begins to exit, whichever way: main returning, or exit() called inside
// Qt when the display is lost. OpenAL's own teardown (its library destructors) comes after it,
// and no sound thread may be inside OpenAL by then. Each is stopped and given the time quitting
// gives it; one that stays inside (waiting on a hung sound server) cannot be pulled out, so the
// process then leaves at once with the same status, running no library's teardown at all.
// Signals that end the process run no teardown either, so they need nothing here.
void leaveOpenAL(int status, void*) {
    auto& threads = soundThreads();
    std::unique_lock lock(threads.mutex);
    threads.exiting = true;
    bool stuck = false;
    for (const auto& shared : threads.running) {
        shared->stopping = true;
        shared->wake.notify_all();
        stuck = stuck || shared->abandoned;  // already given its time when its Module1 went
    }
    if (stuck || !threads.ended.wait_for(lock, QuitWait, [&] { return threads.running.empty(); })) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    const auto unjoined = std::exchange(threads.unjoined, {});
    lock.unlock();
    for (std::thread* thread : unjoined) thread->join();
}

bool stopRequested(const Module1::Shared& shared) {
    std::lock_guard lock(soundThreads().mutex);
    return shared.stopping;
}

// Takes the requests that arrived, waiting for one, for the stop, or for the next device check.
std::deque<std::pair<int, Clock::time_point>> awaitRequests(Module1::Shared& shared,
                                                            bool& stopping) {
    std::unique_lock lock(soundThreads().mutex);
    shared.wake.wait_for(lock, RetryDevice,
                         [&] { return shared.stopping || !shared.requests.empty(); });
    stopping = shared.stopping;
    return std::exchange(shared.requests, {});
}

void runSoundThread(std::shared_ptr<Module1::Shared> shared,
                    std::vector<std::filesystem::path> directories, Module1::Backend backend) {
    const tarnwick::OpenAL* al = backend.openal ? backend.openal() : tarnwick::OpenAL::system();
    const auto now = backend.now;
    // Exit handlers run in the reverse order of their registration: registered once OpenAL is
    // loaded, this one runs before anything OpenAL registered as it loaded.
    static std::once_flag registered;
    std::call_once(registered, [] { ::on_exit(leaveOpenAL, nullptr); });
    const Cues cues = al ? readCues(directories) : Cues{};
    std::unique_ptr<Device> device;
    auto lastTry = now() - RetryDevice;
    // A device never opened or lost with its server is tried again now and then, and when a cue
    // is due, so a server that comes back is heard again without a restart.
    const bool anyCue = std::any_of(cues.begin(), cues.end(), [](const auto& c) { return c.has_value(); });
    const auto reviveIfDue = [&] {
        if (!anyCue) return;  // nothing to play: the device is never opened
        if ((device && device->connected()) || now() - lastTry < RetryDevice) return;
        if (stopRequested(*shared)) return;
        device.reset();  // a lost device is closed before the server is asked again
        device = std::make_unique<Device>(*al, cues);
        lastTry = now();
        std::lock_guard lock(soundThreads().mutex);
        shared->ready = device->connected();
    };
    for (bool stopping = false; !stopping;) {
        reviveIfDue();
        const auto requests = awaitRequests(*shared, stopping);
        if (stopping || requests.empty()) continue;
        reviveIfDue();
        // No device (no cue could be read, or OpenAL is missing): every cue is silent.
        if (!device) continue;
        for (const auto& [cue, at] : requests) {
            if (now() - at < StaleCue) device->play(cue);
        }
    }
    device.reset();
    auto& threads = soundThreads();
    std::lock_guard lock(threads.mutex);
    shared->done = true;
    std::erase(threads.running, shared);
    threads.ended.notify_all();
}

}  // namespace

namespace {

// OpenAL mixes ahead of what is heard by a few periods; left to itself, three of 1024 frames,
// 70 ms at 44.1 kHz, and a cue is heard some 50 ms after it is asked for. Three of 512 frames
// (35 ms) bring that to about 25 ms; shorter ones (256 frames, three or four of them) broke cues
// up under a busy machine's load.
constexpr std::string_view MixingPeriod = "period_size = 512\nperiods = 3\n";

// Whether one of the files OpenAL reads its settings from sets its mixing period.
bool periodChosenByUser() {
    std::vector<std::string> files{"/etc/openal/alsoft.conf"};
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t to = std::min(list.find(':', from), list.size());
        files.push_back(list.substr(from, to - from) + "/alsoft.conf");
        from = to + 1;
    }
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (home && *home) files.push_back(std::string(home) + "/.alsoftrc");
    if (config && *config) files.push_back(std::string(config) + "/alsoft.conf");
    else if (home && *home) files.push_back(std::string(home) + "/.config/alsoft.conf");
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const auto key = line.find_first_not_of(" \t");
            if (key != std::string::npos && (line.compare(key, 11, "period_size") == 0 ||
                                             line.compare(key, 7, "periods") == 0))
                return true;
        }
    }
    return false;
}

// A file of the given bytes held in memory for the run, by a name the process can open; empty if
// none could be made.
std::string memoryFile(const char* name, std::string_view bytes) {
    const int file = ::memfd_create(name, MFD_CLOEXEC);
    if (file < 0) return {};
    if (::write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        ::close(file);
        return {};
    }
    return "/proc/self/fd/" + std::to_string(file);
}

// Hands OpenAL the game's mixing period as a settings file of its own, the last it reads.
void chooseMixingPeriod() {
    if (std::getenv("ALSOFT_CONF") || periodChosenByUser()) return;
    const std::string file = memoryFile("alsoft.conf", MixingPeriod);
    if (!file.empty()) ::setenv("ALSOFT_CONF", file.c_str(), 0);
}

// A sound server may want a cookie from its clients. Where libpulse finds none to read and cannot
// make one (a home it cannot write to), it says so on stderr, and then shows the server no
// cookie, which a server that needs none accepts. It is shown no cookie (zeros) at once instead:
// nothing is said, and nothing is written into the player's home.
void showNoCookieIfNoneIsReadable() {
    if (std::getenv("PULSE_COOKIE")) return;
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::vector<std::string> cookies;
    if (config && *config) cookies.push_back(std::string(config) + "/pulse/cookie");
    else if (home && *home) cookies.push_back(std::string(home) + "/.config/pulse/cookie");
    if (home && *home) cookies.push_back(std::string(home) + "/.pulse-cookie");
    for (const auto& cookie : cookies)
        if (::access(cookie.c_str(), R_OK) == 0) return;
    constexpr std::size_t CookieBytes = 256;
    const std::string file = memoryFile("pulse-cookie", std::string(CookieBytes, '\0'));
    if (!file.empty()) ::setenv("PULSE_COOKIE", file.c_str(), 0);
}

}  // namespace

void Module1::configureLibraries() {
    // The libraries read these from the environment; what the user has set is kept.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // PulseAudio (or PipeWire's stand-in for it), else ALSA: what a desktop plays through. Left
    // to itself, OpenAL first loads and asks JACK and then other systems, 2 to 3.5 MiB for
    // libraries that find nothing.
    ::setenv("ALSOFT_DRIVERS", "pulse,alsa", 0);
    chooseMixingPeriod();
    showNoCookieIfNoneIsReadable();
}

std::vector<std::filesystem::path> Module1::soundDirectories() {
    // The data directory beside the executable first, so an installation into any prefix, or an
    // unpacked package, finds its own sounds; Debian puts games in /usr/games and their data in
    // /usr/share/games.
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    return {program / "../share/tarnwick", program / "../share/games/tarnwick",
            std::filesystem::path(TARNWICK_SOUND_DIR)};
}

Module1::Module1(std::vector<std::filesystem::path> directories)
    : Module1(std::move(directories), Backend{}) {}

Module1::Module1(std::vector<std::filesystem::path> directories, Backend backend)
    : directories_(std::move(directories)), backend_(backend), shared_(std::make_shared<Shared>()) {}

Module1::~Module1() {
    if (!thread_.joinable()) return;
    auto& threads = soundThreads();
    std::unique_lock lock(threads.mutex);
    std::erase(threads.unjoined, &thread_);
    shared_->stopping = true;
    shared_->wake.notify_all();
    if (threads.ended.wait_for(lock, QuitWait, [&] { return shared_->done; })) {
        lock.unlock();
        thread_.join();
    } else {
        // Waiting on a hung sound server: the thread is left to it, and the exit handler ends
        // the process without OpenAL's teardown if the thread is still inside then.
        shared_->abandoned = true;
        thread_.detach();
    }
}

void Module1::start() {
    auto& threads = soundThreads();
    std::lock_guard lock(threads.mutex);
    if (thread_.joinable() || threads.exiting) return;
    threads.running.push_back(shared_);
    threads.unjoined.push_back(&thread_);
    thread_ = std::thread(runSoundThread, shared_, directories_, backend_);
}

void Module1::playCue(tarnwick::Cue cue) {
    const int n = static_cast<int>(cue);
    if (n < 1 || n > CueCount) return;
    {
        std::lock_guard lock(soundThreads().mutex);
        shared_->requests.emplace_back(n - 1, backend_.now());
    }
    shared_->wake.notify_one();
}

bool Module1::ready() const {
    std::lock_guard lock(soundThreads().mutex);
    return shared_->ready;
}
