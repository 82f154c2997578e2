// SPDX-License-Identifier: MIT
// The sound starts once, after the window's first paint, and the watch for that paint does not
// stay on the application for the rest of the run.
#include <QWidget>
#include <QtTest>

#include "firstpaint.h"

namespace {

// Counts what reaches the watch.
class CountingWatch : public AfterFirstPaint {
public:
    using AfterFirstPaint::AfterFirstPaint;
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++seen;
        return AfterFirstPaint::eventFilter(watched, event);
    }
    int seen = 0;
};

}  // namespace

class TestFirstPaint : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaintThenWatchesNothing() {
        int runs = 0;
        CountingWatch watch([&runs] { ++runs; });
        QWidget window;
        window.resize(200, 100);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        const int seenByThen = watch.seen;

        // More paints, clicks and timers: none of them passes through the watch.
        window.repaint();
        window.resize(300, 150);
        QTest::mouseClick(&window, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(watch.seen, seenByThen);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestFirstPaint)
#include "tst_firstpaint.moc"
