// SPDX-License-Identifier: MIT
// A mud spin in the real window with the real sound module, heard on a private sound server:
// the tank drives into mud, asks for ten whirrs, and every one of them is heard.
#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#include <cstdlib>

#include "cuefile.h"
#include "doubles.h"
#include "form1.h"
#include "librarysettings.h"
#include "module1.h"
#include "soundrig.h"

using namespace std::chrono_literals;

// The game's cues with the moments it asked for them, passed on to the real sound module.
class Calls final : public tarnwick::Sound {
public:
    explicit Calls(tarnwick::Sound& sound) : sound_(sound) {}
    void playCue(tarnwick::Cue cue) override {
        at.push_back(rig::Clock::now());
        sound_.playCue(cue);
    }
    std::vector<rig::Clock::time_point> at;

private:
    tarnwick::Sound& sound_;
};

class TestSpin : public QObject {
    Q_OBJECT
public:
    explicit TestSpin(rig::PulseServer& server) : server_(server) {}

private slots:
    void everyTurnOfASpinIsHeard() {
        rig::Recorder recording(server_);
        Module1 sound({std::filesystem::path(TARNWICK_CUE_DIR)});
        Calls calls(sound);
        tarnwick::StillClock clock;
        Form1 form(calls, clock, tarnwick::RandomStart::seed(11));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        sound.start();
        QTRY_VERIFY_WITH_TIMEOUT(sound.ready(), 5000);

        QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        const tarnwick::Game& game = form.game();
        const int ahead = game.v.curpic - 20;
        // Plain grass all round but for one mud cell ahead, so the lurch cannot land in mud.
        form.runtime().arrange([ahead](tarnwick::Game& g) {
            using tarnwick::CellKind;
            for (int i = 0; i < tarnwick::Board::Size; ++i)
                if (i != g.v.curpic) g.board.place(i, tarnwick::Picture::Image1, CellKind::Grass);
            g.board.setKind(ahead, CellKind::Mud);
        });
        QTest::qWait(200);  // the stream settles, and no shell has fallen yet
        const auto pressed = rig::Clock::now();
        QTest::keyClick(&form, Qt::Key_Up);
        QCOMPARE(game.v.curpic, ahead);
        QTRY_COMPARE_WITH_TIMEOUT(game.v.stuck, 0, 5000);  // the lurch
        const auto lurched = rig::Clock::now();
        QVERIFY(recording.awaitTime(lurched + 1200ms));

        const auto cue = tarnwick::readCueFile(std::filesystem::path(TARNWICK_CUE_DIR) / "sound3.wav");
        QVERIFY(cue);
        QCOMPARE(int(calls.at.size()), 10);
        // Each whirr in the recording, but for one whose tick came so soon after a late one
        // before it (a busy machine) that the two sound as one: normally none.
        const auto expected = rig::apart(calls.at);
        const auto found = rig::onsets(recording, rig::head(cue->samples, cue->channels, cue->rate),
                                       pressed, lurched + 1000ms);
        if (found.size() != expected.size()) {
            for (const auto& call : calls.at)
                qInfo("whirr asked for at %.1f ms", rig::ms(call - calls.at.front()));
            for (const auto& onset : found)
                qInfo("whirr heard at %.1f ms", rig::ms(onset - calls.at.front()));
        }
        QCOMPARE(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            QVERIFY2(found[i] >= expected[i] - 5ms, qPrintable(QString::number(i)));
            if (i + 1 < expected.size()) QVERIFY2(found[i] < expected[i + 1], qPrintable(QString::number(i)));
        }
    }

private:
    rig::PulseServer& server_;
};

int main(int argc, char* argv[]) {
    rig::PulseServer server;
    for (const std::string& entry : server.clientEnv()) {
        const auto at = entry.find('=');
        ::setenv(entry.substr(0, at).c_str(), entry.substr(at + 1).c_str(), 1);
    }
    tarnwick::configureSoundLibraries();
    QApplication app(argc, argv);
    TestSpin test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_spin.moc"
