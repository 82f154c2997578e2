// SPDX-License-Identifier: MIT
#include "boardaccessible.h"

#include <QWidget>

#include "boardwidget.h"

using tarnwick::Board;

BoardAccessible::BoardAccessible(BoardWidget* board)
    : QAccessibleWidget(board, QAccessible::Table, QStringLiteral("Board")) {}

BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : cells_)
        if (id) QAccessible::deleteAccessibleInterface(id);
}

BoardWidget* BoardAccessible::board() const {
    return static_cast<BoardWidget*>(widget());
}

BoardCellAccessible* BoardAccessible::cell(int i) const {
    if (!Board::inRange(i)) return nullptr;
    if (!cells_[i])
        cells_[i] = QAccessible::registerAccessibleInterface(new BoardCellAccessible(board(), i));
    return static_cast<BoardCellAccessible*>(QAccessible::accessibleInterface(cells_[i]));
}

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int BoardAccessible::childCount() const {
    return Board::Size;
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    return cell(index);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const auto* tableCell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
        if (tableCell->table() && tableCell->table()->object() == object())
            return tableCell->rowIndex() * Board::Columns + tableCell->columnIndex();
    return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const QPoint local = board()->mapFromGlobal(QPoint(x, y));
    if (!board()->rect().contains(local)) return nullptr;
    return cellAt(local.y() / BoardWidget::CellSize, local.x() / BoardWidget::CellSize);
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    return board()->focusedCell() >= 0 ? cell(board()->focusedCell()) : nullptr;
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= Board::Rows || column < 0 || column >= Board::Columns) return nullptr;
    return cell(row * Board::Columns + column);
}

QString BoardAccessible::columnDescription(int column) const {
    return QStringLiteral("Column %1").arg(column + 1);
}

QString BoardAccessible::rowDescription(int row) const {
    return QStringLiteral("Row %1").arg(row + 1);
}

void* BoardCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool BoardCellAccessible::isValid() const {
    return board_;
}

QWindow* BoardCellAccessible::window() const {
    return board_ ? board_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* BoardCellAccessible::parent() const {
    return board_ ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
}

QString BoardCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !board_) return {};
    return board_->cellName(cell_);
}

// A covered board takes no room on the screen. Its state says nothing of it: a screen reader
// keeps a state it was once told, and Qt tells no change of what is visible but by showing.
QRect BoardAccessible::rect() const {
    return board()->uncovered() ? QAccessibleWidget::rect() : QRect();
}

QRect BoardCellAccessible::rect() const {
    if (!board_ || !board_->uncovered()) return {};
    const QRect square = BoardWidget::cellRect(cell_);
    return {board_->mapToGlobal(square.topLeft()), square.size()};
}

QAccessible::State BoardCellAccessible::state() const {
    QAccessible::State state;
    if (!board_ || !board_->isVisible()) state.invisible = true;
    state.focusable = true;
    state.focused = board_ && board_->focusedCell() == cell_;
    return state;
}

namespace {

// Qt calls a frame a border, and its AT-SPI bridge passes that on as a frame, the role of a
// top-level window. Orca takes the screen or panel holding a button for a window of its own, one
// never active, and says nothing as Tab reaches the button. To a screen reader the game's
// screens and panels are panels in the one window, and a picture alone is an image.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}
    QAccessible::Role role() const override {
        return childCount() > 0 ? QAccessible::Pane : QAccessible::Graphic;
    }
};

}  // namespace

QAccessibleInterface* gameAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ArtView") || className == QLatin1String("QFrame"))
        return new PanelAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("BoardWidget"))
        return new BoardAccessible(static_cast<BoardWidget*>(object));
    if (className == QLatin1String("SpokenMessage"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}
