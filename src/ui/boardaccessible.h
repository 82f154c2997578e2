// SPDX-License-Identifier: MIT
// The board as a screen reader sees it: a table of 17 rows and 20 columns whose cells are named
// by what they show, the tank's cell focused as it moves.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

#include "board.h"

class BoardWidget;
class BoardCellAccessible;

// One object is both the board widget's accessible and its table; interface_cast hands out the
// table side. Cells are numbered row by row, index = row * Columns + column.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardWidget* board);
    // Deletes every cell interface that was registered; an id of 0 means that cell was never made.
    ~BoardAccessible() override;

    // The accessible of cell i, made when first asked for and kept while the board lives.
    BoardCellAccessible* cell(int i) const;
    // Casts widget() back, which holds because the constructor takes only a BoardWidget.
    BoardWidget* board() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    // Counts every cell, made or not; child makes a cell when first asked for.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    // The index is rebuilt from the cell's row and column, and only for a cell whose table is this
    // board; anything else gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override;
    // x and y are screen coordinates; they are mapped into the board and divided by CellSize to
    // find the cell.
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    // Empty while the board is covered.
    QRect rect() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Null for any row or column outside the board.
    QAccessibleInterface* cellAt(int row, int column) const override;
    // Nothing can be selected: every selection query answers none, and selectRow, selectColumn and
    // their undoing refuse.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return tarnwick::Board::Columns; }
    int rowCount() const override { return tarnwick::Board::Rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Ignored: the board's cells never change in number.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Interface ids registered on demand, 0 for a cell not made yet; mutable so that the const
    // cell() can fill them.
    mutable std::array<QAccessible::Id, tarnwick::Board::Size> cells_{};
};

// A cell with no QObject of its own (object() is null): it keeps only a guarded pointer to the
// board and its index.
class BoardCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    BoardCellAccessible(BoardWidget* board, int cell) : board_(board), cell_(cell) {}

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    // Turns false once the board widget is destroyed and board_ clears.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // With 20 columns, cell 45 is row 2, column 5.
    int columnIndex() const override { return cell_ % tarnwick::Board::Columns; }
    int rowIndex() const override { return cell_ / tarnwick::Board::Columns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the board's accessible, which is what BoardAccessible::indexOfChild compares
    // against.
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<BoardWidget> board_;
    int cell_;
};

// Qt's factory for the game's own accessibles; installed once, before the window is made.
QAccessibleInterface* gameAccessible(const QString& className, QObject* object);
