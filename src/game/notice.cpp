// SPDX-License-Identifier: MIT
#include "notice.h"

#include <utility>

namespace tarnwick {

// Every builder below starts here, so any field a builder leaves unset keeps the Notice default:
// cell -1, heading Up, blocker None, left 0, no lurch, no cells, empty text.
Notice cellNotice(NoticeKind kind, int cell) {
    Notice notice;
    notice.kind = kind;
    notice.cell = cell;
    return notice;
}

Notice screenNotice(Screen screen) {
    Notice notice = cellNotice(NoticeKind::ScreenShown);
    notice.screen = screen;
    return notice;
}

Notice tankNotice(int cell, Heading heading) {
    Notice notice = cellNotice(NoticeKind::TankMoved, cell);
    notice.heading = heading;
    return notice;
}

Notice steppedNotice(int cell, Heading heading, bool lurch) {
    Notice notice = cellNotice(NoticeKind::Stepped, cell);
    notice.heading = heading;
    notice.lurch = lurch;
    return notice;
}

// A rock block carries the rock's cell, while an edge block is built without one and keeps cell
// -1.
Notice blockedNotice(Heading heading, Blocker by, int cell) {
    Notice notice = cellNotice(NoticeKind::Blocked, cell);
    notice.heading = heading;
    notice.by = by;
    return notice;
}

Notice smashedNotice(int cell, int left) {
    Notice notice = cellNotice(NoticeKind::Smashed, cell);
    notice.left = left;
    return notice;
}

// The list, already taken by value, is moved in rather than copied again.
Notice flashNotice(std::vector<int> cells) {
    Notice notice = cellNotice(NoticeKind::MinesFlashed);
    notice.cells = std::move(cells);
    return notice;
}

// The text is moved in the same way.
Notice outcomeNotice(Screen screen, std::string text) {
    Notice notice = cellNotice(NoticeKind::Outcome);
    notice.screen = screen;
    notice.text = std::move(text);
    return notice;
}

}  // namespace tarnwick
