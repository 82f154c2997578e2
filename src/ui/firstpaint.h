// SPDX-License-Identifier: MIT
// Runs an action once, just after the first paint anywhere in the application.
#pragma once

#include <QObject>

#include <functional>

// Opening the sound device may wait on the sound server, and the window should not: the sound
// starts once the window has first painted. The whole application is watched, since the window
// itself may be covered by opaque controls and never get a paint event of its own. Once the
// paint is seen the watch is taken off the application again, so the rest of the run's events
// do not pass through it.
class AfterFirstPaint : public QObject {
public:
    // Watches the application, which must exist and outlive this object.
    explicit AfterFirstPaint(std::function<void()> action);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
    bool seen_ = false;
};
