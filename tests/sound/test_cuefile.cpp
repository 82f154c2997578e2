// SPDX-License-Identifier: MIT
// Reading a cue file: every supported format decodes to the same sound, and a broken or unsafe
// file is refused at once, without being read whole and without waiting on a FIFO.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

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

class CueFileTable : public testing::TestWithParam<cuefixtures::Case> {};

// A good file gives its samples in full; a bad one nothing, within a bound that only a read of
// the whole oversized file or a wait on the FIFO would break.
TEST_P(CueFileTable, GoodFilesDecodeAndBadOnesAreRefusedAtOnce) {
    TempDir dir;
    const auto path = dir.path() / "sound2.wav";
    cuefixtures::make(GetParam().kind, path);
    const auto begin = std::chrono::steady_clock::now();
    const auto cue = tarnwick::readCueFile(path);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    ASSERT_EQ(cue.has_value(), GetParam().plays);
    if (!cue) return;
    EXPECT_GE(cue->rate, 22050);
    EXPECT_EQ(std::size_t(cue->rate * 0.3) * cue->channels, cue->samples.size());
    // The chirp peaks near 0.6 + 0.3 of full scale whatever the format, floats included.
    int peak = 0;
    for (auto s : cue->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 0.5 * 32767);
    EXPECT_LE(peak, 0.95 * 32767);
}

INSTANTIATE_TEST_SUITE_P(Files, CueFileTable, testing::ValuesIn(cuefixtures::Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Chunks after the data and a tag after the RIFF chunk are allowed; sizes past the end are not.
TEST(RiffSizes, ChunksMustLieWithinTheFile) {
    wave::Bytes good = wave::make(wave::Format::Pcm16, 1, 8000, std::vector<float>(100, 0.5f));
    EXPECT_TRUE(tarnwick::riffSizesAgree(good.data(), good.size()));

    wave::Bytes withList = good;
    withList.insert(withList.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    cuefixtures::patch32(withList, 4, std::uint32_t(withList.size() - 8));
    EXPECT_TRUE(tarnwick::riffSizesAgree(withList.data(), withList.size()));

    wave::Bytes tagged = good;
    tagged.insert(tagged.end(), {'T', 'A', 'G', '!'});
    EXPECT_TRUE(tarnwick::riffSizesAgree(tagged.data(), tagged.size()));

    wave::Bytes listPastEnd = withList;
    cuefixtures::patch32(listPastEnd, listPastEnd.size() - 8, 100);
    EXPECT_FALSE(tarnwick::riffSizesAgree(listPastEnd.data(), listPastEnd.size()));

    wave::Bytes noData = good;
    noData[36] = 'x';
    EXPECT_FALSE(tarnwick::riffSizesAgree(noData.data(), noData.size()));
}

}  // namespace
