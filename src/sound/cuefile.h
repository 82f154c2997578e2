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

// The wave file's samples, or nothing when the file is missing, is not a regular file, is larger
// than MaxCueFileBytes, has chunk sizes that run past its end, or cannot be decoded. Never blocks
// on a FIFO or a device.
std::optional<CueSamples> readCueFile(const std::filesystem::path& path);

// Whether the RIFF/WAVE container's sizes agree with its length: the RIFF size and every chunk,
// the "fmt " and "data" chunks among them, lie within the bytes given.
bool riffSizesAgree(const std::uint8_t* bytes, std::size_t length);

}  // namespace tarnwick
