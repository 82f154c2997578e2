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

namespace {

// OpenAL's mixing period: unless the player chose one, in one of the settings files OpenAL reads or
// by naming a settings file of their own, the game hands OpenAL three periods of 512 frames as a
// settings file in memory.
struct Settings {
    const char* name;
    const char* file;  // written under the scratch folder, or none
    const char* text;
    bool userNamesFile;  // ALSOFT_CONF set before the game starts
    bool gameChooses;
};

void PrintTo(const Settings& row, std::ostream* out) { *out << row.name; }

class MixingPeriod : public testing::TestWithParam<Settings> {
protected:
    // The variables the settings are read from, as they were before the test.
    static constexpr const char* Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS",
                                                "ALSOFT_CONF", "PULSE_COOKIE"};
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
        std::filesystem::create_directories(scratch_ / "xdg");
        ::setenv("HOME", (scratch_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (scratch_ / "xdg").c_str(), 1);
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

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(MixingPeriod, TheGameChoosesItOnlyWhereThePlayerHasNot) {
    const Settings& row = GetParam();
    if (row.file) std::ofstream(scratch_ / row.file) << row.text;
    const std::string own = (scratch_ / "own.conf").string();
    if (row.userNamesFile) ::setenv("ALSOFT_CONF", own.c_str(), 1);

    tarnwick::configureSoundLibraries();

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
    {"OwnFileNamed", nullptr, nullptr, true, false},
};

INSTANTIATE_TEST_SUITE_P(Files, MixingPeriod, testing::ValuesIn(SettingsRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
