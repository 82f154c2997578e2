// SPDX-License-Identifier: MIT
// A command button in the game's flat style: its face in its own colour, a raised edge and a
// black caption that wraps within the button.
#pragma once

#include <QAbstractButton>
#include <QColor>

class CommandButton : public QAbstractButton {
    Q_OBJECT
public:
    CommandButton(const QColor& face, const QFont& font, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor face_;
};
