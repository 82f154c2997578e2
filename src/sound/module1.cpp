// SPDX-License-Identifier: MIT
#include "module1.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "cuefile.h"
#include "openal.h"

#ifndef TARNWICK_SOUND_DIR
#define TARNWICK_SOUND_DIR ""
#endif

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int CueCount = 3;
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

// What the game's thread and the sound thread share; the sound thread keeps it alive for as long
// as it runs, so a thread left behind at quitting still finds it.
struct Module1::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    bool stopping = false;
    bool done = false;
    bool ready = false;
    std::deque<std::pair<int, Clock::time_point>> requests;
};

namespace {

// Takes the requests that arrived, waiting for one, for the stop, or for the next device check.
std::deque<std::pair<int, Clock::time_point>> awaitRequests(Module1::Shared& shared,
                                                            bool& stopping) {
    std::unique_lock lock(shared.mutex);
    shared.wake.wait_for(lock, RetryDevice,
                         [&] { return shared.stopping || !shared.requests.empty(); });
    stopping = shared.stopping;
    return std::exchange(shared.requests, {});
}

void runSoundThread(std::shared_ptr<Module1::Shared> shared,
                    std::vector<std::filesystem::path> directories, Module1::Backend backend) {
    const tarnwick::OpenAL* al = backend.openal ? backend.openal() : tarnwick::OpenAL::system();
    const auto now = backend.now;
    const Cues cues = al ? readCues(directories) : Cues{};
    std::unique_ptr<Device> device;
    auto lastTry = now() - RetryDevice;
    // A device never opened or lost with its server is tried again now and then, and when a cue
    // is due, so a server that comes back is heard again without a restart.
    const bool anyCue = std::any_of(cues.begin(), cues.end(), [](const auto& c) { return c.has_value(); });
    const auto reviveIfDue = [&] {
        if (!anyCue) return;  // nothing to play: the device is never opened
        if ((device && device->connected()) || now() - lastTry < RetryDevice) return;
        device.reset();  // a lost device is closed before the server is asked again
        device = std::make_unique<Device>(*al, cues);
        lastTry = now();
        std::lock_guard lock(shared->mutex);
        shared->ready = device->connected();
    };
    for (bool stopping = false; !stopping;) {
        reviveIfDue();
        const auto requests = awaitRequests(*shared, stopping);
        if (stopping || requests.empty()) continue;
        reviveIfDue();
        for (const auto& [cue, at] : requests) {
            if (now() - at < StaleCue) device->play(cue);
        }
    }
    device.reset();
    std::lock_guard lock(shared->mutex);
    shared->done = true;
    shared->finished.notify_all();
}

}  // namespace

void Module1::configureLibraries() {
#ifndef _WIN32
    // OpenAL reads these once, from the environment; what the user has set is kept.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // PulseAudio (or PipeWire's stand-in for it), else ALSA: what a desktop plays through. Left
    // to itself, OpenAL first loads and asks JACK and then other systems, 2 to 3.5 MiB for
    // libraries that find nothing.
    ::setenv("ALSOFT_DRIVERS", "pulse,alsa", 0);
#endif
}

std::vector<std::filesystem::path> Module1::soundDirectories() {
#ifdef _WIN32
    return {std::filesystem::path("C:/program files/tarnwick/")};
#else
    // The data directory beside the executable first, so an installation into any prefix, or an
    // unpacked package, finds its own sounds; Debian puts games in /usr/games and their data in
    // /usr/share/games.
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    return {program / "../share/tarnwick", program / "../share/games/tarnwick",
            std::filesystem::path(TARNWICK_SOUND_DIR)};
#endif
}

Module1::Module1(std::vector<std::filesystem::path> directories)
    : Module1(std::move(directories), Backend{}) {}

Module1::Module1(std::vector<std::filesystem::path> directories, Backend backend)
    : directories_(std::move(directories)), backend_(backend), shared_(std::make_shared<Shared>()) {}

Module1::~Module1() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
    if (shared_->finished.wait_for(lock, QuitWait, [&] { return shared_->done; })) {
        lock.unlock();
        thread_.join();
    } else {
        thread_.detach();
    }
}

void Module1::start() {
    if (!thread_.joinable()) thread_ = std::thread(runSoundThread, shared_, directories_, backend_);
}

void Module1::playCue(int n) {
    if (n < 1 || n > CueCount) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->requests.emplace_back(n - 1, backend_.now());
    }
    shared_->wake.notify_one();
}

bool Module1::ready() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ready;
}
