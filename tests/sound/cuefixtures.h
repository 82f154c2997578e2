// SPDX-License-Identifier: MIT
// The table of broken and unusual cue files, laid down at a path for a test to read.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cuefile.h"
#include "wavefixtures.h"

namespace cuefixtures {

enum class Kind {
    Missing, Empty, Directory, Fifo, SymlinkLoop, CutShortHeader, CutShort, DataPastEnd,
    RiffPastEnd, OverCap, NotAWave, Pcm16Mono, Pcm8Mono, Pcm16Stereo, Float32Mono,
};

struct Case {
    const char* name;
    Kind kind;
    bool plays;
};

inline const Case Cases[] = {
    {"Missing", Kind::Missing, false},
    {"Empty", Kind::Empty, false},
    {"Directory", Kind::Directory, false},
    {"Fifo", Kind::Fifo, false},
    {"SymlinkLoop", Kind::SymlinkLoop, false},
    {"CutShortHeader", Kind::CutShortHeader, false},
    {"CutShort", Kind::CutShort, false},
    {"DataPastEnd", Kind::DataPastEnd, false},
    {"RiffPastEnd", Kind::RiffPastEnd, false},
    {"OverCap", Kind::OverCap, false},
    {"NotAWave", Kind::NotAWave, false},
    {"Pcm16Mono", Kind::Pcm16Mono, true},
    {"Pcm8Mono", Kind::Pcm8Mono, true},
    {"Pcm16Stereo", Kind::Pcm16Stereo, true},
    {"Float32Mono", Kind::Float32Mono, true},
};

// The rows played through a sound server too: every kind of refusal once, and a good file in a
// format the game's own cues do not use.
inline std::vector<Case> playedCases() {
    std::vector<Case> rows;
    for (const Case& c : Cases) {
        switch (c.kind) {
        case Kind::Missing: case Kind::Empty: case Kind::Directory: case Kind::Fifo:
        case Kind::SymlinkLoop: case Kind::CutShortHeader: case Kind::DataPastEnd:
        case Kind::OverCap: case Kind::Float32Mono:
            rows.push_back(c);
            break;
        default:
            break;
        }
    }
    return rows;
}

// The tone every good case holds, so a test can look for it in a recording.
inline std::vector<float> tone() { return wave::chirp(22050, 0.3); }

inline void patch32(wave::Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Lays the case down at path; the good ones hold tone() at 22.05, 44.1 or 48 kHz.
inline void make(Kind kind, const std::filesystem::path& path) {
    using wave::Format;
    const wave::Bytes good = wave::make(Format::Pcm16, 1, 22050, tone());
    wave::Bytes bytes = good;
    switch (kind) {
    case Kind::Missing: return;
    case Kind::Empty: bytes.clear(); break;
    case Kind::Directory: std::filesystem::create_directory(path); return;
    case Kind::Fifo: ::mkfifo(path.c_str(), 0600); return;
    case Kind::SymlinkLoop: std::filesystem::create_symlink(path.filename(), path); return;
    case Kind::CutShortHeader: bytes.resize(30); break;
    case Kind::CutShort: bytes.resize(bytes.size() - 1); break;
    case Kind::DataPastEnd: patch32(bytes, 40, std::uint32_t(bytes.size())); break;  // RIFF agrees
    case Kind::RiffPastEnd: patch32(bytes, 4, std::uint32_t(bytes.size() + 100)); break;
    case Kind::OverCap: {
        // Sizes that agree, past the cap; the file is sparse, so it costs no disk.
        const std::uint32_t total = std::uint32_t(tarnwick::MaxCueFileBytes + 4096);
        patch32(bytes, 4, total - 8);
        patch32(bytes, 40, total - 44);
        wave::writeAll(path, bytes);
        std::filesystem::resize_file(path, total);
        return;
    }
    case Kind::NotAWave: bytes.assign(4000, 'x'); break;
    case Kind::Pcm16Mono: break;
    case Kind::Pcm8Mono: bytes = wave::make(Format::Pcm8, 1, 44100, wave::chirp(44100, 0.3)); break;
    case Kind::Pcm16Stereo: bytes = wave::make(Format::Pcm16, 2, 48000, wave::chirp(48000, 0.3)); break;
    case Kind::Float32Mono: bytes = wave::make(Format::Float32, 1, 48000, wave::chirp(48000, 0.3)); break;
    }
    wave::writeAll(path, bytes);
}

}  // namespace cuefixtures
