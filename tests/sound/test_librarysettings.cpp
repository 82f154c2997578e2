// SPDX-License-Identifier: MIT
// The settings the game hands OpenAL before the library loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "librarysettings.h"
#include "openal.h"

namespace {

// OpenAL's mixing period: unless the player chose one, in one of the settings files OpenAL reads (the
// system's, one in each folder XDG_CONFIG_DIRS lists, the home's) or by naming a settings file of
// their own, the game hands OpenAL three periods of 512 frames as a settings file in memory.
struct Settings {
    const char* name;
    const char* file;  // written under the scratch folder, or none
    const char* text;
    bool userNamesFile;  // ALSOFT_CONF set before the game starts
    bool gameChooses;
};

void PrintTo(const Settings& row, std::ostream* out) { *out << row.name; }

// The variables the libraries read, as they were before the test, and a scratch folder with a home
// and the settings folders in it.
class LibrarySettings : public testing::Test {
protected:
    static constexpr const char* Variables[] = {
        "HOME",           "XDG_CONFIG_HOME",  "XDG_CONFIG_DIRS", "ALSOFT_CONF", "PULSE_COOKIE",
        "ALSOFT_DRIVERS", "ALSOFT_LOGLEVEL", "PULSE_SERVER",    "ALSA_CONFIG_PATH"};
    void SetUp() override {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        std::string folder = std::filesystem::path(testing::TempDir()) / "library-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        scratch_ = folder;
        std::filesystem::create_directories(scratch_ / "home" / ".config");
        for (const char* settings : {"xdg", "xdg-more", "system"})
            std::filesystem::create_directories(scratch_ / settings);
        ::setenv("HOME", (scratch_ / "home").c_str(), 1);
        const std::string dirs = (scratch_ / "xdg").string() + ":" + (scratch_ / "xdg-more").string();
        ::setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
        std::filesystem::remove_all(scratch_);
    }
    // A folder of the case's own: ctest runs the cases side by side.
    std::filesystem::path scratch_;
    // Where the system's settings file is read from, in place of /etc/openal.
    std::filesystem::path systemSettings() const { return scratch_ / "system" / "alsoft.conf"; }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class MixingPeriod : public LibrarySettings, public testing::WithParamInterface<Settings> {};

TEST_P(MixingPeriod, TheGameChoosesItOnlyWhereThePlayerHasNot) {
    const Settings& row = GetParam();
    if (row.file) std::ofstream(scratch_ / row.file) << row.text;
    const std::string own = (scratch_ / "own.conf").string();
    if (row.userNamesFile) ::setenv("ALSOFT_CONF", own.c_str(), 1);

    tarnwick::configureSoundLibraries(systemSettings().c_str());

    const char* named = std::getenv("ALSOFT_CONF");
    if (row.gameChooses) {
        ASSERT_NE(named, nullptr);
        std::ifstream in(named);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "period_size = 512\nperiods = 3\n");
    } else if (row.userNamesFile) {
        EXPECT_STREQ(named, own.c_str());
    } else {
        EXPECT_EQ(named, nullptr) << named;
    }
}

const Settings SettingsRows[] = {
    {"NothingSet", nullptr, nullptr, false, true},
    {"OtherSettingsOnly", "home/.alsoftrc", "[general]\ndrivers = pulse\n# period_size = 256\n",
     false, true},
    {"PeriodSizeInHome", "home/.alsoftrc", "period_size = 2048\n", false, false},
    {"PeriodsInConfigHome", "home/.config/alsoft.conf", "[general]\n  periods = 4\n", false, false},
    {"PeriodSizeInConfigDirs", "xdg/alsoft.conf", "period_size=1024\n", false, false},
    {"PeriodsInTheSecondConfigDir", "xdg-more/alsoft.conf", "periods = 2\n", false, false},
    {"TabIndentedPeriodSize", "home/.alsoftrc", "[general]\n\tperiod_size = 256\n", false, false},
    {"PeriodsForTheWholeSystem", "system/alsoft.conf", "[general]\nperiods = 5\n", false, false},
    {"OwnFileNamed", nullptr, nullptr, true, false},
};

INSTANTIATE_TEST_SUITE_P(Files, MixingPeriod, testing::ValuesIn(SettingsRows),
                         [](const auto& info) { return std::string(info.param.name); });

// PulseAudio first, else ALSA: a desktop with no sound server still plays, here on ALSA's null
// device with no server to be had.
TEST_F(LibrarySettings, WithNoSoundServerOpenALPlaysThroughAlsa) {
    const auto alsa = scratch_ / "asound.conf";
    std::ofstream(alsa) << "pcm.!default { type null }\n";
    ::setenv("ALSA_CONFIG_PATH", alsa.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + (scratch_ / "no-server").string()).c_str(), 1);

    tarnwick::configureSoundLibraries(systemSettings().c_str());

    const tarnwick::OpenAL* al = tarnwick::OpenAL::system();
    ASSERT_NE(al, nullptr) << "the system's OpenAL did not load";
    ALCdevice* device = al->alcOpenDevice(nullptr);
    EXPECT_NE(device, nullptr) << "no sound device opened with " << std::getenv("ALSOFT_DRIVERS");
    if (device) al->alcCloseDevice(device);
}

}  // namespace
