// SPDX-License-Identifier: MIT
// The playfield: 340 cells of 32 x 32 pixels, each drawn from the game's board.
#pragma once

#include <QWidget>

#include "board.h"

class BoardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellSize = 32;
    static constexpr QPoint Origin{80, 0};  // where the board sits in the window

    BoardWidget(tarnwick::Board& board, QWidget* parent);

    // The artwork of a template picture; the one place that maps pictures to art.
    static QPixmap art(tarnwick::Picture picture);
    // Cell i's square in the board's own coordinates.
    static QRect cellRect(int cell);

    // Schedule a repaint of the cells changed since the last call, and of nothing else.
    void updateChangedCells();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCell(QPainter& painter, int cell);

    tarnwick::Board& board_;
};
