// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "board.h"
#include "boarddump.h"

namespace tarnwick {
namespace {

// A new board holds only grass, with each cell showing Image1 and none framed.
TEST(Board, StartsAsGrassWithoutBorders) {
    const Board board;
    EXPECT_EQ(board.countKind(CellKind::Grass), Board::Size);
    for (int i = 0; i < Board::Size; ++i) {
        EXPECT_EQ(board.cell(i).picture, Picture::Image1);
        EXPECT_EQ(board.cell(i).border, 0);
    }
}

TEST(Board, ResetAllWipesEveryKindAndPictureButLeavesBorders) {
    Board board;
    board.place(0, Picture::Image4, CellKind::Grass);
    board.place(1, Picture::Image2, CellKind::Mud);
    board.place(2, Picture::Image3, CellKind::Rock);
    board.place(3, Picture::Image1, CellKind::Mine);
    board.place(339, Picture::Image10, CellKind::ControlSystem);
    board.paint(200, blastFrame(3));
    board.setBorder(3, 1);

    // The reset clears kinds and pictures, including the tank's Image4 and the blast frame. Cell 3
    // keeps its border.
    board.resetAll();

    EXPECT_EQ(board.countKind(CellKind::Grass), Board::Size);
    for (int i = 0; i < Board::Size; ++i) EXPECT_EQ(board.cell(i).picture, Picture::Image1) << i;
    EXPECT_EQ(board.cell(3).border, 1);
}

TEST(Board, ColumnsAreTestedByIndexSoNeighboursAcrossARowAreNotInTheSameColumn) {
    // Columns follow the index mod 20: 19 ends row 0, and 20, right after it, begins row 1.
    EXPECT_TRUE(Board::inRightColumn(19));
    EXPECT_FALSE(Board::inLeftColumn(19));
    EXPECT_TRUE(Board::inLeftColumn(20));
    EXPECT_FALSE(Board::inRightColumn(20));
    EXPECT_TRUE(Board::inLeftColumn(320));
    EXPECT_TRUE(Board::inRightColumn(339));
}

TEST(Board, RecordsTheCellsAWindowMustRedraw) {
    Board board;
    // This drops the marks from building the board, so only the calls below count.
    board.clearChanged();
    board.paint(7, Picture::Image2);
    // A changed kind, or a border set to the value it already has, marks nothing. That leaves just
    // cells 7 and 10.
    board.setKind(8, CellKind::Mine);   // a kind alone shows nothing
    board.setBorder(9, 0);              // already 0: nothing to redraw
    board.setBorder(10, 1);
    EXPECT_EQ(board.changed().count(), 2u);
    EXPECT_TRUE(board.changed().test(7));
    EXPECT_TRUE(board.changed().test(10));
}

TEST(BoardDump, DrawsOneCharacterPerCellAndMarksTheTank) {
    Board board;
    board.setKind(0, CellKind::Mud);
    board.setKind(1, CellKind::Rock);
    board.setKind(2, CellKind::Mine);
    board.setKind(3, CellKind::ControlSystem);
    const std::string text = dumpBoard(board, 4);
    // Each kind has its own character, the tank at 4 is `T`, and grass is `.`. Every 20-cell row
    // ends in a newline, which is why the length is Size + Rows.
    EXPECT_EQ(text.substr(0, 21), "~#*CT...............\n");
    EXPECT_EQ(text.size(), static_cast<std::size_t>(Board::Size + Board::Rows));
}

}  // namespace
}  // namespace tarnwick
