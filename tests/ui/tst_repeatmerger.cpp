// SPDX-License-Identifier: MIT
// Auto-repeats stamped before an F7 pause ended are merged away; everything else is handled.
#include <QtTest>

#include "repeatmerger.h"

class TestRepeatMerger : public QObject {
    Q_OBJECT

private slots:
    // Our clock runs 1000 ms ahead of the window system's unless a row says otherwise; the
    // window first hears a key-down at once, then pauses from 2000 to 2500 on our clock.
    void mergesOnlyRepeatsStampedBeforeThePauseEnded_data() {
        QTest::addColumn<qint64>("firstNow");  // when the first key-down, stamped 0, arrived
        QTest::addColumn<bool>("paused");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("handled");
        QTest::newRow("repeat stamped in the pause") << 1000LL << true << 1200LL << 2501LL
                                                     << true << false;
        QTest::newRow("repeat stamped at the pause's end") << 1000LL << true << 1500LL << 2501LL
                                                           << true << false;
        QTest::newRow("fresh press in the pause") << 1000LL << true << 1200LL << 2501LL << false
                                                  << true;
        QTest::newRow("repeat after the pause") << 1000LL << true << 1540LL << 2540LL << true
                                                << true;
        // Queued behind the key-down that paused, by a window too busy to read it sooner.
        QTest::newRow("repeat before the pause") << 1000LL << true << 990LL << 2501LL << true
                                                 << false;
        QTest::newRow("fresh press before the pause") << 1000LL << true << 990LL << 2501LL
                                                      << false << true;
        QTest::newRow("no pause yet") << 1000LL << false << 1200LL << 2501LL << true << true;
        // A first key-down that came late makes the pause look earlier than it was: a repeat
        // from its last moments is handled rather than a fresh one dropped.
        QTest::newRow("offset learnt late") << 1050LL << true << 1480LL << 2501LL << true << true;
        // The stamps started over (a wrapped count, a new server): the old pause means nothing.
        QTest::newRow("stamps started over") << 1000LL << true << 1200LL << 90000LL << true
                                             << true;
    }
    void mergesOnlyRepeatsStampedBeforeThePauseEnded() {
        QFETCH(qint64, firstNow);
        QFETCH(bool, paused);
        QFETCH(qint64, stamp);
        QFETCH(qint64, now);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, handled);
        RepeatMerger merger;
        QVERIFY(merger.admit(0, firstNow, false));
        if (paused) merger.pausedUntil(2500);
        QCOMPARE(merger.admit(stamp, now, autoRepeat), handled);
    }

    // A later key-down that reached the window sooner after its stamp shows the clocks' true
    // offset; the pause is placed by it, so a repeat from the pause's last moments is merged.
    void aSmallerLaterOffsetCorrectsTheClocks() {
        RepeatMerger merger;
        QVERIFY(merger.admit(0, 1050, false));    // 50 ms on its way
        QVERIFY(merger.admit(100, 1100, false));  // at once
        merger.pausedUntil(2500);
        QVERIFY(!merger.admit(1480, 2501, true));
    }

    // A held key: the repeats piled up in each pause go, the first one after it is handled.
    void aHeldKeyLeavesNoBacklog() {
        RepeatMerger merger;
        QVERIFY(merger.admit(0, 1000, false));
        merger.pausedUntil(1500);
        int handled = 0;
        for (qint64 stamp = 40; stamp <= 600; stamp += 40)
            handled += merger.admit(stamp, 1501 + stamp / 40, true) ? 1 : 0;
        QCOMPARE(handled, 3);  // stamped 520, 560 and 600: after the pause
    }

    // A starved window that comes back late from a pause finds a queue of repeats stamped after
    // it; the first is handled and pauses again, and the rest, stamped before that pause ended,
    // go with it: one flash, not one for every repeat in the queue.
    void aStarvedWindowCatchesUp() {
        RepeatMerger merger;
        QVERIFY(merger.admit(0, 1000, false));
        merger.pausedUntil(1500);
        int handled = 0;
        qint64 now = 1800;  // back 300 ms late: repeats stamped up to 800 wait in the queue
        for (qint64 stamp = 40; stamp <= 800; stamp += 40, ++now) {
            if (!merger.admit(stamp, now, true)) continue;
            ++handled;
            merger.pausedUntil(now + 500);
            now += 500;
        }
        QCOMPARE(handled, 1);
    }
};

QTEST_APPLESS_MAIN(TestRepeatMerger)
#include "tst_repeatmerger.moc"
