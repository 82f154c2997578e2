// SPDX-License-Identifier: MIT
// Reading a cue file: every supported format decodes to the same sound, and a broken or unsafe
// file is refused without being read whole and without waiting on a FIFO (a wait would hang
// the test until ctest's timeout).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cuefile.h"
#include "cuefixtures.h"

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cuefile-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What this process has read so far, in bytes, by any call that reads.
std::uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "no read count in /proc/self/io";
    return 0;
}

class CueFileTable : public testing::TestWithParam<cuefixtures::Case> {};

// A good file gives its samples in full; a bad one nothing, and no file is read past the cap.
TEST_P(CueFileTable, GoodFilesDecodeAndBadOnesAreRefusedAtOnce) {
    const cuefixtures::Case& row = GetParam();
    TempDir dir;
    const auto path = dir.path() / "sound2.wav";
    cuefixtures::make(row.kind, path);
    const std::uint64_t before = bytesRead();
    const auto cue = tarnwick::readCueFile(path);
    EXPECT_LE(bytesRead() - before, tarnwick::MaxCueFileBytes);
    ASSERT_EQ(cue.has_value(), row.plays);
    if (!cue) return;
    EXPECT_EQ(cue->channels, row.channels);
    EXPECT_EQ(cue->rate, row.rate);
    // Every sample of every channel is the chirp on the 16-bit scale, whatever the format:
    // 8-bit files to within two of their own coarser steps.
    const auto chirp = wave::chirp(row.rate, 0.3);
    ASSERT_EQ(cue->samples.size(), chirp.size() * std::size_t(row.channels));
    const int step = row.kind == cuefixtures::Kind::Pcm8Mono ? 512 : 1;
    for (std::size_t i = 0; i < cue->samples.size(); ++i) {
        const double expected = chirp[i / std::size_t(row.channels)] * 32767.0;
        ASSERT_NEAR(cue->samples[i], expected, step) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CueFileTable, testing::ValuesIn(cuefixtures::Cases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::int16_t> decoded(wave::Format format, const std::vector<float>& samples) {
    const wave::Bytes bytes = wave::make(format, 1, 8000, samples);
    const auto cue = tarnwick::decodeWave(bytes.data(), bytes.size());
    return cue ? cue->samples : std::vector<std::int16_t>{};
}

// Full scale lands on full scale; floats beyond it are held at its ends rather than wrapped
// round into a crackle, and a float that is no number is silence.
TEST(Samples, ScaleEndsAndOversAreHeld) {
    EXPECT_EQ(decoded(wave::Format::Float32, {0, 1, -1, 0.5f, 2, -3, std::nanf(""), INFINITY}),
              (std::vector<std::int16_t>{0, 32767, -32767, 16384, 32767, -32767, 0, 32767}));
    EXPECT_EQ(decoded(wave::Format::Pcm16, {1, -1, 0}), (std::vector<std::int16_t>{32767, -32767, 0}));
    // Eight-bit samples are unsigned around 128.
    wave::Bytes bytes = wave::make(wave::Format::Pcm8, 1, 8000, {0, 0, 0});
    bytes[44] = 0, bytes[45] = 128, bytes[46] = 255;
    const auto cue = tarnwick::decodeWave(bytes.data(), bytes.size());
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->samples, (std::vector<std::int16_t>{-32768, 0, 32512}));
}

// Chunks after the data and a tag after the RIFF chunk are allowed; sizes past the end are not.
TEST(RiffSizes, ChunksMustLieWithinTheFile) {
    const auto reads = [](const wave::Bytes& b) { return tarnwick::decodeWave(b.data(), b.size()).has_value(); };
    wave::Bytes good = wave::make(wave::Format::Pcm16, 1, 8000, std::vector<float>(100, 0.5f));
    EXPECT_TRUE(reads(good));

    wave::Bytes withList = good;
    withList.insert(withList.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    cuefixtures::patch32(withList, 4, std::uint32_t(withList.size() - 8));
    EXPECT_TRUE(reads(withList));

    wave::Bytes tagged = good;
    tagged.insert(tagged.end(), {'T', 'A', 'G', '!'});
    EXPECT_TRUE(reads(tagged));

    wave::Bytes listPastEnd = withList;
    cuefixtures::patch32(listPastEnd, listPastEnd.size() - 8, 100);
    EXPECT_FALSE(reads(listPastEnd));

    wave::Bytes noData = good;
    noData[36] = 'x';
    EXPECT_FALSE(reads(noData));
}

}  // namespace
