// SPDX-License-Identifier: MIT
// Wave files made for the tests: the real cues, and tones in every format the game reads.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wave {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

enum class Format { Pcm8, Pcm16, Float32 };

inline int bitsOf(Format format) { return format == Format::Pcm8 ? 8 : format == Format::Pcm16 ? 16 : 32; }
inline std::uint16_t tagOf(Format format) { return format == Format::Float32 ? 3 : 1; }

// A decaying noisy chirp, distinct enough to be found in a recording by its shape.
inline std::vector<float> chirp(int rate, double seconds) {
    std::vector<float> out(std::size_t(rate * seconds));
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        noise = noise * 1664525u + 1013904223u;
        const double n = (double(noise >> 8) / double(1 << 24)) * 2 - 1;
        out[i] = float((0.6 * std::sin(2 * M_PI * (300 + 2000 * t) * t) + 0.3 * n) *
                       std::exp(-2 * t));
    }
    return out;
}

// The samples in the format given, repeated on every channel.
inline Bytes encode(Format format, int channels, const std::vector<float>& samples) {
    Bytes data;
    for (float s : samples) {
        for (int c = 0; c < channels; ++c) {
            if (format == Format::Pcm8) data.push_back(std::uint8_t(std::lround(128 + s * 127)));
            if (format == Format::Pcm16) put16(data, std::uint16_t(std::int16_t(std::lround(s * 32767))));
            if (format == Format::Float32) {
                std::uint32_t v;
                std::memcpy(&v, &s, 4);
                put32(data, v);
            }
        }
    }
    return data;
}

// One chunk: tag, size, body and the pad byte an odd size needs.
inline Bytes chunk(const char (&tag)[5], const Bytes& body) {
    Bytes b(tag, tag + 4);
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

// A plain format chunk's 16 bytes; blockAlign 0 means that of one frame.
inline Bytes formatBody(std::uint16_t tag, int channels, int rate, int bits, int blockAlign = 0) {
    if (blockAlign == 0) blockAlign = channels * bits / 8;
    Bytes b;
    put16(b, tag);
    put16(b, std::uint16_t(channels));
    put32(b, std::uint32_t(rate));
    put32(b, std::uint32_t(rate * blockAlign));
    put16(b, std::uint16_t(blockAlign));
    put16(b, std::uint16_t(bits));
    return b;
}

// A WAVE_FORMAT_EXTENSIBLE format chunk whose sub-format GUID numbers the plain format subTag.
inline Bytes extensibleBody(std::uint16_t subTag, int channels, int rate, int bits) {
    Bytes b = formatBody(0xFFFE, channels, rate, bits);
    put16(b, 22);
    put16(b, std::uint16_t(bits));
    put32(b, channels == 2 ? 3 : 4);  // front left and right, or front centre
    put16(b, subTag);
    b.insert(b.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return b;
}

// A RIFF/WAVE file of the chunks given, in order.
inline Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A plain RIFF/WAVE file of the samples (repeated on every channel) in the format given: a
// 16-byte "fmt " chunk, then "data" (its size at byte 40).
inline Bytes make(Format format, int channels, int rate, const std::vector<float>& samples) {
    return riff({chunk("fmt ", formatBody(tagOf(format), channels, rate, bitsOf(format))),
                 chunk("data", encode(format, channels, samples))});
}

inline Bytes makeExtensible(Format format, int channels, int rate, const std::vector<float>& samples) {
    return riff({chunk("fmt ", extensibleBody(tagOf(format), channels, rate, bitsOf(format))),
                 chunk("data", encode(format, channels, samples))});
}

}  // namespace wave
