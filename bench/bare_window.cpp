// SPDX-License-Identifier: MIT
// The yardstick for the game's start: the plainest Qt 6 window of the game's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(800, 600);
    window.show();
    return QApplication::exec();
}
