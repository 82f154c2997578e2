// SPDX-License-Identifier: MIT
#include "board.h"

#include <algorithm>
#include <cstdlib>

namespace tarnwick {

// Every cell access goes through here; an index outside 0..339 ends the process instead of
// touching memory past the array.
std::size_t Board::at(int cell) {
    if (!inRange(cell)) std::abort();
    return static_cast<std::size_t>(cell);
}

void Board::paint(int cell, Picture picture) {
    cells_[at(cell)].picture = picture;
    // The cell is marked for redraw even when the picture is unchanged; a kind alone is never
    // marked, since the window does not draw it.
    changed_.set(static_cast<std::size_t>(cell));
}

void Board::place(int cell, Picture picture, CellKind kind) {
    paint(cell, picture);
    setKind(cell, kind);
}

void Board::setBorder(int cell, int border) {
    const std::uint8_t value = border ? 1 : 0;
    // An unchanged border returns early, so the cell is not marked for redraw.
    if (cells_[at(cell)].border == value) return;
    cells_[at(cell)].border = value;
    changed_.set(static_cast<std::size_t>(cell));
}

void Board::resetAll() {
    for (int i = 0; i < Size; ++i) place(i, Picture::Image1, CellKind::Grass);
}

int Board::countKind(CellKind kind) const {
    return static_cast<int>(
        std::count_if(cells_.begin(), cells_.end(), [kind](const Cell& c) { return c.kind == kind; }));
}

}  // namespace tarnwick
