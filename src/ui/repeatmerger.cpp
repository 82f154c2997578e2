// SPDX-License-Identifier: MIT
#include "repeatmerger.h"

bool RepeatMerger::admit(std::int64_t stamp, std::int64_t now, bool autoRepeat) {
    const std::int64_t offset = now - stamp;
    if (offset_ && offset - *offset_ > Jump) {
        offset_.reset();
        pauseTo_ = pauseFrom_ - 1;  // the last pause was stamped on the old count
    }
    if (!offset_ || offset < *offset_) offset_ = offset;
    return !(autoRepeat && stamp >= pauseFrom_ && stamp <= pauseTo_);
}

void RepeatMerger::paused(std::int64_t from, std::int64_t to) {
    if (!offset_) return;
    pauseFrom_ = from - *offset_;
    pauseTo_ = to - *offset_;
}
