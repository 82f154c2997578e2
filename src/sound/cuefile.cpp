// SPDX-License-Identifier: MIT
// Reading cue files: the game walks the RIFF chunks and decodes the samples itself.
#include "cuefile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// The whole file, read only when it is a regular file within the cap. Opened without blocking,
// so a FIFO or a device at the path is looked at, found wanting and closed, never waited on.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        std::uintmax_t(info.st_size) <= MaxCueFileBytes) {
        std::vector<std::uint8_t> bytes(std::size_t(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) break;
            done += std::size_t(got);
        }
        if (done == bytes.size()) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Where a chunk's body lies in the file.
struct Chunk {
    std::size_t at = 0;
    std::size_t size = 0;
    bool found = false;
};

// The first "fmt " and "data" chunks, and whether the format came before the data.
struct Layout {
    Chunk format;
    Chunk data;
    bool formatFirst = false;
};

// Walks every chunk of the RIFF chunk. Nothing when the RIFF chunk or any chunk in it claims more
// bytes than the file holds, which means the file was cut short or its header lies.
std::optional<Layout> walkChunks(const std::uint8_t* bytes, std::size_t length) {
    if (length < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // Bytes after the RIFF chunk (a tag some tools append) are let be.
    const std::uint64_t riffEnd = 8 + std::uint64_t(le32(bytes + 4));
    if (riffEnd > length) return std::nullopt;
    Layout layout;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::uint64_t size = le32(bytes + at + 4);
        if (at + 8 + size > riffEnd) return std::nullopt;
        const Chunk chunk{std::size_t(at + 8), std::size_t(size), true};
        if (!layout.format.found && std::memcmp(bytes + at, "fmt ", 4) == 0) layout.format = chunk;
        if (!layout.data.found && std::memcmp(bytes + at, "data", 4) == 0) {
            layout.data = chunk;
            layout.formatFirst = layout.format.found;
        }
        // A chunk of odd size is followed by one byte of padding.
        at += 8 + size + (size & 1);
    }
    return layout;
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// An extensible format's sub-format is a GUID that holds the plain format's number in its first
// two bytes; the rest is the same for every format Microsoft numbered.
constexpr std::uint8_t NumberedGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

enum class Encoding { Unsigned8, Signed16, Float32 };

std::int16_t fromFloat(float s) {
    if (std::isnan(s)) return 0;
    return std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

std::optional<CueSamples> decodeWave(const std::uint8_t* bytes, std::size_t length) {
    const auto layout = walkChunks(bytes, length);
    if (!layout || !layout->data.found || !layout->formatFirst) return std::nullopt;
    const std::uint8_t* format = bytes + layout->format.at;
    const std::size_t formatSize = layout->format.size;
    if (formatSize < 16) return std::nullopt;
    std::uint16_t tag = le16(format);
    const int channels = le16(format + 2);
    const std::uint32_t rate = le32(format + 4);
    const int blockAlign = le16(format + 12);
    const int bits = le16(format + 14);
    if (tag == FormatExtensible) {
        // cbSize, then the valid bits, the speaker mask and the sub-format. Fewer valid bits than
        // the container holds are still samples of the container's size, just quieter at the bottom.
        if (formatSize < 40 || le16(format + 16) < 22 || le16(format + 18) > bits) return std::nullopt;
        if (std::memcmp(format + 26, NumberedGuidTail, sizeof NumberedGuidTail) != 0)
            return std::nullopt;
        tag = le16(format + 24);
        if (tag == FormatExtensible) return std::nullopt;
    }
    Encoding encoding;
    if (tag == FormatPcm && bits == 8) encoding = Encoding::Unsigned8;
    else if (tag == FormatPcm && bits == 16) encoding = Encoding::Signed16;
    else if (tag == FormatFloat && bits == 32) encoding = Encoding::Float32;
    else return std::nullopt;
    if (channels != 1 && channels != 2) return std::nullopt;
    if (rate < std::uint32_t(MinCueRate) || rate > std::uint32_t(MaxCueRate)) return std::nullopt;
    if (blockAlign != channels * bits / 8) return std::nullopt;

    // A partial frame at the end of the data is left out.
    const std::size_t frames = layout->data.size / std::size_t(blockAlign);
    if (frames == 0) return std::nullopt;
    const std::uint8_t* data = bytes + layout->data.at;
    CueSamples cue{channels, int(rate), std::vector<std::int16_t>(frames * std::size_t(channels))};
    for (std::size_t i = 0; i < cue.samples.size(); ++i) {
        switch (encoding) {
        case Encoding::Unsigned8:
            cue.samples[i] = std::int16_t((int(data[i]) - 128) * 256);
            break;
        case Encoding::Signed16:
            cue.samples[i] = std::int16_t(le16(data + 2 * i));
            break;
        case Encoding::Float32:
            cue.samples[i] = fromFloat(std::bit_cast<float>(le32(data + 4 * i)));
            break;
        }
    }
    return cue;
}

std::optional<CueSamples> readCueFile(const std::filesystem::path& path) {
    const auto bytes = readRegularFile(path);
    if (!bytes) return std::nullopt;
    return decodeWave(bytes->data(), bytes->size());
}

}  // namespace tarnwick
