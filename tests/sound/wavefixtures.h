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

// A RIFF/WAVE file of the samples (repeated on every channel) in the format given.
inline Bytes make(Format format, int channels, int rate, const std::vector<float>& samples) {
    const int bits = format == Format::Pcm8 ? 8 : format == Format::Pcm16 ? 16 : 32;
    const int frameBytes = channels * bits / 8;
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
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, std::uint32_t(4 + 8 + 16 + 8 + data.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, format == Format::Float32 ? 3 : 1);
    put16(b, std::uint16_t(channels));
    put32(b, std::uint32_t(rate));
    put32(b, std::uint32_t(rate * frameBytes));
    put16(b, std::uint16_t(frameBytes));
    put16(b, std::uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace wave
