// SPDX-License-Identifier: MIT
// The window driven as a player drives it: clicks, keys and the real timers, checked on the
// pixels the window shows.
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "boardwidget.h"
#include "doubles.h"
#include "form1.h"

using tarnwick::CellKind;
using tarnwick::Picture;

namespace {

// Collects the regions the board is asked to paint.
class PaintRecorder final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage art(Picture picture) {
    return rgb(BoardWidget::art(picture).toImage());
}

QRect cellInWindow(int cell) {
    return BoardWidget::cellRect(cell).translated(BoardWidget::Origin);
}

constexpr int TankUpAhead = tarnwick::StartCell - 20;  // the cell above the start cell

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private:
    tarnwick::RecordingSound sound_;
    tarnwick::StillClock clock_;
    std::unique_ptr<Form1> form_;

    const tarnwick::Game& game() { return form_->game(); }
    // Change the game as one more handler would; the window shows what changed.
    template <typename Change>
    void arrange(Change change) {
        form_->runtime().arrange(change);
    }
    // A control system straight ahead of the tank, the last one left.
    void lastSystemAhead() {
        arrange([](tarnwick::Game& g) {
            g.board.place(TankUpAhead, Picture::Image10, CellKind::ControlSystem);
            g.v.comp = tarnwick::ControlSystemCount - 1;
        });
    }
    // A hidden mine on `cell`.
    void mineAt(int cell) {
        arrange([cell](tarnwick::Game& g) {
            g.board.place(cell, Picture::Image1, CellKind::Mine);
        });
    }
    template <typename T = QWidget>
    T* control(const char* name) {
        T* found = form_->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QImage shown() {
        QCoreApplication::processEvents();
        return rgb(form_->screen()->grabWindow(form_->winId()).toImage());
    }
    void click(const char* command) {
        QTest::mouseClick(control<QAbstractButton>(command), Qt::LeftButton);
    }
    // A key pressed as a player presses it: it goes to whatever holds the focus.
    void press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_.get(), key);
    }
    // The F7 flash's hold, stopped so that the test ends it.
    QTimer* stoppedHold() {
        auto* hold = control<QTimer>("FlashHold");
        if (!hold->isActive()) return nullptr;
        hold->stop();
        return hold;
    }
    static void endHold(QTimer* hold) { QMetaObject::invokeMethod(hold, "timeout"); }
    // Start a mission, then make the field plain grass around the tank so a test can lay out
    // the few cells it needs.
    void startOnGrass() {
        click("Command1");
        arrange([](tarnwick::Game& g) {
            for (int i = 0; i < tarnwick::Board::Size; ++i)
                if (i != g.v.curpic) g.board.place(i, Picture::Image1, CellKind::Grass);
            g.board.setKind(g.v.curpic, CellKind::Grass);
        });
    }

