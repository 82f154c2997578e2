// SPDX-License-Identifier: MIT
// Merges the auto-repeated key-downs that pile up while the window sits in the F7 pause.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// A key held through the F7 pause keeps auto-repeating, and every repeat would later get a
// pause of its own: holding F7 for a few seconds would leave the window deaf for a minute.
// Repeats generated before a pause ended are therefore merged into the key-down that was being
// handled, as a repeat count would be: those generated during the pause, and those a starved
// window had not yet read when it began (each would pause again, a backlog that only grows).
// A key newly pressed meanwhile is never dropped.
//
// Key-downs carry the window system's time stamp, which runs on another clock than ours. The
// least difference seen between the two is taken as the clocks' offset: it only ever errs
// towards handling a repeat, never towards dropping a fresh one.
class RepeatMerger {
public:
    // Whether a key-down stamped `stamp` (window system, ms), reaching the window at `now`
    // (our clock, ms), is to be handled.
    bool admit(std::int64_t stamp, std::int64_t now, bool autoRepeat);
    // The window has just ended a pause, at `to` (our clock, ms), in which it handled nothing.
    void pausedUntil(std::int64_t to);

private:
    // Beyond this the two clocks are taken to have jumped apart (a wrapped or restarted stamp
    // counter) and the offset is learnt anew.
    static constexpr std::int64_t Jump = 60'000;

    std::optional<std::int64_t> offset_;  // our clock less the window system's
    // The end of the last pause, in the window system's time.
    std::int64_t pauseTo_ = std::numeric_limits<std::int64_t>::min();
};
