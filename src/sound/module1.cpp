// SPDX-License-Identifier: MIT
#include "module1.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "cuefile.h"
#include "exitpolicy.h"
#include "openal.h"
#include "sounddevice.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

using tarnwick::CueCount;
using tarnwick::Cues;
using tarnwick::exitpolicy::QuitWait;
// A cue waits for a device that is still being opened (the first mission has just started) or
// reopened; one that could not start by then belongs to a moment that has passed and is dropped
// rather than heard late.
constexpr auto StaleCue = 250ms;
// How often a lost or missing device is tried again.
constexpr auto RetryDevice = 1s;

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

// Stops every sound thread and gives each the time quitting gives it; false if one stays inside
// OpenAL (waiting on a hung sound server). No sound thread starts after it.
bool letGoOfOpenAL() {
    auto& threads = soundThreads();
    std::unique_lock lock(threads.mutex);
    threads.exiting = true;
    bool stuck = false;
    for (const auto& shared : threads.running) {
        shared->stopping = true;
        shared->wake.notify_all();
        stuck = stuck || shared->abandoned;  // already given its time when its Module1 went
    }
    if (stuck || !threads.ended.wait_for(lock, QuitWait, [&] { return threads.running.empty(); }))
        return false;
    const auto unjoined = std::exchange(threads.unjoined, {});
    lock.unlock();
    for (std::thread* thread : unjoined) thread->join();
    return true;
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
    // Once OpenAL is loaded, so that the sound lets go of it before its teardown.
    tarnwick::exitpolicy::letGoBeforeTeardown(letGoOfOpenAL);
    const Cues cues = al ? readCues(directories) : Cues{};
    std::unique_ptr<tarnwick::SoundDevice> device;
    auto lastTry = now() - RetryDevice;
    // A device never opened or lost with its server is tried again now and then, and when a cue
    // is due, so a server that comes back is heard again without a restart.
    const bool anyCue = std::any_of(cues.begin(), cues.end(), [](const auto& c) { return c.has_value(); });
    const auto reviveIfDue = [&] {
        if (!anyCue) return;  // nothing to play: the device is never opened
        if ((device && device->connected()) || now() - lastTry < RetryDevice) return;
        if (stopRequested(*shared)) return;
        device.reset();  // a lost device is closed before the server is asked again
        device = std::make_unique<tarnwick::SoundDevice>(*al, cues);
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
        // Waiting on a hung sound server: the thread is left to it (exitpolicy.h).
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
