// SPDX-License-Identifier: MIT
// A game with no sound to be had plays on in silence: with no sound folder, an empty one, three
// unreadable cues, or no OpenAL in the system, a mission's spin and first two shells go by and
// the game quits with code 0, having said nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "cuefixtures.h"
#include "soundrig.h"

using namespace std::chrono_literals;

namespace {

enum class Lack { Folder, Cues, ReadableCues, OpenAL };

struct Row {
    const char* name;
    Lack lack;
};

class NothingToPlay : public testing::TestWithParam<Row> {};

TEST_P(NothingToPlay, AMissionGoesOnInSilenceAndQuitsCleanly) {
    rig::TempDir scratch;
    const auto sounds = scratch.path() / "sounds";
    const auto libraries = scratch.path() / "lib";
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "HOME=" + scratch.path().string(),
                                    "XDG_RUNTIME_DIR=" + scratch.path().string(),
                                    "PULSE_SERVER=unix:" + (scratch.path() / "native").string()};
    ::chmod(scratch.path().c_str(), 0700);
    switch (GetParam().lack) {
    case Lack::Folder:
        break;
    case Lack::Cues:
        std::filesystem::create_directory(sounds);
        break;
    case Lack::ReadableCues:
        std::filesystem::create_directory(sounds);
        cuefixtures::make(cuefixtures::Kind::Empty, sounds / "sound1.wav");
        cuefixtures::make(cuefixtures::Kind::NotAWave, sounds / "sound2.wav");
        cuefixtures::make(cuefixtures::Kind::Pcm24Mono, sounds / "sound3.wav");
        break;
    case Lack::OpenAL:
        // Good cues, but the library found first by the name OpenAL goes by cannot be loaded.
        std::filesystem::copy(TARNWICK_CUE_DIR, sounds);
        std::filesystem::create_directory(libraries);
        std::ofstream(libraries / "libopenal.so.1").flush();
        env.push_back("LD_LIBRARY_PATH=" + libraries.string());
        break;
    }

    rig::Child game({TARNWICK_MISSIONPLAY, sounds.string()}, env, scratch.path() / "stderr");
    ASSERT_TRUE(game.waitExit(90s)) << "the game hung";
    const std::string said = game.output();
    EXPECT_NE(said.find("spun 10\n"), std::string::npos) << said;
    EXPECT_NE(said.find("bang\nbang\n"), std::string::npos) << said;
    EXPECT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0)
        << "status " << game.status() << "; said: " << said;
    std::ifstream errors(scratch.path() / "stderr");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors), {}), "");
}

const Row Rows[] = {
    {"NoSoundFolder", Lack::Folder},
    {"EmptySoundFolder", Lack::Cues},
    {"NoCueReadable", Lack::ReadableCues},
    {"NoOpenAL", Lack::OpenAL},
};

INSTANTIATE_TEST_SUITE_P(Sounds, NothingToPlay, testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
