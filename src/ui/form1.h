// SPDX-License-Identifier: MIT
// The game's one window. It hands every click, key and timer tick to the form runtime and
// carries out what the form runtime tells it; the rules all live in the game.
#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <cstdint>
#include <memory>

#include "form1design.h"
#include "formruntime.h"
#include "spokenmessage.h"

class ArtView;
class BoardWidget;
class CommandButton;
class QFrame;
class QLabel;
class QTimer;

class Form1 : public QWidget, public tarnwick::Window {
    Q_OBJECT
public:
    static constexpr QSize Size{tarnwick::design::WindowWidth,
                                tarnwick::design::WindowHeight};

    Form1(tarnwick::Sound& sound, tarnwick::Clock& clock, tarnwick::RandomStart start);

    tarnwick::FormRuntime& runtime() { return runtime_; }
    const tarnwick::Game& game() const { return runtime_.game(); }

signals:
    // The board has just been uncovered by Command1 (start a mission) for the first time in this run.
    // Sent once: later missions, the briefing and the headquarters send nothing.
    void firstMissionStarted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The program ends with the window, whoever closes it; end() closes it for the game.
    void closeEvent(QCloseEvent* event) override;
    void end() override;
    // The F7 flash: the frames are drawn as the event loop runs on, and the single-shot
    // FlashHold ends the hold.
    void holdFlash(int ms) override;

private:
    // tarnwick::Window, told by the form runtime alone.
    void showControl(tarnwick::Control control, bool shown) override;
    void setCaption(tarnwick::Control control, const std::string& text) override;
    void switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) override;
    void paintCell(int cell, const tarnwick::Cell& look) override;
    void notice(const tarnwick::Notice& notice, const std::string& words) override;

    QWidget*& control(tarnwick::Control c) { return controls_[static_cast<int>(c)]; }
    void createTemplates();
    ArtView* createScreen(const char* picture);
    CommandButton* createCommand(const tarnwick::design::Control& c, QWidget* parent);
    void createControl(const tarnwick::design::Control& c);
    void createTimers();
    void setTabOrder();
    void nameForScreenReaders();
    // What the notice says to a screen reader: its words, and the tank's cell focused.
    void tellScreenReader(const tarnwick::Notice& notice, const std::string& words);

    BoardWidget* board_ = nullptr;
    std::array<QWidget*, tarnwick::ControlCount> controls_{};
    std::array<QTimer*, 3> timers_{};
    QTimer* flashHold_ = nullptr;
    // The last key let go, and its time stamp, to know a held key's repeats by (keyPressEvent).
    struct Release {
        int key;
        quint64 stamp;
    };
    std::optional<Release> released_;
    bool missionStarted_ = false;
    std::unique_ptr<SpokenMessages> spoken_;
    tarnwick::FormRuntime runtime_;
};
