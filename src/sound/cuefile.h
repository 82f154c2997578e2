// SPDX-License-Identifier: MIT
// Reading one cue's wave file into memory as 16-bit samples, refusing anything unsafe or broken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tarnwick {

struct CueSamples {
    int channels = 0;  // 1 or 2
    int rate = 0;      // frames per second
    std::vector<std::int16_t> samples;  // interleaved
};

// A cue file larger than this is not a short sound effect and is never read.
inline constexpr std::uintmax_t MaxCueFileBytes = 16u << 20;

// The sample rates a cue may have: every rate in common use, and nothing absurd.
inline constexpr int MinCueRate = 4000;
inline constexpr int MaxCueRate = 192000;

// The wave file's samples, or nothing when the file is missing, is not a regular file, is larger
// than MaxCueFileBytes, has chunk sizes that run past its end, or is not one of the waves
// decodeWave takes. Never blocks on a FIFO or a device.
std::optional<CueSamples> readCueFile(const std::filesystem::path& path);

// The samples of a RIFF/WAVE file held in memory: PCM 8-bit unsigned or 16-bit signed, or
// 32-bit IEEE float, plain or as WAVE_FORMAT_EXTENSIBLE, mono or stereo, at a rate from
// MinCueRate to MaxCueRate. The RIFF chunk and every chunk in it must lie within the bytes given
// (bytes after the RIFF chunk are let be), the "fmt " chunk must come before the first "data"
// chunk, and its block size must be that of one frame. Anything else gives nothing.
std::optional<CueSamples> decodeWave(const std::uint8_t* bytes, std::size_t length);

}  // namespace tarnwick
