// SPDX-License-Identifier: MIT
// What the window gives a screen reader, on Qt's offscreen platform: the board's table, the
// tank's cell focused after a step, each handler's words in a shown message, F7's while its
// frames hold, and buttons in panels of the one window.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include <memory>

#include "boardwidget.h"
#include "speech.h"
#include "form1.h"
#include "doubles.h"
#include "spokenmessage.h"

using tarnwick::CellKind;
using tarnwick::Picture;

namespace {

// Hears each message as it is shown.
class FlashWatch final : public Form1 {
public:
    FlashWatch(tarnwick::Sound& sound, tarnwick::Clock& clock, tarnwick::RandomStart start)
        : Form1(sound, clock, start) {
        for (SpokenMessage* message : findChildren<SpokenMessage*>())
            message->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            heard << static_cast<QWidget*>(watched)->accessibleName();
        return Form1::eventFilter(watched, event);
    }
    QStringList heard;
};

}  // namespace

class TestAccessible : public QObject {
    Q_OBJECT
private:
    tarnwick::RecordingSound sound_;
    tarnwick::StillClock clock_;
    std::unique_ptr<FlashWatch> form_;

    BoardWidget* board() { return form_->findChild<BoardWidget*>(); }
    // A key pressed as a player presses it: it goes to whatever holds the focus.
    void press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_.get(), key);
    }
    // A mission on grass with the tank at `tank` facing up and a hidden mine at `mine`.
    void startMission(int tank, int mine) {
        QTest::mouseClick(form_->findChild<QAbstractButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        form_->runtime().arrange([&](tarnwick::Game& g) {
            g.board.resetAll();
            g.board.place(mine, Picture::Image1, CellKind::Mine);
            g.v.curpic = tank;
            g.board.paint(tank, Picture::Image4);
            g.controls.Timer1 = false;
        });
        QCoreApplication::processEvents();
        form_->heard.clear();
    }

private slots:
    void init() {
        form_ = std::make_unique<FlashWatch>(sound_, clock_, tarnwick::RandomStart::seed(7));
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    void theBoardIsATableOfNamedCellsWithTheirRealSquares() {
        startMission(150, 300);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board());
        QCOMPARE(table->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->rowCount(), 17);
        QCOMPARE(cells->columnCount(), 20);
        QAccessibleInterface* tank = cells->cellAt(7, 10);
        QCOMPARE(tank->text(QAccessible::Name), QStringLiteral("tank"));
        QCOMPARE(cells->cellAt(15, 0)->text(QAccessible::Name), QStringLiteral("grass"));
        QCOMPARE(tank->tableCellInterface()->rowIndex(), 7);
        QCOMPARE(tank->tableCellInterface()->columnIndex(), 10);
        const QRect square = BoardWidget::cellRect(150).translated(BoardWidget::Origin);
        QCOMPARE(tank->rect(), QRect(form_->mapToGlobal(square.topLeft()), square.size()));
        QCOMPARE(table->childAt(tank->rect().center().x(), tank->rect().center().y()), tank);
        QCOMPARE(table->indexOfChild(tank), 150);
    }

    // Under the headquarters and the briefing the board is out of sight, and takes no room on
    // the screen for a screen reader's review of it.
    void theBoardIsOutOfSightUnderAFullWindowScreen() {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board());
        const auto hidden = [table] {
            return table->rect().isEmpty() &&
                   table->tableInterface()->cellAt(16, 8)->rect().isEmpty();
        };
        QVERIFY(hidden());
        QTest::mouseClick(form_->findChild<QAbstractButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
        QVERIFY(hidden());
        QTest::mouseClick(form_->findChild<QAbstractButton*>(QStringLiteral("Command4")),
                          Qt::LeftButton);
        startMission(150, 300);
        QCOMPARE(table->rect(), QRect(form_->mapToGlobal(BoardWidget::Origin), board()->size()));
        QVERIFY(!table->tableInterface()->cellAt(16, 8)->rect().isEmpty());
    }

    void aStepFocusesTheTanksCellAndSaysItsWordsOnceTheHandlerIsDone() {
        startMission(150, 110);
        press(Qt::Key_Up);
        QCOMPARE(board()->focusedCell(), 130);
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(board())->focusChild();
        QVERIFY(focused && focused->state().focused);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("tank"));
        QVERIFY(form_->heard.isEmpty());
        QTRY_COMPARE(form_->heard, QStringList{QStringLiteral("North grass, east grass, south "
                                                              "grass, west grass. Warning: mine "
                                                              "close by.")});
    }

    // A screen reader takes a frame for a window of its own, never active, and keeps quiet as
    // Tab reaches a button inside one: everything between a button and the window is a panel.
    void eachButtonLiesInPanelsOfTheOneWindow() {
        const QList<QAbstractButton*> buttons = form_->findChildren<QAbstractButton*>();
        QCOMPARE(buttons.size(), 5);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
        for (QAbstractButton* button : buttons) {
            QAccessibleInterface* above = QAccessible::queryAccessibleInterface(button)->parent();
            for (; above != window; above = above->parent()) {
                QVERIFY2(above, qPrintable(button->objectName()));
                QVERIFY2(above->role() == QAccessible::Pane,
                         qPrintable(button->objectName() + QStringLiteral(" lies in ") +
                                    above->text(QAccessible::Name)));
            }
        }
        auto* victory = form_->findChild<QWidget*>(QStringLiteral("Image11"));
        QCOMPARE(QAccessible::queryAccessibleInterface(victory)->role(), QAccessible::Graphic);
    }

    // What a screen reader meets on each screen beside the board: the briefing offers its whole
    // text, and the panel Tab enters on the way to OK is named by the outcome.
    void eachScreenIsNamedForAScreenReader_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("focusable");  // a control on that screen
        QTest::addColumn<QString>("name");       // of the screen holding it
        QTest::addColumn<QString>("description");
        QTest::newRow("briefing") << "briefing" << "Command4" << "Mission briefing"
                                  << QString::fromUtf8(tarnwick::BriefingText);
        QTest::newRow("victory") << "victory" << "Command5" << "Mission accomplished" << "";
        QTest::newRow("failure") << "failure" << "Command5" << "Mission failed" << "";
    }
    void eachScreenIsNamedForAScreenReader() {
        QFETCH(QString, screen);
        QFETCH(QString, focusable);
        QFETCH(QString, name);
        QFETCH(QString, description);
        if (screen == QLatin1String("briefing")) {
            QTest::mouseClick(form_->findChild<QAbstractButton*>(QStringLiteral("Command2")),
                              Qt::LeftButton);
        } else {
            startMission(150, 300);
            const bool won = screen == QLatin1String("victory");
            form_->runtime().arrange([&](tarnwick::Game& g) {
                if (won) g.Victory();
                else g.MissionFailed();
            });
        }
        auto* control = form_->findChild<QWidget*>(focusable);
        QVERIFY(control && control->isVisible());
        QAccessibleInterface* holder = QAccessible::queryAccessibleInterface(control)->parent();
        QVERIFY(holder);
        QCOMPARE(holder->text(QAccessible::Name), name);
        QCOMPARE(holder->text(QAccessible::Description), description);
    }

    void f7sMinesAreSaidWhileTheFlashHolds() {
        startMission(150, 110);
        press(Qt::Key_F7);
        auto* hold = form_->findChild<QTimer*>(QStringLiteral("FlashHold"));
        QVERIFY(hold->isActive());
        hold->stop();  // the hold lasts until the words are heard
        QTRY_COMPARE(form_->heard, QStringList{QStringLiteral("1 mine: row 6, column 11.")});
        QVERIFY(form_->runtime().holding());
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
