// SPDX-License-Identifier: MIT
// The playfield: 340 cells in 17 rows of 20, each with a picture, a kind and a border.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <iterator>

#include "form1design.h"

namespace tarnwick {

// What a cell is. Only the number 1-5 is ever compared by the rules.
enum class CellKind : std::uint8_t { Grass = 1, Mud = 2, Rock = 3, Mine = 4, ControlSystem = 5 };

// The fourteen template pictures a cell can show, named after the hidden controls that hold them.
enum class Picture : std::uint8_t {
    Image1,   // grass (also a hidden mine)
    Image2,   // mud
    Image3,   // rocks
    Image4,   // tank facing up
    Image5,   // tank facing right
    Image6,   // tank facing down
    Image7,   // tank facing left
    Image9_0, // blast frames 0..5; frame 0 is never painted
    Image9_1,
    Image9_2,
    Image9_3,
    Image9_4,
    Image9_5,
    Image10,  // control system
};
inline constexpr int PictureCount = 14;
static_assert(std::size(design::Pictures) == PictureCount,
              "the window's design has every picture, in this order");

// The blast frame Image9(frame), frame 0..5.
constexpr Picture blastFrame(int frame) {
    return static_cast<Picture>(static_cast<int>(Picture::Image9_0) + frame);
}

// What a cell of a kind shows when it is laid: hidden mines look like grass.
constexpr Picture pictureOf(CellKind kind) {
    switch (kind) {
    case CellKind::Mud: return Picture::Image2;
    case CellKind::Rock: return Picture::Image3;
    case CellKind::ControlSystem: return Picture::Image10;
    default: return Picture::Image1;
    }
}

// The tank's four headings, numbered as the game variable direc holds them (0 before the
// first heading of the run).
enum class Heading : std::uint8_t { Up = 1, Down = 2, Left = 3, Right = 4 };

struct Cell {
    Picture picture = Picture::Image1;
    CellKind kind = CellKind::Grass;  // cells read as grass before the first mission
    std::uint8_t border = 0;          // 0 none, 1 thin single line
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Board {
public:
    static constexpr int Columns = design::BoardColumns;
    static constexpr int Rows = design::BoardRows;
    static constexpr int Size = Columns * Rows;  // 340; index = row * 20 + column

    void paint(int cell, Picture picture);
    void place(int cell, Picture picture, CellKind kind);
    CellKind kindOf(int cell) const { return cells_[at(cell)].kind; }
    void setKind(int cell, CellKind kind) { cells_[at(cell)].kind = kind; }
    void setBorder(int cell, int border);
    void resetAll();
    int countKind(CellKind kind) const;

    static constexpr bool inLeftColumn(int i) { return i % Columns == 0; }
    static constexpr bool inRightColumn(int i) { return i % Columns == Columns - 1; }
    static constexpr bool inRange(int i) { return i >= 0 && i < Size; }
    // How a step in a heading moves the cell index.
    static constexpr int step(Heading heading) {
        switch (heading) {
        case Heading::Up: return -Columns;
        case Heading::Down: return Columns;
        case Heading::Left: return -1;
        default: return 1;
        }
    }
    // The cell one step from `cell` in a heading, or -1 past an edge (no wrap between rows).
    static constexpr int neighbour(int cell, Heading heading) {
        if ((heading == Heading::Left && inLeftColumn(cell)) ||
            (heading == Heading::Right && inRightColumn(cell)))
            return -1;
        const int next = cell + step(heading);
        return inRange(next) ? next : -1;
    }

    const Cell& cell(int i) const { return cells_[at(i)]; }
    const std::array<Cell, Size>& cells() const { return cells_; }

    // Cells whose picture or border changed since the window last drew them.
    const std::bitset<Size>& changed() const { return changed_; }
    void clearChanged() { changed_.reset(); }

private:
    // Every rule range-tests an index before it touches a cell; this only guards against a slip.
    static std::size_t at(int cell);

    std::array<Cell, Size> cells_{};
    std::bitset<Size> changed_;
};

// The board as the window shows it: what each cell was last painted with.
using BoardLook = std::array<Cell, Board::Size>;

}  // namespace tarnwick
