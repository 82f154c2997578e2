// SPDX-License-Identifier: MIT
// Plays one fixed game in the real window and saves what the screen shows at its moments:
// headquarters, briefing, a mission with the mine warning, a blast, the F7 frames, victory and
// failure. The game is driven only through its clicks, keys and timer ticks, but for two changes
// arranged as one more handler would make them: the first shell bursts beside the tank, and the
// victory is brought within one smashed control system by setting the count.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <vector>

#include "boardroute.h"
#include "doubles.h"
#include "form1.h"

using tarnwick::Board;
using tarnwick::CellKind;
using tarnwick::Heading;

namespace {

// The real window, driven and shot.
class Driver final : public Form1 {
public:
    Driver(tarnwick::Sound& sound, tarnwick::Clock& clock, const QDir& out)
        : Form1(sound, clock, tarnwick::RandomStart::seed(20261213)), out_(out) {}

    // The window as the X server shows it. The updates the handlers asked for are sent first,
    // as the event loop would, but no timer is let tick.
    void shoot(const char* name) {
        QCoreApplication::sendPostedEvents();
        repaint();
        save(name);
    }
    void click(int command) {
        findChild<QAbstractButton*>(QStringLiteral("Command%1").arg(command))->click();
    }
    void key(int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        QApplication::sendEvent(focus ? focus : this, &press);
    }
    void tick(int timer, int times) {
        auto* t = findChild<QTimer*>(QStringLiteral("Timer%1").arg(timer));
        for (int i = 0; i < times; ++i) QMetaObject::invokeMethod(t, "timeout");
    }
    // The F7 flash's hold runs out now rather than after its time.
    void endFlash() {
        auto* hold = findChild<QTimer*>(QStringLiteral("FlashHold"));
        hold->stop();
        QMetaObject::invokeMethod(hold, "timeout");
    }

private:
    void save(const char* name) {
        const QString file = out_.filePath(QLatin1String(name) + QStringLiteral(".png"));
        if (!screen()->grabWindow(winId()).save(file))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    }

    QDir out_;
};

// The keys that drive the tank over open ground (grass and control systems) to the nearest
// cell that meets goal; none when no such cell can be reached.
template <typename Goal>
std::vector<int> route(const Board& board, int from, Goal goal) {
    const auto open = [&](int cell) {
        const CellKind kind = board.kindOf(cell);
        return kind == CellKind::Grass || kind == CellKind::ControlSystem;
    };
    std::vector<int> keys;
    for (const Heading heading : boardroute::route(from, open, goal)) {
        static constexpr int keyOf[] = {0, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        keys.push_back(keyOf[static_cast<int>(heading)]);
    }
    return keys;
}

// A cell of open grass in the upper field with a hidden mine beside it.
bool warnedGrass(const Board& board, int cell) {
    if (board.kindOf(cell) != CellKind::Grass || cell / Board::Columns >= 12) return false;
    for (int step : {1, -1, Board::Columns, -Board::Columns})
        if (Board::inRange(cell + step) && board.kindOf(cell + step) == CellKind::Mine)
            return true;
    return false;
}

template <typename Goal>
bool driveTo(Driver& form, Goal goal) {
    const tarnwick::Game& game = form.game();
    const std::vector<int> keys = route(game.board, game.v.curpic, goal);
    for (int key : keys) form.key(key);
    return !keys.empty();
}

bool playMission(Driver& form) {
    const tarnwick::Game& game = form.game();
    const Board& board = game.board;
    form.click(1);
    if (!driveTo(form, [&](int c) { return warnedGrass(board, c); })) return false;
    form.shoot("mission");

    form.tick(1, 1);  // a shell falls; let it burst two cells from the tank
    form.runtime().arrange([](tarnwick::Game& g) {
        const int beside = Board::inRightColumn(g.v.curpic + 1) ? -2 : 2;
        g.v.targ = static_cast<std::int16_t>(g.v.curpic + beside);
    });
    form.tick(3, 2);  // the second frame is the largest burst
    form.shoot("blast");
    form.tick(3, 4);

    form.key(Qt::Key_F7);
    if (!form.runtime().holding()) return false;
    form.shoot("f7-frames");
    form.endFlash();

    form.runtime().arrange([](tarnwick::Game& g) { g.v.comp = tarnwick::ControlSystemCount - 1; });
    if (!driveTo(form, [&](int c) { return board.kindOf(c) == CellKind::ControlSystem; }))
        return false;
    form.shoot("victory");
    form.click(5);
    return true;
}

bool failMission(Driver& form) {
    const Board& board = form.game().board;
    form.click(1);
    if (!driveTo(form, [&](int c) { return board.kindOf(c) == CellKind::Mine; })) return false;
    form.tick(3, 6);  // the mine's blast, to its end on the tank
    form.shoot("failure");
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory for the pictures>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));

    tarnwick::RecordingSound sound;
    tarnwick::StillClock clock;
    Driver form(sound, clock, out);
    form.show();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.activateWindow();
    QCoreApplication::processEvents();

    form.shoot("headquarters");
    form.click(2);
    form.shoot("briefing");
    form.click(4);
    if (!playMission(form) || !failMission(form)) {
        std::fputs("the fixed game did not go as planned\n", stderr);
        return 1;
    }
    return 0;
}
