// SPDX-License-Identifier: MIT
#include "form1.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <cstring>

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

namespace design = tarnwick::design;

namespace {

QColor colour(std::uint32_t rgb) {
    return QColor(QRgb(rgb));
}

// The layout's fonts where the system has them, else the Liberation fonts cut to their measures.
// The stand-in is asked for by its own name: a missing family would send Qt through every font
// on the system for the nearest one before it tried a substitute. The font database is asked
// once for each, since a missing family is looked for among the aliases too.
QString standIn(const char* family) {
    static const QHash<QString, QString> chosen = [] {
        QHash<QString, QString> families;
        for (const auto& [wanted, standIn] : design::StandIns) {
            const QString family = QLatin1String(wanted);
            families.insert(family, QFontDatabase::hasFamily(family) ? family
                                                                     : QLatin1String(standIn));
        }
        return families;
    }();
    return chosen.value(QLatin1String(family));
}

// The layout is in pixels of 15 twips, 96 to the inch, so point sizes are taken at 96 dpi
// whatever the screen says: the captions then fit their controls as they were laid out.
QFont layoutFont(const design::Font& font) {
    QFont chosen{standIn(font.family)};
    chosen.setPixelSize(qRound(font.points * 96.0 / 72.0));
    chosen.setBold(font.bold);
    return chosen;
}

// The control the game knows by this name; every control of the design is one.
Control controlNamed(const char* name) {
    for (int c = 0; c < tarnwick::ControlCount; ++c)
        if (std::strcmp(tarnwick::controlName(Control(c)), name) == 0) return Control(c);
    Q_UNREACHABLE();
}

QRect placeOf(const design::Place& place) {
    return {place.left, place.top, place.width, place.height};
}

// An opaque label in its colours; its text starts at its top edge.
QLabel* createCaption(const design::Control& c, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, colour(c.ground));
    colours.setColor(QPalette::WindowText, colour(c.colour));
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->setFont(layoutFont(c.font));
    label->setAlignment((c.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// A picture in its place, exactly the size of its art.
ArtView* createImage(QWidget* parent, const QRect& place, const QString& picture) {
    auto* image = new ArtView(picture, place.size(), parent);
    image->move(place.topLeft());
    return image;
}

// A frame filled with its ground.
QFrame* createFrame(const design::Control& c, QWidget* parent) {
    auto* frame = new QFrame(parent);
    QPalette ground = frame->palette();
    ground.setColor(QPalette::Window, colour(c.ground));
    frame->setPalette(ground);
    frame->setAutoFillBackground(true);
    return frame;
}

}  // namespace

Form1::Form1(tarnwick::Sound& sound, tarnwick::Clock& clock, tarnwick::RandomStart start)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), runtime_(*this, sound, clock, start) {
    static const bool accessibles = (QAccessible::installFactory(gameAccessible), true);
    Q_UNUSED(accessibles);
    setObjectName(QLatin1String(design::WindowName));
    setWindowTitle(objectName());
    setWindowIcon(QIcon(loadArt(QStringLiteral("icon-32.png"), 1.0)));
    setFixedSize(Size);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, colour(design::WindowBackground));
    setPalette(ground);
    setAutoFillBackground(true);
    // When Command1 (start a mission) hides the headquarters with the focused button, no control
    // is left that can take the focus, and Qt hands it to the window: so the keys reach the game.
    setFocusPolicy(Qt::StrongFocus);

    // Created from the bottom of the drawing order up, so that later controls lie over earlier.
    createTemplates();
    for (const design::Control& c : design::Controls) createControl(c);
    createTimers();
    setTabOrder();
    nameForScreenReaders();
    spoken_ = std::make_unique<SpokenMessages>(this);

    move(screen()->geometry().center() - rect().center());
    keepOutOfTaskbar(*this);
    runtime_.load();
}

// The hidden templates, one board cell's picture each, the board among them.
void Form1::createTemplates() {
    constexpr QSize cell(BoardWidget::CellSize, BoardWidget::CellSize);
    for (int p = 0; p < tarnwick::PictureCount; ++p) {
        if (p == design::PicturesUnderBoard) {
            board_ = new BoardWidget(this);
            board_->nameCellsBy([this](int cell) { return runtime_.cellName(cell); });
        }
        const design::Template& t = design::Pictures[p];
        ArtView* image =
            createImage(this, {{t.left, t.top}, cell}, BoardWidget::artName(Picture(p)));
        image->setObjectName(QLatin1String(t.name));
        image->hide();
    }
}

// A full-window screen, one pixel larger than the window, with a thin sunken edge and its
// picture at the top-left inside the edge.
ArtView* Form1::createScreen(const char* picture) {
    auto* screen = new ArtView(QLatin1String(picture), Size + QSize(1, 1), this);
    screen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    screen->setLineWidth(1);
    screen->setFocusPolicy(Qt::StrongFocus);
    return screen;
}

// Command n, its face in its ground colour; the design names its buttons Command1 .. Command5.
CommandButton* Form1::createCommand(const design::Control& c, QWidget* parent) {
    auto* button = new CommandButton(colour(c.ground), layoutFont(c.font), parent);
    const int n = std::atoi(c.name + std::strlen("Command"));
    connect(button, &QAbstractButton::clicked, this, [this, n] { runtime_.click(n); });
    return button;
}

