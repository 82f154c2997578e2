// SPDX-License-Identifier: MIT
// The yardstick for the game's start: the plainest Qt 6 window of the game's size. Built a
// second time with CAPTIONS, it also sets the headquarters' four captions in the game's fonts,
// which shows how much of a start is the text machinery every Qt program with words pays for.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#ifdef CAPTIONS
class Captions : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont serif(QStringLiteral("Liberation Serif"));
        serif.setPixelSize(27);
        serif.setBold(true);
        painter.setFont(serif);
        painter.drawText(QRect(96, 200, 193, 33), Qt::AlignCenter, QStringLiteral("Start Mission"));
        painter.drawText(QRect(96, 248, 193, 33), Qt::AlignCenter, QStringLiteral("Your Mission"));
        painter.drawText(QRect(96, 296, 193, 73), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Chicken Out (quit)"));
        QFont sans(QStringLiteral("Liberation Sans"));
        sans.setPixelSize(11);
        painter.setFont(sans);
        painter.drawText(QRect(56, 560, 201, 17), Qt::AlignLeft,
                         QStringLiteral("Tarnwick \u2014 a tank game, 2026"));
    }
};
using Window = Captions;
#else
using Window = QWidget;
#endif

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Window window;
    window.setFixedSize(800, 600);
    window.show();
    return QApplication::exec();
}
