// SPDX-License-Identifier: MIT
#include "commandbutton.h"

#include <QKeyEvent>
#include <QPainter>
#include <qdrawutil.h>

CommandButton::CommandButton(const QColor& face, const QFont& font, QWidget* parent)
    : QAbstractButton(parent), face_(face) {
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    // The edge in the classic shades: white and light grey above, grey and black below.
    QPalette edge = palette();
    edge.setColor(QPalette::Light, Qt::white);
    edge.setColor(QPalette::Midlight, QColor(0xC0, 0xC0, 0xC0));
    edge.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    edge.setColor(QPalette::Shadow, Qt::black);
    setPalette(edge);
}

void CommandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush faceBrush(face_);
    qDrawWinButton(&painter, rect(), palette(), isDown(), &faceBrush);
    const int shift = isDown() ? 1 : 0;
    const QRect caption = rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
    painter.setPen(Qt::black);
    painter.drawText(caption, Qt::AlignCenter | Qt::TextWordWrap, text());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

// Enter chooses the button that has the focus, as Space does.
void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
