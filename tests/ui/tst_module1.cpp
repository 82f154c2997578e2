// SPDX-License-Identifier: MIT
// The sound cues: only complete wave files reach the sound device, and a cue that cannot sound
// returns at once and leaves the game going.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "module1.h"

namespace {

const QString RealCue = QStringLiteral(TARNWICK_REAL_CUE);

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray realCue() {
    QFile file(RealCue);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestModule1 : public QObject {
    Q_OBJECT

private slots:
    void playable_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<bool>("expected");
        const QByteArray cue = realCue();
        QVERIFY(cue.size() > 1000);
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray("", 0) << false;
        QTest::newRow("not a wave") << QByteArray(4000, 'x') << false;
        QTest::newRow("header only") << cue.left(44) << false;
        QTest::newRow("cut short") << cue.left(cue.size() - 1) << false;
        QTest::newRow("whole") << cue << true;
    }
    void playable() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sound1.wav"));
        if (!bytes.isNull()) write(path, bytes);
        QCOMPARE(Module1::playable(path), expected);
    }

    // Missing, empty and cut-short files, and cues out of range: every call returns, and the
    // cues are let go without a stall.
    void brokenCuesAreSilent() {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("sound2.wav")), QByteArray());
        write(dir.filePath(QStringLiteral("sound3.wav")), realCue().left(200));
        {
            Module1 sound(dir.path());
            for (int n : {1, 2, 3, 0, 4, 2, 3}) sound.playCue(n);
        }
        Module1 whole(QFileInfo(RealCue).path());
        for (int n = 1; n <= 3; ++n) whole.playCue(n);
    }

    void theDirectoryIsFixedAndAbsolute() {
        const QString dir = Module1::soundDirectory();
        QVERIFY(QDir::isAbsolutePath(dir));
        QVERIFY(dir.endsWith(QStringLiteral("tarnwick/")));
    }
};

QTEST_MAIN(TestModule1)
#include "tst_module1.moc"