private slots:
    void init() {
        form_ = std::make_unique<Form1>(sound_, clock_, tarnwick::RandomStart::seed(7));
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    // A normal window, which takes the focus as it opens; it stays out of the taskbar by its
    // states (the tests on a real X server check them).
    void theWindowIsAFramelessWindowOf800x600() {
        QCOMPARE(form_->size(), QSize(800, 600));
        QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form_->windowType(), Qt::Window);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
        QVERIFY(!form_->windowIcon().isNull());
        QCOMPARE(form_->geometry().center(), form_->screen()->geometry().center());
    }

    void everyControlSitsAtItsPlace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // in the window, one pixel in on the screens
        QTest::addColumn<bool>("shownAtStart");
        const std::tuple<const char*, QRect, bool> rows[] = {
            {"Picture1", {0, 0, 801, 601}, true},     {"Picture2", {0, 0, 801, 601}, false},
            {"Command1", {97, 201, 193, 33}, true},   {"Command2", {97, 249, 193, 33}, true},
            {"Command3", {97, 297, 193, 73}, true},   {"Label3", {57, 561, 201, 17}, true},
            {"Command4", {273, 545, 249, 41}, false}, {"Frame1", {232, 24, 377, 489}, false},
            {"Label2", {240, 32, 361, 473}, false},   {"Image11", {280, 240, 278, 170}, false},
            {"Image12", {336, 192, 172, 255}, false}, {"Command5", {400, 472, 49, 25}, false},
            {"Label1", {208, 552, 385, 41}, false},   {"Image8", {80, 0, 640, 544}, true},
            {"Image1", {752, 96, 32, 32}, false},     {"Image7", {752, 368, 32, 32}, false},
            {"Image9_0", {96, 560, 32, 32}, false},   {"Image9_5", {296, 560, 32, 32}, false},
            {"Image10", {392, 560, 32, 32}, false},
        };
        for (const auto& [name, place, shown] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << place << shown;
    }
    void everyControlSitsAtItsPlace() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, shownAtStart);
        auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size()), place);
        QCOMPARE(widget->isVisible(), shownAtStart);
    }

    // The game's own words on its buttons and warning, and its timers' intervals.
    void everyCaptionAndIntervalIsTheGamesOwn() {
        const std::pair<const char*, const char*> captions[] = {
            {"Command1", "Start Mission"},        {"Command2", "Your Mission"},
            {"Command3", "Chicken Out (quit)"},   {"Command4", "Back To Headquarters"},
            {"Command5", "OK"}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(control<QAbstractButton>(name)->text(), QLatin1String(caption));
        QCOMPARE(control<QLabel>("Label1")->text(), QLatin1String("Warning:  Mine close by"));
        QCOMPARE(control<QTimer>("Timer1")->interval(), 4000);
        QCOMPARE(control<QTimer>("Timer2")->interval(), 30);
        QCOMPARE(control<QTimer>("Timer3")->interval(), 100);
    }

    // Headquarters, briefing, back, and "Start Mission" uncovers the board with the tank on it;
    // the keys reach the game only once the window itself holds the focus.
    void theScreensLeadToTheBoard() {
        QCOMPARE(QApplication::focusWidget(), control("Picture1"));
        press(Qt::Key_Up);
        QCOMPARE(game().v.direc, 0);

        click("Command2");
        QVERIFY(control("Picture2")->isVisible());
        QVERIFY(!control("Picture1")->isVisible());
        click("Command4");
        QVERIFY(control("Picture1")->isVisible());
        QVERIFY(!control("Picture2")->isVisible());

        click("Command1");
        QVERIFY(!control("Picture1")->isVisible());
        const QRect tank = cellInWindow(tarnwick::StartCell);
        QCOMPARE(shown().copy(tank), art(Picture::Image4));
        QCOMPARE(QApplication::focusWidget(), form_.get());
    }

    // One arrow key repaints the two cells it changed and nothing else.
    void anArrowKeyMovesTheTankOnScreen() {
        startOnGrass();
        QCoreApplication::processEvents();
        PaintRecorder recorder;
        control("Image8")->installEventFilter(&recorder);

        press(Qt::Key_Up);
        const QImage after = shown();
        QCOMPARE(after.copy(cellInWindow(TankUpAhead)), art(Picture::Image4));
        QCOMPARE(after.copy(cellInWindow(tarnwick::StartCell)), art(Picture::Image1));
        QCOMPARE(recorder.painted, QRegion(BoardWidget::cellRect(tarnwick::StartCell)) +
                                       BoardWidget::cellRect(TankUpAhead));

        press(Qt::Key_Space);  // any other key steps on in the last heading
        QCOMPARE(shown().copy(cellInWindow(TankUpAhead - 20)), art(Picture::Image4));
    }

    // Nothing hidden under the headquarters screen is painted; "Start Mission" paints the
    // whole board once.
    void theCoveredBoardIsNotPainted() {
        form_ = std::make_unique<Form1>(sound_, clock_, tarnwick::RandomStart::seed(7));
        PaintRecorder recorder;
        control("Image8")->installEventFilter(&recorder);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCoreApplication::processEvents();
        QVERIFY(recorder.painted.isEmpty());

        click("Command1");
        QCoreApplication::processEvents();
        QCOMPARE(recorder.painted, QRegion(control("Image8")->rect()));
    }

    // The sound waits for the board: only the first "Start Mission" of the run asks for it;
    // showing the window, the briefing and the way back do not, nor does a second mission.
    void onlyTheFirstMissionStartsTheSound() {
        QSignalSpy started(form_.get(), &Form1::firstMissionStarted);
        QCoreApplication::processEvents();
        click("Command2");
        click("Command4");
        QCOMPARE(started.count(), 0);

        startOnGrass();
        QCOMPARE(started.count(), 1);
        lastSystemAhead();
        press(Qt::Key_Up);  // victory
        QVERIFY(control("Frame1")->isVisible());
        click("Command5");
        QVERIFY(control("Picture1")->isVisible());
        click("Command2");
        click("Command4");
        click("Command1");
        QVERIFY(!control("Picture1")->isVisible());
        QCOMPARE(started.count(), 1);
    }

    // A button that holds the focus keeps its keys: Space chooses it and the tank stays put.
    void aFocusedButtonKeepsItsKeys() {
        control("Command2")->setFocus();
        press(Qt::Key_Space);
        QVERIFY(control("Picture2")->isVisible());
        QCOMPARE(game().v.checkpic, 0);  // no step was tried
    }

    // The headquarters' buttons show their red faces where they are laid out, the board's first
    // cell is at (80, 0), and the warning shows red text, centred, at its place under the board.
    void theWindowShowsItsLayout() {
        const QImage hq = shown();
        for (const char* name : {"Command1", "Command2", "Command3"}) {
            const QWidget* button = control(name);
            const QRect face = QRect(button->mapTo(form_.get(), QPoint(0, 0)), button->size());
            const QRect inside = face.adjusted(3, 3, -3, -3);  // within the raised edge
            for (const QPoint& corner : {inside.topLeft(), inside.topRight(),
                                         inside.bottomLeft(), inside.bottomRight()})
                QCOMPARE(QColor(hq.pixel(corner)), QColor(Qt::red));
        }

        startOnGrass();
        mineAt(TankUpAhead + 1);
        press(Qt::Key_Up);  // now beside the mine
        const QImage field = shown();
        QCOMPARE(field.copy(80, 0, 32, 32), art(Picture::Image1));
        QCOMPARE(QColor(field.pixel(79, 0)), QColor(Qt::black));

        const QRect warning(208, 552, 385, 41);
        QRect text;
        for (int y = warning.top(); y <= warning.bottom(); ++y)
            for (int x = warning.left(); x <= warning.right(); ++x)
                if (QColor(field.pixel(x, y)).red() > 128) text |= QRect(x, y, 1, 1);
        QVERIFY(warning.contains(text));
        QVERIFY(text.width() > 150);
        QVERIFY(qAbs(text.center().x() - warning.center().x()) <= 2);
        QVERIFY(text.top() - warning.top() < 8);  // the text starts at the label's top
    }

    // The tenth control system: the panel with the victory message and picture; "OK" goes back
    // to headquarters.
    void victoryShowsItsPanel() {
        startOnGrass();
        lastSystemAhead();
        press(Qt::Key_Up);

        QVERIFY(control("Frame1")->isVisible());
        QCOMPARE(control<QLabel>("Label2")->text(),
                 QStringLiteral("Well done, You have disabled the mine field and made the world a "
                                "safe place again !!!"));
        QVERIFY(control("Image11")->isVisible());
        QVERIFY(!control("Image12")->isVisible());
        const QImage panel = shown();
        QCOMPARE(panel.copy(280, 240, 278, 170),
                 rgb(QImage(QStringLiteral(":/art/image11-victory.bmp"))));
        QCOMPARE(QColor(panel.pixel(244, 500)), QColor(Qt::red));    // the message's ground
        QCOMPARE(QColor(panel.pixel(235, 500)), QColor(Qt::black));  // the frame's margin
        QCOMPARE(sound_.cues.back(), tarnwick::Cue::SystemSmashed);

        click("Command5");
        QVERIFY(!control("Frame1")->isVisible());
        QVERIFY(control("Picture1")->isVisible());
        QVERIFY(control<QLabel>("Label2")->text().isEmpty());
    }

    // A mine: the blast runs on the real timers to the failure panel. The artillery keeps its
    // rhythm through a step and stops when the tank enters the mine.
    void failureShowsItsPanel() {
        startOnGrass();
        auto* artillery = control<QTimer>("Timer1");
        QVERIFY(artillery->isActive());
        QCOMPARE(artillery->interval(), 4000);
        const int rhythm = artillery->timerId();
        mineAt(TankUpAhead - 20);
        press(Qt::Key_Up);
        QCOMPARE(artillery->timerId(), rhythm);

        press(Qt::Key_Up);
        QVERIFY(!artillery->isActive());
        QVERIFY(control<QTimer>("Timer3")->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(control("Frame1")->isVisible(), 10000);
        QCOMPARE(control<QLabel>("Label2")->text(),
                 QStringLiteral("You have failed in your mission !!!"));
        QVERIFY(control("Image12")->isVisible());
        QVERIFY(!control("Image11")->isVisible());
        QVERIFY(!control<QTimer>("Timer3")->isActive());
        QCOMPARE(shown().copy(336, 192, 172, 255),
                 rgb(QImage(QStringLiteral(":/art/image12-failure.bmp"))));

        click("Command5");
        QVERIFY(control("Picture1")->isVisible());
    }

    // F7 frames every hidden mine on screen while it holds, drawn as the event loop runs on,
    // and the frames go when the hold runs out.
    void f7FramesTheHiddenMines() {
        startOnGrass();
        const int mine = 100;
        mineAt(mine);
        press(Qt::Key_F7);
        QTimer* hold = stoppedHold();
        QVERIFY(hold);
        QCOMPARE(hold->interval(), tarnwick::FlashHoldMs);

        const QRect framed = cellInWindow(mine);
        const QRect plain = cellInWindow(mine + 1);
        const QImage held = shown();
        QCOMPARE(QColor(held.pixel(framed.topLeft())), QColor(Qt::black));
        QCOMPARE(QColor(held.pixel(framed.bottomRight())), QColor(Qt::black));
        QCOMPARE(held.copy(plain), art(Picture::Image1));
        endHold(hold);
        QCOMPARE(shown().copy(framed), art(Picture::Image1));
    }

    // A key held through the F7 hold goes on repeating meanwhile; those repeats are the press
    // that flashed, not new ones, so the release brings no second flash. A fresh press made
    // during the hold is a press all the same, and flashes once the hold is over.
    void f7RepeatsDuringTheHoldBringNoSecondFlash() {
        startOnGrass();
        QWidget* focus = QApplication::focusWidget();
        const auto send = [&](bool autoRepeat) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier, {}, autoRepeat);
            QApplication::sendEvent(focus ? focus : form_.get(), &key);
        };
        for (const bool fresh : {false, true}) {
            send(false);
            QTimer* hold = stoppedHold();
            QVERIFY(hold);
            send(true);  // the key held
            if (fresh) send(false);
            send(true);
            endHold(hold);
            if (fresh) {
                hold = stoppedHold();
                QVERIFY2(hold, "the fresh press flashes");
                endHold(hold);
            }
            QVERIFY2(!stoppedHold(), "nothing more waits");
        }
    }

    // X repeats a held key as a release and a press with one time stamp, which Qt may take for a
    // real release and a fresh press when the press has not come yet: still a repeat, no second
    // flash. Pressed again a millisecond later, the key is pressed anew and flashes again.
    void f7RepeatTakenForAFreshPress_data() {
        QTest::addColumn<quint64>("pressedAgainAt");
        QTest::addColumn<bool>("flashesAgain");
        QTest::newRow("same stamp: a repeat") << quint64(2000) << false;
        QTest::newRow("a later stamp: a press") << quint64(2001) << true;
    }
    void f7RepeatTakenForAFreshPress() {
        QFETCH(quint64, pressedAgainAt);
        QFETCH(bool, flashesAgain);
        startOnGrass();
        QWidget* focus = QApplication::focusWidget();
        const auto send = [&](QEvent::Type type, quint64 stamp) {
            QKeyEvent key(type, Qt::Key_F7, Qt::NoModifier);
            key.setTimestamp(stamp);
            QApplication::sendEvent(focus ? focus : form_.get(), &key);
        };
        send(QEvent::KeyPress, 1000);
        QTimer* hold = stoppedHold();
        QVERIFY(hold);
        send(QEvent::KeyRelease, 2000);
        send(QEvent::KeyPress, pressedAgainAt);
        endHold(hold);
        hold = stoppedHold();
        QCOMPARE(hold != nullptr, flashesAgain);
        if (hold) endHold(hold);
    }

    // "Chicken Out (quit)" ends the program at once with code 0, whatever timers run.
    void quitEndsTheProgram() {
        arrange([](tarnwick::Game& g) { g.controls.Timer2 = true; });
        QTimer::singleShot(0, this, [this] { click("Command3"); });
        const QObject guard;  // ends the loop if the program hangs on
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
        for (const char* timer : {"Timer1", "Timer2", "Timer3"})
            QVERIFY(!control<QTimer>(timer)->isActive());
    }

    // However the window is closed, the program ends with it.
    void closingTheWindowEndsTheProgram() {
        QTimer::singleShot(0, form_.get(), &QWidget::close);
        const QObject guard;
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Focus moves Picture1, Command3, Command2, Command1, Picture2, Command4, Command5, and
    // the window itself takes it when none of them can.
    void tabOrder() {
        QStringList order;
        for (QWidget* w = form_->nextInFocusChain(); w != form_.get(); w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
        QCOMPARE(order, QStringList({"Picture1", "Command3", "Command2", "Command1", "Picture2",
                                     "Command4", "Command5"}));
    }

    // Later children lie over earlier ones.
    void drawingOrder_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("bottomToTop");
        QTest::newRow("Form1") << "Form1"
                               << QStringList{"Image1",   "Image7",   "Image8", "Image9_0",
                                              "Image9_5", "Image10",  "Label1", "Picture1",
                                              "Picture2", "Frame1"};
        QTest::newRow("Frame1") << "Frame1"
                                << QStringList{"Label2", "Image11", "Image12", "Command5"};
        QTest::newRow("Picture1") << "Picture1"
                                  << QStringList{"Label3", "Command3", "Command2", "Command1"};
    }
    void drawingOrder() {
        QFETCH(QString, container);
        QFETCH(QStringList, bottomToTop);
        QWidget* parent =
            container == "Form1" ? form_.get() : form_->findChild<QWidget*>(container);
        QStringList stacked;
        for (QObject* child : parent->children())
            if (bottomToTop.contains(child->objectName())) stacked << child->objectName();
        QCOMPARE(stacked, bottomToTop);
    }

    void theCreditsFitTheirLine() {
        auto* credits = control<QLabel>("Label3");
        QVERIFY(!credits->text().isEmpty());
        QVERIFY(credits->fontMetrics().horizontalAdvance(credits->text()) <= credits->width());
    }

    // Every caption is set in the layout's font, or where the system lacks it in the Liberation
    // font cut to its measures; never in whatever font the system offers instead.
    void captionsAreInTheirFontsOrTheirStandIns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("standIn");
        const QString sans = "MS Sans Serif", serif = "Times New Roman";
        for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
            QTest::newRow(name) << name << serif << "Liberation Serif";
        for (const char* name : {"Command5", "Label1", "Label2", "Label3"})
            QTest::newRow(name) << name << sans << "Liberation Sans";
    }
    void captionsAreInTheirFontsOrTheirStandIns() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(QString, standIn);
        const QString used = QFontInfo(control<QWidget>(qPrintable(name))->font()).family();
        QVERIFY2(used == family || used == standIn, qPrintable(name + " is set in " + used));
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
