// SPDX-License-Identifier: MIT
// The playfield: 340 cells of 32 x 32 pixels, each drawn as the game last painted it.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

#include "board.h"

class BoardWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellSize = tarnwick::design::CellSize;
    // where the board sits in the window
    static constexpr QPoint Origin{tarnwick::design::BoardLeft, tarnwick::design::BoardTop};

    explicit BoardWidget(QWidget* parent);

    // The artwork of a template picture for a device pixel ratio; the one place that maps
    // pictures to art.
    static QString artName(tarnwick::Picture picture);
    static QPixmap art(tarnwick::Picture picture, qreal ratio = 1.0);
    // Cell i's square in the board's own coordinates.
    static QRect cellRect(int cell);

    // Cell i shows `look` from now on; only its square is repainted.
    void paintCell(int cell, const tarnwick::Cell& look);
    // What a cell shows in a screen reader's word, as the game names it.
    void nameCellsBy(std::function<const char*(int)> name) { cellName_ = std::move(name); }
    QString cellName(int cell) const;

    // The cell a screen reader's focus is on inside the board (the tank's), or -1 for none.
    int focusedCell() const { return focusedCell_; }
    // Moves that focus and tells the screen reader, as Qt's item views do for their current item.
    void focusCell(int cell);
    // Whether the board shows in the window, no full-window screen over it. Under the
    // headquarters or the briefing it is out of sight, and a screen reader's review of the
    // screen finds no room taken by it.
    bool uncovered() const { return uncovered_; }
    void setUncovered(bool uncovered) { uncovered_ = uncovered; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCell(QPainter& painter, int cell);

    tarnwick::BoardLook cells_{};
    std::function<const char*(int)> cellName_;
    int focusedCell_ = -1;
    bool uncovered_ = false;
    // Every picture a cell can show, loaded for the ratio the board was last painted at.
    std::array<QPixmap, tarnwick::PictureCount> pictures_;
    qreal picturesRatio_ = 0;
};
