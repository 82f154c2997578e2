// SPDX-License-Identifier: MIT
#include "boardwidget.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include "artloader.h"

using tarnwick::Board;
using tarnwick::Picture;

// The size is fixed at Columns * CellSize by Rows * CellSize, placed at Origin in the parent;
// every cell's picture covers its square, so the background is not painted.
BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(tarnwick::design::BoardName));
    setGeometry(QRect(Origin, QSize(Board::Columns * CellSize, Board::Rows * CellSize)));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Board"));
}

QString BoardWidget::artName(Picture picture) {
    // The Picture value indexes design::Pictures, so it must lie below that table's size.
    return QLatin1String(tarnwick::design::Pictures[static_cast<int>(picture)].art);
}

QPixmap BoardWidget::art(Picture picture, qreal ratio) {
    return loadArt(artName(picture), ratio);
}

QRect BoardWidget::cellRect(int cell) {
    // With 20 columns, cell 45 sits at x = 5 * CellSize, y = 2 * CellSize.
    return {(cell % Board::Columns) * CellSize, (cell / Board::Columns) * CellSize, CellSize,
            CellSize};
}

void BoardWidget::paintCell(int cell, const tarnwick::Cell& look) {
    // The look is stored first; the repaint it schedules draws from cells_.
    cells_[cell] = look;
    update(cellRect(cell));
}

QString BoardWidget::cellName(int cell) const {
    // An empty string until nameCellsBy has set a naming function.
    return cellName_ ? QLatin1String(cellName_(cell)) : QString();
}

void BoardWidget::focusCell(int cell) {
    // -1 is stored but raises no event; a real cell raises a Focus event whose child is the cell
    // index, which BoardAccessible::child resolves.
    focusedCell_ = cell;
    if (cell < 0) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cell);
    QAccessible::updateAccessibility(&event);
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // picturesRatio_ starts at 0, so the first paint always loads the pictures, and any later
    // change of ratio loads them again.
    if (ratio != picturesRatio_) {
        for (int p = 0; p < tarnwick::PictureCount; ++p) pictures_[p] = art(Picture(p), ratio);
        picturesRatio_ = ratio;
    }
    QPainter painter(this);
    // Only cells whose squares meet the exposed region are redrawn.
    for (int i = 0; i < Board::Size; ++i)
        if (event->region().intersects(cellRect(i))) paintCell(painter, i);
}

// A cell shows its picture, framed by a thin black line while its border is on.
void BoardWidget::paintCell(QPainter& painter, int cell) {
    const QRect square = cellRect(cell);
    painter.drawPixmap(square.topLeft(), pictures_[static_cast<int>(cells_[cell].picture)]);
    // Only a border value of 1 draws the frame.
    if (cells_[cell].border == 1) {
        painter.setPen(Qt::black);
        // The outline of a rectangle reaches one pixel past its right and bottom edges, so it is
        // shrunk by one to stay inside the square.
        painter.drawRect(square.adjusted(0, 0, -1, -1));
    }
}
