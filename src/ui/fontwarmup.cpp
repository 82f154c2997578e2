// SPDX-License-Identifier: MIT
#include "fontwarmup.h"

#ifdef TARNWICK_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontWarmUp::FontWarmUp() {
#ifdef TARNWICK_FONTCONFIG
    // Fontconfig builds its configuration once per process, safely from any thread; Qt's own
    // call later finds it built.
    reader_ = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::wait() {
    if (reader_.joinable()) reader_.join();
}
