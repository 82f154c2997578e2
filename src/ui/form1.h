// SPDX-License-Identifier: MIT
// The game's one window. It shows the game's state and hands every click, key and timer tick
// to the game's handlers, one at a time; the rules all live in the game.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <cstdint>

#include "game.h"
#include "repeatmerger.h"

class ArtView;
class BoardWidget;
class CommandButton;
class QFrame;
class QLabel;
class QTimer;

class Form1 : public QWidget, public tarnwick::Runtime {
    Q_OBJECT
public:
    static constexpr QSize Size{800, 600};
    static constexpr int FlashHoldMs = 500;  // how long F7 keeps the mines framed

    Form1(tarnwick::Sound& sound, tarnwick::Clock& clock, std::uint64_t randomStart);

    tarnwick::Game& game() { return game_; }

    // Bring the window in line with the game: screens, panel, captions, timers, changed cells.
    void showState();

    // tarnwick::Runtime
    void repaintNow() override;
    void holdFlash() override;
    void end() override;

signals:
    // The board has just been uncovered by "Start Mission" for the first time in this run.
    // Sent once: later missions, the briefing and the headquarters send nothing.
    void firstMissionStarted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename Handler>
    void deliver(Handler handler);

    void createTemplates();
    void createWarning();
    ArtView* createScreen(const char* name, const char* picture);
    CommandButton* createCommand(int n, const QString& caption, const QColor& face,
                                 const QFont& font, QWidget* parent, const QRect& place);
    void createHeadquarters();
    void createBriefing();
    void createOutcomePanel();
    void createTimers();
    void setTabOrder();
    void syncTimers();

    tarnwick::Game game_;
    BoardWidget* board_ = nullptr;
    QLabel* label1_ = nullptr;
    ArtView* picture1_ = nullptr;
    ArtView* picture2_ = nullptr;
    QFrame* frame1_ = nullptr;
    QLabel* label2_ = nullptr;
    ArtView* image11_ = nullptr;
    ArtView* image12_ = nullptr;
    std::array<CommandButton*, 5> commands_{};  // Command1 .. Command5
    std::array<QTimer*, 3> timers_{};
    RepeatMerger repeats_;
    QElapsedTimer uptime_;  // our clock for the key-downs' time stamps
    bool ended_ = false;
    bool missionStarted_ = false;
};