// A control of the design in its place inside its parent (inside a screen's edge), known to
// the game by its name.
void Form1::createControl(const design::Control& c) {
    QWidget* parent = c.parent ? findChild<QWidget*>(QLatin1String(c.parent)) : this;
    const QRect place = placeOf(c.place).translated(parent->contentsRect().topLeft());
    QWidget* widget = nullptr;
    switch (c.kind) {
    case design::Kind::Label: widget = createCaption(c, parent); break;
    case design::Kind::Screen: widget = createScreen(c.picture); break;
    case design::Kind::Button: widget = createCommand(c, parent); break;
    case design::Kind::Frame: widget = createFrame(c, parent); break;
    case design::Kind::Image:
        widget = createImage(parent, place, QLatin1String(c.picture));
        break;
    }
    widget->setObjectName(QLatin1String(c.name));
    if (c.kind != design::Kind::Screen) widget->setGeometry(place);
    if (c.hidden) widget->hide();
    control(controlNamed(c.name)) = widget;
}

void Form1::createTimers() {
    for (int i = 0; i < 3; ++i) {
        timers_[i] = new QTimer(this);
        timers_[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        timers_[i]->setTimerType(Qt::PreciseTimer);
        connect(timers_[i], &QTimer::timeout, this, [this, i] { runtime_.tick(i + 1); });
    }
    flashHold_ = new QTimer(this);
    flashHold_->setObjectName(QStringLiteral("FlashHold"));
    flashHold_->setSingleShot(true);
    flashHold_->setTimerType(Qt::PreciseTimer);
    connect(flashHold_, &QTimer::timeout, this, [this] { runtime_.flashHeld(); });
}

// Labels and the frame never take the focus.
void Form1::setTabOrder() {
    QWidget* previous = nullptr;
    for (const char* name : design::TabOrder) {
        QWidget* next = findChild<QWidget*>(QLatin1String(name));
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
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
// on the tank's cell read before it. F7's are said while its frames are on.
void Form1::tellScreenReader(const tarnwick::Notice& notice, const std::string& words) {
    using tarnwick::NoticeKind, tarnwick::Screen;
    if (notice.kind == NoticeKind::TankMoved) board_->focusCell(notice.cell);
    if (notice.kind == NoticeKind::ScreenShown) {
        if (notice.screen != Screen::Mission) board_->focusCell(-1);
        board_->setUncovered(notice.screen == Screen::Mission || notice.screen == Screen::Victory ||
                             notice.screen == Screen::Failure);
    }
    if (notice.kind == NoticeKind::ScreenShown)
        control(Control::Frame1)->setAccessibleName(QLatin1String(screenName(notice.screen)));
    const bool idle = !spoken_->pending();
    spoken_->queue(QString::fromStdString(words));
    if (idle && spoken_->pending())
        QMetaObject::invokeMethod(this, [this] { spoken_->say(); }, Qt::QueuedConnection);
}

// No cue can sound before the tank is on the board, so the sound waits for the first mission.
void Form1::notice(const tarnwick::Notice& notice, const std::string& words) {
    using tarnwick::NoticeKind, tarnwick::Screen;
    tellScreenReader(notice, words);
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

void Form1::switchTimer(int timer, bool enabled, int intervalMs, int /*cueDueMs*/) {
    QTimer* t = timers_[timer - 1];
    t->setInterval(intervalMs);
    if (enabled) t->start();
    else t->stop();
}

void Form1::paintCell(int cell, const tarnwick::Cell& look) {
    board_->paintCell(cell, look);
}

// The cells painted so far are already marked for the next paint; the form runtime holds every
// event that comes until FlashHold has run out.
void Form1::holdFlash(int ms) {
    flashHold_->start(ms);
}

void Form1::end() {
    close();
    QCoreApplication::exit(0);
}

// Closed by the desktop rather than by Command3 (quit): the program ends all the same.
void Form1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    runtime_.close();
}

// A key reaches the game only while the window itself holds the focus: a screen or a button
// that has the focus keeps its keys, and so does a screen reader that listens.
//
// X repeats a held key as a release and a press with one time stamp. Qt tells the pair from a
// real release by the press that follows, if it has come yet; on a busy machine it may not have,
// and the repeat would come as a fresh press, which F7's hold keeps for later: so a press
// stamped as the release of the same key just before it is a repeat all the same.
void Form1::keyPressEvent(QKeyEvent* event) {
    const bool repeat = event->isAutoRepeat() ||
                        (released_ && released_->key == event->key() &&
                         released_->stamp == event->timestamp());
    released_.reset();
    if (focusWidget() && focusWidget() != this) return;
    if (screenReadersKey(event->key(), event->modifiers(), QAccessible::isActive())) return;
    runtime_.keyDown(windowsKeyCode(*event), repeat);
}

void Form1::keyReleaseEvent(QKeyEvent* event) {
    released_ = Release{event->key(), event->timestamp()};
    QWidget::keyReleaseEvent(event);
}
