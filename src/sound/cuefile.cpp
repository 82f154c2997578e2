// SPDX-License-Identifier: MIT
#include "cuefile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnwick {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// The whole file, read only when it is a regular file within the cap. Opened without blocking,
// so a FIFO or a device at the path is looked at, found wanting and closed, never waited on.
std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path) {
#ifndef _WIN32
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
#else
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > MaxCueFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::size_t(size), 0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
    return bytes;
#endif
}

// libsndfile reads the wave from memory through these, so the file is read exactly once.
struct Memory {
    const std::vector<std::uint8_t>& bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* data) {
    return sf_count_t(static_cast<Memory*>(data)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
    auto* memory = static_cast<Memory*>(data);
    const sf_count_t length = memoryLength(data);
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to += memory->at;
    if (whence == SEEK_END) to += length;
    if (to < 0 || to > length) return -1;
    return memory->at = to;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* data) {
    auto* memory = static_cast<Memory*>(data);
    const sf_count_t n = std::min(count, memoryLength(data) - memory->at);
    std::memcpy(destination, memory->bytes.data() + memory->at, std::size_t(n));
    memory->at += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* data) { return static_cast<Memory*>(data)->at; }

std::optional<CueSamples> decode(const std::vector<std::uint8_t>& bytes) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    Memory memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return std::nullopt;
    std::optional<CueSamples> result;
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && (info.channels == 1 || info.channels == 2) &&
        info.samplerate > 0 && info.frames > 0) {
        // Read as floats, which libsndfile gives from every format on one scale, -1 to 1.
        std::vector<float> decoded(std::size_t(info.frames * info.channels));
        if (sf_readf_float(file, decoded.data(), info.frames) == info.frames) {
            CueSamples cue{info.channels, info.samplerate, {}};
            cue.samples.reserve(decoded.size());
            for (float s : decoded)
                cue.samples.push_back(std::int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)));
            result = std::move(cue);
        }
    }
    sf_close(file);
    return result;
}

}  // namespace

bool riffSizesAgree(const std::uint8_t* bytes, std::size_t length) {
    if (length < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    // Bytes after the RIFF chunk (a tag some tools append) are let be; a RIFF chunk or any chunk
    // in it that claims more bytes than the file holds means the file was cut short.
    const std::uint64_t riffEnd = 8 + std::uint64_t(le32(bytes + 4));
    if (riffEnd > length) return false;
    bool format = false, data = false;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const std::uint64_t size = le32(bytes + at + 4);
        if (at + 8 + size > riffEnd) return false;
        format = format || std::memcmp(bytes + at, "fmt ", 4) == 0;
        data = data || std::memcmp(bytes + at, "data", 4) == 0;
        at += 8 + size + (size & 1);
    }
    return format && data;
}

std::optional<CueSamples> readCueFile(const std::filesystem::path& path) {
    const auto bytes = readRegularFile(path);
    if (!bytes || !riffSizesAgree(bytes->data(), bytes->size())) return std::nullopt;
    return decode(*bytes);
}

}  // namespace tarnwick
