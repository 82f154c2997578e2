// SPDX-License-Identifier: MIT
// Reading the desktop's font configuration (a few dozen files, then the font caches) takes
// several milliseconds, and the first caption waits for it. The window system takes longer still
// to start, so the configuration is read on a thread of its own meanwhile, and the captions find
// it ready. Where Qt finds fonts some other way this does nothing.
#pragma once

#include <thread>

class FontWarmUp {
public:
    FontWarmUp();  // starts reading
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits until the configuration is read; call before the first font is used.
    void wait();

private:
    std::thread reader_;
};
