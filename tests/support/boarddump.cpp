// SPDX-License-Identifier: MIT
#include "boarddump.h"

namespace tarnwick {

std::string dumpBoard(const Board& board, int curpic) {
    static constexpr char glyph[] = "?.~#*C";
    std::string out;
    // One character for each cell, plus one newline for each row.
    out.reserve(Board::Size + Board::Rows);
    for (int i = 0; i < Board::Size; ++i) {
        // The tank's cell shows 'T' whatever lies beneath it.
        out += i == curpic ? 'T' : glyph[static_cast<int>(board.kindOf(i))];
        if (Board::inRightColumn(i)) out += '\n';
    }
    return out;
}

}  // namespace tarnwick
