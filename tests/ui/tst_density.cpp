// SPDX-License-Identifier: MIT
// The window on a screen of any density (run with QT_SCALE_FACTOR 1, 1.5 and 2): every cell
// covers whole device pixels, drawn from the art made at twice the size whenever the ratio is
// above 1, and the screens come from that art as well.
#include <QAbstractButton>
#include <QtTest>

#include "artloader.h"
#include "boardwidget.h"
#include "doubles.h"
#include "form1.h"

class TestDensity : public QObject {
    Q_OBJECT

private slots:
    void cellsAndScreensAreDrawnForTheRatio() {
        tarnwick::RecordingSound sound;
        tarnwick::StillClock clock;
        Form1 form(sound, clock, tarnwick::RandomStart::seed(7));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const qreal ratio = form.devicePixelRatioF();
        const auto shown = [&form] {
            QCoreApplication::processEvents();
            // Rendered by the window's own painting at its ratio, in device pixels.
            return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto expected = [ratio](const QString& name, const QRect& part) {
            return loadArt(name, ratio).toImage().convertToFormat(QImage::Format_RGB32).copy(
                part);
        };
        const auto device = [ratio](const QRect& r) {
            return QRect((QPointF(r.topLeft()) * ratio).toPoint(), r.size() * ratio);
        };

        // The headquarters, inside its one-pixel edge, beside the buttons.
        const QRect beside(400, 100, 100, 100);
        QCOMPARE(shown().copy(device(beside.translated(1, 1))),
                 expected(QStringLiteral("picture1-headquarters.jpg"), device(beside)));

        // A part repainted on its own, as under a pressed button, away from the picture's top
        // and left and across several bands of rows, shows the picture's pixels there too.
        auto* headquarters = form.findChild<QWidget*>(QStringLiteral("Picture1"));
        const QRect part(141, 37, 203, 91);
        QImage repainted(part.size() * ratio, QImage::Format_RGB32);
        repainted.setDevicePixelRatio(ratio);
        repainted.fill(Qt::magenta);
        headquarters->render(&repainted, QPoint(), QRegion(part), {});
        QCOMPARE(repainted, expected(QStringLiteral("picture1-headquarters.jpg"),
                                     device(part.translated(-1, -1))));

        form.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
        const QRect tank =
            BoardWidget::cellRect(tarnwick::StartCell).translated(BoardWidget::Origin);
        const QImage cell = shown().copy(device(tank));
        QCOMPARE(cell.size(), QSize(32, 32) * ratio);
        QCOMPARE(cell, expected(BoardWidget::artName(tarnwick::Picture::Image4),
                                QRect(QPoint(0, 0), QSize(32, 32) * ratio)));
        if (ratio > 1) {  // not the small art's pixels doubled
            const QImage small = loadArt(BoardWidget::artName(tarnwick::Picture::Image4), 1)
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32)
                                     .scaled(cell.size());
            QVERIFY(cell != small);
        }
    }
};

QTEST_MAIN(TestDensity)
#include "tst_density.moc"
