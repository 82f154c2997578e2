// SPDX-License-Identifier: MIT
// OpenAL is found in the system when the sound first needs it: every function the game calls,
// or nothing at all, so a missing or foreign library leaves the game silent rather than broken.
#include <gtest/gtest.h>

#include "openal.h"

using tarnwick::OpenAL;

TEST(OpenAL, TheSystemLibraryGivesEveryFunction) {
    const OpenAL* al = OpenAL::system();
    ASSERT_NE(al, nullptr);
#define TARNWICK_EXPECT_FOUND(name, type) EXPECT_NE(al->name, nullptr) << #name;
    TARNWICK_OPENAL_FUNCTIONS(TARNWICK_EXPECT_FOUND)
#undef TARNWICK_EXPECT_FOUND
    EXPECT_EQ(OpenAL::system(), al) << "loaded once for the run";
}

TEST(OpenAL, AMissingOrForeignLibraryGivesNothing) {
    EXPECT_FALSE(OpenAL::open("libtarnwick-no-such-library.so.1"));
    EXPECT_FALSE(OpenAL::open("libm.so.6")) << "a library without OpenAL's functions";
}
