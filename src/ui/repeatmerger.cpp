// SPDX-License-Identifier: MIT
#include "repeatmerger.h"

bool RepeatMerger::admit(std::int64_t stamp, std::int64_t now, bool autoRepeat) {
    const std::int64_t offset = now - stamp;
    // A jump means a restarted stamp counter, so the pause end held in the old count is dropped
    // too.
    if (offset_ && offset - *offset_ > Jump) {
        offset_.reset();
        pauseTo_ = std::numeric_limits<std::int64_t>::min();  // stamped on the old count
    }
    if (!offset_ || offset < *offset_) offset_ = offset;
    return !(autoRepeat && stamp <= pauseTo_);
}

void RepeatMerger::pausedUntil(std::int64_t to) {
    // Until a key-down gives the offset, no pause is kept.
    if (offset_) pauseTo_ = to - *offset_;
}
