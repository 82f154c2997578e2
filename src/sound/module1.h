// SPDX-License-Identifier: MIT
// The sound cues: three wave files from one fixed directory, played in the background.
#pragma once

#include <QString>

#include <array>
#include <memory>

#include "platform.h"

class QSoundEffect;

class Module1 final : public tarnwick::Sound {
public:
    // The directory the program was built to find sound1.wav, sound2.wav and sound3.wav in.
    static QString soundDirectory();
    // Whether a file is a complete wave file that can be handed to the sound device.
    static bool playable(const QString& path);

    explicit Module1(const QString& directory = soundDirectory());
    ~Module1() override;

    // Starts cue 1, 2 or 3 and returns at once; a cue that cannot sound stays silent.
    void playCue(int n) override;

private:
    std::array<std::unique_ptr<QSoundEffect>, 3> cues_;
};
