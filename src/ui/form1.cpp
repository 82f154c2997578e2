// SPDX-License-Identifier: MIT
#include "form1.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "artloader.h"
#include "artview.h"
#include "boardaccessible.h"
#include "boardwidget.h"
#include "commandbutton.h"
#include "speech.h"
#include "taskbarhint.h"
#include "windowskeycode.h"

using tarnwick::Control;
using tarnwick::Picture;

namespace {

const QColor Red(0xFF, 0x00, 0x00);
const QColor LightGrey(0xC0, 0xC0, 0xC0);

// The layout's fonts where the system has them, else the Liberation fonts cut to their measures.
// The stand-in is asked for by its own name: a missing family would send Qt through every font
// on the system for the nearest one before it tried a substitute. The font database is asked
// once for each, since a missing family is looked for among the aliases too.
QString standIn(const char* family) {
    const auto choose = [](const QString& wanted, const QString& standIn) {
        return QFontDatabase::hasFamily(wanted) ? wanted : standIn;
    };
    static const QString sans =
        choose(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    static const QString serif =
        choose(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    return QLatin1String(family) == QLatin1String("Times New Roman") ? serif : sans;
}

// The layout is in pixels of 15 twips, 96 to the inch, so point sizes are taken at 96 dpi
// whatever the screen says: the captions then fit their controls as they were laid out.
QFont layoutFont(const char* family, double points, bool bold = false) {
    QFont font{standIn(family)};
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

QLabel* createLabel(const char* name, QWidget* parent, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// An opaque label in its colours; its text starts at its top edge.
QLabel* createCaption(const char* name, QWidget* parent, const QRect& place, const QColor& text,
                      const QColor& ground, const QFont& font, Qt::Alignment across) {
    QLabel* label = createLabel(name, parent, place);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, ground);
    colours.setColor(QPalette::WindowText, text);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->setFont(font);
    label->setAlignment(across | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// A picture in its place, exactly the size of its art.
ArtView* createImage(const char* name, QWidget* parent, const QRect& place,
                     const QString& picture) {
    auto* image = new ArtView(picture, place.size(), parent);
    image->setObjectName(QLatin1String(name));
    image->move(place.topLeft());
    return image;
}

// A template: one board cell's picture, kept hidden.
void createTemplate(const char* name, QWidget* parent, QPoint place, Picture picture) {
    constexpr QSize cell(BoardWidget::CellSize, BoardWidget::CellSize);
    createImage(name, parent, {place, cell}, BoardWidget::artName(picture))->hide();
}

}  // namespace

Form1::Form1(tarnwick::Sound& sound, tarnwick::Clock& clock, tarnwick::RandomStart start)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), runtime_(*this, sound, clock, start) {
    static const bool accessibles = (QAccessible::installFactory(gameAccessible), true);
    Q_UNUSED(accessibles);
    uptime_.start();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(loadArt(QStringLiteral("icon-32.png"), 1.0)));
    setFixedSize(Size);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // When "Start Mission" hides the headquarters with the focused button, no control is left
    // that can take the focus, and Qt hands it to the window: so the keys reach the game.
    setFocusPolicy(Qt::StrongFocus);

    // Created from the bottom of the drawing order up, so that later controls lie over earlier.
    createTemplates();
    createWarning();
    createHeadquarters();
    createBriefing();
    createOutcomePanel();
    createTimers();
    setTabOrder();
    nameForScreenReaders();
    spoken_ = std::make_unique<SpokenMessages>(this);

    move(screen()->geometry().center() - rect().center());
    keepOutOfTaskbar(*this);
    runtime_.load();
}

// The board between the hidden templates: Image1 .. Image7 under it, Image9 and Image10 over it.
void Form1::createTemplates() {
    static constexpr int tileTops[] = {96, 136, 176, 224, 272, 320, 368};  // Image1 .. Image7
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "Image" + QByteArray::number(i + 1);
        createTemplate(name.constData(), this, {752, tileTops[i]}, Picture(i));
    }
    board_ = new BoardWidget(this);
    for (int k = 0; k < 6; ++k) {
        const QByteArray name = "Image9_" + QByteArray::number(k);
        createTemplate(name.constData(), this, {96 + 40 * k, 560}, tarnwick::blastFrame(k));
    }
    createTemplate("Image10", this, {392, 560}, Picture::Image10);
}

void Form1::createWarning() {
    control(Control::Label1) = createCaption("Label1", this, {208, 552, 385, 41}, Red, Qt::black,
                                             layoutFont("MS Sans Serif", 13.5), Qt::AlignHCenter);
}

// A full-window screen, one pixel larger than the window, with a thin sunken edge and its
// picture at the top-left inside the edge.
ArtView* Form1::createScreen(const char* name, const char* picture) {
    auto* screen = new ArtView(QLatin1String(picture), Size + QSize(1, 1), this);
    screen->setObjectName(QLatin1String(name));
    screen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    screen->setLineWidth(1);
    screen->setFocusPolicy(Qt::StrongFocus);
    return screen;
}

// Command n, placed in its container's inner area (inside a screen's edge).
void Form1::createCommand(int n, const QColor& face, const QFont& font, QWidget* parent,
                          const QRect& place) {
    auto* button = new CommandButton(face, font, parent);
    button->setObjectName(QStringLiteral("Command%1").arg(n));
    button->setGeometry(place.translated(parent->contentsRect().topLeft()));
    control(Control(static_cast<int>(Control::Command1) + n - 1)) = button;
    connect(button, &QAbstractButton::clicked, this, [this, n] { runtime_.click(n); });
}

void Form1::createHeadquarters() {
    ArtView* screen = createScreen("Picture1", "picture1-headquarters.jpg");
    control(Control::Picture1) = screen;
    QLabel* credits = createCaption("Label3", screen, {56, 560, 201, 17}, Red, Qt::black,
                                    layoutFont("MS Sans Serif", 8.25), Qt::AlignLeft);
    credits->move(credits->pos() + screen->contentsRect().topLeft());
    control(Control::Label3) = credits;
    const QFont font = layoutFont("Times New Roman", 20.25, true);
    createCommand(3, Red, font, screen, {96, 296, 193, 73});
    createCommand(2, Red, font, screen, {96, 248, 193, 33});
    createCommand(1, Red, font, screen, {96, 200, 193, 33});
}

void Form1::createBriefing() {
    ArtView* screen = createScreen("Picture2", "picture2-briefing.jpg");
    control(Control::Picture2) = screen;
    createCommand(4, Red, layoutFont("Times New Roman", 18, true), screen, {272, 544, 249, 41});
}

// The outcome panel: the red message, the two pictures over it and "OK" over them.
void Form1::createOutcomePanel() {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(232, 24, 377, 489);
    frame->setAutoFillBackground(true);  // black, like the window
    control(Control::Frame1) = frame;
    control(Control::Label2) = createCaption("Label2", frame, {8, 8, 361, 473}, Qt::black, Red,
                                             layoutFont("MS Sans Serif", 24), Qt::AlignHCenter);
    control(Control::Image11) = createImage("Image11", frame, {48, 216, 278, 170},
                                            QStringLiteral("image11-victory.bmp"));
    control(Control::Image12) = createImage("Image12", frame, {104, 168, 172, 255},
                                            QStringLiteral("image12-failure.bmp"));
    createCommand(5, LightGrey, layoutFont("MS Sans Serif", 8.25), frame, {168, 448, 49, 25});
}

void Form1::createTimers() {
    for (int i = 0; i < 3; ++i) {
        timers_[i] = new QTimer(this);
        timers_[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        timers_[i]->setTimerType(Qt::PreciseTimer);
        connect(timers_[i], &QTimer::timeout, this, [this, i] { runtime_.tick(i + 1); });
    }
}

// Picture1, Command3, Command2, Command1, Picture2, Command4, Command5: labels and the frame
// never take the focus.
void Form1::setTabOrder() {
    QWidget* const order[] = {control(Control::Picture1), control(Control::Command3),
                              control(Control::Command2), control(Control::Command1),
                              control(Control::Picture2), control(Control::Command4),
                              control(Control::Command5)};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Names a screen reader gives the screens and pictures; nobody sees them.
void Form1::nameForScreenReaders() {
    using tarnwick::Screen;
    setAccessibleName(QStringLiteral("Tarnwick"));
    control(Control::Picture1)->setAccessibleName(QLatin1String(screenName(Screen::Headquarters)));
    control(Control::Picture2)->setAccessibleName(QLatin1String(screenName(Screen::Briefing)));
    control(Control::Picture2)->setAccessibleDescription(QString::fromUtf8(tarnwick::BriefingText));
    control(Control::Image11)->setAccessibleName(QLatin1String(screenName(Screen::Victory)));
    control(Control::Image12)->setAccessibleName(QLatin1String(screenName(Screen::Failure)));
}

// The words are said once the handler has run: one message for everything it told, the focus
// on the tank's cell read before it. F7's are said before the flash holds the event loop.
void Form1::tellScreenReader(const tarnwick::Notice& notice) {
    using tarnwick::NoticeKind, tarnwick::Screen;
    if (notice.kind == NoticeKind::TankMoved) board_->focusCell(notice.cell);
    if (notice.kind == NoticeKind::ScreenShown && notice.screen != Screen::Mission)
        board_->focusCell(-1);
    if (notice.kind == NoticeKind::ScreenShown)
        control(Control::Frame1)->setAccessibleName(QLatin1String(screenName(notice.screen)));
    const bool idle = !spoken_->pending();
    spoken_->queue(QString::fromStdString(tarnwick::speech(notice, board_->look())));
    if (idle && spoken_->pending())
        QMetaObject::invokeMethod(this, [this] { spoken_->say(); }, Qt::QueuedConnection);
}

// No cue can sound before the tank is on the board, so the sound waits for the first mission.
void Form1::notice(const tarnwick::Notice& notice) {
    using tarnwick::NoticeKind, tarnwick::Screen;
    tellScreenReader(notice);
    if (notice.kind != NoticeKind::ScreenShown || notice.screen != Screen::Mission) return;
    if (!missionStarted_) {
        missionStarted_ = true;
        emit firstMissionStarted();
    }
}

void Form1::showControl(Control c, bool shown) {
    control(c)->setVisible(shown);
}

void Form1::setCaption(Control c, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(control(c))) label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control(c))) button->setText(caption);
}

void Form1::switchTimer(int timer, bool enabled, int intervalMs) {
    QTimer* t = timers_[timer - 1];
    t->setInterval(intervalMs);
    if (enabled) t->start();
    else t->stop();
}

void Form1::paintCell(int cell, const tarnwick::Cell& look) {
    board_->paintCell(cell, look);
}

void Form1::holdFlash(int ms) {
    spoken_->say();
    repaint();
    pauseForFlash(ms);
}

// Nothing is handled meanwhile: no key, no click, no tick.
void Form1::pauseForFlash(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
    repeats_.pausedUntil(uptime_.elapsed());
}

void Form1::end() {
    close();
    QCoreApplication::exit(0);
}

// Closed by the desktop rather than by "Chicken Out (quit)": the program ends all the same.
void Form1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    runtime_.close();
}

// A key reaches the game only while the window itself holds the focus: a screen or a button
// that has the focus keeps its keys.
void Form1::keyPressEvent(QKeyEvent* event) {
    const auto stamp = static_cast<std::int64_t>(event->timestamp());
    if (!repeats_.admit(stamp, uptime_.elapsed(), event->isAutoRepeat())) return;
    if (focusWidget() && focusWidget() != this) return;
    runtime_.keyDown(windowsKeyCode(*event));
}
