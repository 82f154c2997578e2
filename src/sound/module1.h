// SPDX-License-Identifier: MIT
// The sound cues: three wave files played through OpenAL from a sound thread of their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform.h"
#include "soundfolder.h"

namespace tarnwick {
struct OpenAL;
}

class Module1 final : public tarnwick::Sound {
public:
    // What the cues are played through and timed by: the system's OpenAL and the steady clock,
    // unless a test stands in for them.
    struct Backend {
        const tarnwick::OpenAL* (*openal)() = nullptr;  // null: the system's
        std::chrono::steady_clock::time_point (*now)() = [] {
            return std::chrono::steady_clock::now();
        };
    };

    // The cues are read from the first of directories that exists.
    explicit Module1(
        std::vector<std::filesystem::path> directories = tarnwick::soundDirectories());
    Module1(std::vector<std::filesystem::path> directories, Backend backend);
    // Stops the sound thread, waiting for it no more than exitpolicy::QuitWait: one still inside
    // OpenAL (a hung sound server) is left behind, and the exit policy sees to it as the process
    // leaves.
    ~Module1() override;
    Module1(const Module1&) = delete;
    Module1& operator=(const Module1&) = delete;

    // Loads OpenAL, reads the cues and opens the sound device on the sound thread, and returns
    // at once; a second call does nothing. The game calls this when the first mission starts,
    // the first moment a cue can sound. Cues asked for while the device is still opening are
    // kept, and played once it is open if they are no more than 250 ms old by then.
    void start();

    // Starts a cue and returns at once. A cue still playing plays on; the new one
    // starts beside it, so every call is heard. A cue that cannot sound stays silent.
    void playCue(tarnwick::Cue cue) override;

    // Whether the cues have been read and a sound device was opened (for tests and tools).
    bool ready() const;

    struct Shared;

private:
    std::vector<std::filesystem::path> directories_;
    Backend backend_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
