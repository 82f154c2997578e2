// SPDX-License-Identifier: MIT
// The first moments of a mission in the real window with the real sound module, with whatever
// sound there is to be had: a spin in mud and the first two shells, then "Chicken Out (quit)".
//   missionplay DIRECTORY
// Prints "spun CUES" once the spin has lurched the tank, "bang" at each shell's bang, and ends
// with the window's own exit code.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <cstdio>

#include "doubles.h"
#include "form1.h"
#include "librarysettings.h"
#include "module1.h"

namespace {

// Hands every cue to the sound module and counts them by kind.
class CountingSound final : public tarnwick::Sound {
public:
    explicit CountingSound(Module1& module) : module_(module) {}
    void playCue(tarnwick::Cue cue) override {
        ++played[static_cast<int>(cue) - 1];
        if (cue == tarnwick::Cue::Bang) std::printf("bang\n"), std::fflush(stdout);
        module_.playCue(cue);
    }
    int played[3] = {};

private:
    Module1& module_;
};

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says it cannot raise a window: its own limit, not the game speaking.
void platformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message != QLatin1String("This plugin does not support raise()")) qtHandler(type, context, message);
}

void click(Form1& form, const char* command) {
    QTest::mouseClick(form.findChild<QAbstractButton*>(command), Qt::LeftButton);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    tarnwick::configureSoundLibraries();
    qtHandler = qInstallMessageHandler(platformNotes);
    QApplication app(argc, argv);
    Module1 module({std::filesystem::path(argv[1])});
    CountingSound sound(module);
    // A seed: every shell's cell comes from it alone, and none falls on the tank.
    tarnwick::StillClock clock;
    Form1 form(sound, clock, tarnwick::RandomStart::seed(11));
    QObject::connect(&form, &Form1::firstMissionStarted, &form, [&module] { module.start(); });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 3;

    click(form, "Command1");  // "Start Mission"
    const tarnwick::Game& game = form.game();
    // Mud straight ahead of the tank, grass everywhere else, so the lurch cannot land in mud.
    form.runtime().arrange([](tarnwick::Game& g) {
        using tarnwick::CellKind;
        for (int i = 0; i < tarnwick::Board::Size; ++i)
            if (i != g.v.curpic) g.board.place(i, tarnwick::Picture::Image1, CellKind::Grass);
        g.board.setKind(g.v.curpic - 20, CellKind::Mud);
    });
    QTest::keyClick(&form, Qt::Key_Up);
    if (!game.v.stuck || !QTest::qWaitFor([&] { return game.v.stuck == 0; }, 20000)) return 4;
    std::printf("spun %d\n", sound.played[2]);
    std::fflush(stdout);
    if (!QTest::qWaitFor([&] { return sound.played[1] >= 2; }, 30000)) return 5;

    // Off the board as a player leaves it: back to headquarters if a shell ended the mission.
    QTimer::singleShot(0, &form, [&] {
        if (game.controls.Frame1) click(form, "Command5");  // "OK"
        click(form, "Command3");  // "Chicken Out (quit)"
    });
    return QApplication::exec();
}
