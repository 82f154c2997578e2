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
    RiffPastEnd, OverCap, NotAWave,
    // Sound containers whose samples the game does not read.
    Pcm24Mono, Float64Mono, ALawMono, ThreeChannels, BlockAlignDisagrees, FormatMissing, FormatAfterData,
    FormatTooShort, ExtensibleForeignGuid, RateZero, NoFrames,
    // The good ones.
    Pcm16Mono, Pcm8Mono, Pcm16Stereo, Float32Mono, ExtensiblePcm16Stereo, ExtensibleFloat32Mono,
    ChunksAroundData,
};

struct Case {
    const char* name;
    Kind kind;
    bool plays;
    int channels = 0;  // of a good case, and its rate
    int rate = 0;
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
    {"Pcm24Mono", Kind::Pcm24Mono, false},
    {"Float64Mono", Kind::Float64Mono, false},
    {"ALawMono", Kind::ALawMono, false},
    {"ThreeChannels", Kind::ThreeChannels, false},
    {"BlockAlignDisagrees", Kind::BlockAlignDisagrees, false},
    {"FormatMissing", Kind::FormatMissing, false},
    {"FormatAfterData", Kind::FormatAfterData, false},
    {"FormatTooShort", Kind::FormatTooShort, false},
    {"ExtensibleForeignGuid", Kind::ExtensibleForeignGuid, false},
    {"RateZero", Kind::RateZero, false},
    {"NoFrames", Kind::NoFrames, false},
    {"Pcm16Mono", Kind::Pcm16Mono, true, 1, 22050},
    {"Pcm8Mono", Kind::Pcm8Mono, true, 1, 11025},
    {"Pcm16Stereo", Kind::Pcm16Stereo, true, 2, 48000},
    {"Float32Mono", Kind::Float32Mono, true, 1, 48000},
    {"ExtensiblePcm16Stereo", Kind::ExtensiblePcm16Stereo, true, 2, 44100},
    {"ExtensibleFloat32Mono", Kind::ExtensibleFloat32Mono, true, 1, 32000},
    {"ChunksAroundData", Kind::ChunksAroundData, true, 1, 22050},
};

// The rows played through a sound server too: every kind of refusal once, and a good file in a
// format the game's own cues do not use.
inline std::vector<Case> playedCases() {
    std::vector<Case> rows;
    for (const Case& c : Cases) {
        switch (c.kind) {
        case Kind::Missing: case Kind::Empty: case Kind::Directory: case Kind::Fifo:
        case Kind::SymlinkLoop: case Kind::CutShortHeader: case Kind::DataPastEnd:
        case Kind::OverCap: case Kind::Pcm24Mono: case Kind::Float32Mono:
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

// Lays the case down at path; a good one holds the chirp at its rate.
inline void make(Kind kind, const std::filesystem::path& path) {
    using wave::Format, wave::chunk, wave::formatBody;
    const wave::Bytes good = wave::make(Format::Pcm16, 1, 22050, tone());
    const wave::Bytes pcm16 = wave::encode(Format::Pcm16, 1, tone());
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
    case Kind::Pcm24Mono:
        bytes = wave::riff({chunk("fmt ", formatBody(1, 1, 22050, 24)),
                            chunk("data", wave::Bytes(3 * 6615, 0x40))});
        break;
    case Kind::Float64Mono: {  // eight bytes a sample, which read as 32-bit floats would be noise
        wave::Bytes data;
        for (const double sample : tone()) {
            std::uint64_t v;
            std::memcpy(&v, &sample, 8);
            for (int i = 0; i < 8; ++i) data.push_back(std::uint8_t(v >> (8 * i)));
        }
        bytes = wave::riff({chunk("fmt ", formatBody(3, 1, 22050, 64)), chunk("data", data)});
        break;
    }
    case Kind::ALawMono:  // one byte a sample, which read as PCM would be noise
        bytes = wave::riff({chunk("fmt ", formatBody(6, 1, 22050, 8)), chunk("data", wave::Bytes(6615, 0xD5))});
        break;
    case Kind::ThreeChannels:
        bytes = wave::riff({chunk("fmt ", formatBody(1, 3, 22050, 16)), chunk("data", wave::encode(Format::Pcm16, 3, tone()))});
        break;
    case Kind::BlockAlignDisagrees:
        bytes = wave::riff({chunk("fmt ", formatBody(1, 1, 22050, 16, 4)), chunk("data", pcm16)});
        break;
    case Kind::FormatMissing:
        bytes = wave::riff({chunk("fmX ", formatBody(1, 1, 22050, 16)), chunk("data", pcm16)});
        break;
    case Kind::FormatAfterData:
        bytes = wave::riff({chunk("data", pcm16), chunk("fmt ", formatBody(1, 1, 22050, 16))});
        break;
    case Kind::FormatTooShort: {
        wave::Bytes format = formatBody(1, 1, 22050, 16);
        format.resize(14);  // the old header without the sample size
        bytes = wave::riff({chunk("fmt ", format), chunk("data", pcm16)});
        break;
    }
    case Kind::ExtensibleForeignGuid:
        bytes = wave::makeExtensible(Format::Pcm16, 1, 22050, tone());
        bytes[20 + 24 + 15] ^= 0xFF;  // the GUID's last byte: a sub-format of somebody else's
        break;
    case Kind::RateZero:
        bytes = wave::riff({chunk("fmt ", formatBody(1, 1, 0, 16)), chunk("data", pcm16)});
        break;
    case Kind::NoFrames:
        bytes = wave::riff({chunk("fmt ", formatBody(1, 1, 22050, 16)), chunk("data", {})});
        break;
    case Kind::Pcm16Mono: break;
    case Kind::Pcm8Mono: bytes = wave::make(Format::Pcm8, 1, 11025, wave::chirp(11025, 0.3)); break;
    case Kind::Pcm16Stereo: bytes = wave::make(Format::Pcm16, 2, 48000, wave::chirp(48000, 0.3)); break;
    case Kind::Float32Mono: bytes = wave::make(Format::Float32, 1, 48000, wave::chirp(48000, 0.3)); break;
    case Kind::ExtensiblePcm16Stereo:
        bytes = wave::makeExtensible(Format::Pcm16, 2, 44100, wave::chirp(44100, 0.3));
        break;
    case Kind::ExtensibleFloat32Mono:
        bytes = wave::makeExtensible(Format::Float32, 1, 32000, wave::chirp(32000, 0.3));
        break;
    case Kind::ChunksAroundData:  // odd-sized chunks, padded, before, between and after
        bytes = wave::riff({chunk("LIST", {'a', 'b', 'c'}), chunk("fmt ", formatBody(1, 1, 22050, 16)),
                            chunk("fact", {1}), chunk("data", pcm16), chunk("id3 ", {1, 2, 3})});
        break;
    }
    wave::writeAll(path, bytes);
}

}  // namespace cuefixtures
