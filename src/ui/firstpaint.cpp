// SPDX-License-Identifier: MIT
// Runs an action once, just after the first paint anywhere in the application.
#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

AfterFirstPaint::AfterFirstPaint(std::function<void()> action) : action_(std::move(action)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !seen_) {
        seen_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // After the paint has reached the screen, not in the middle of it.
        QTimer::singleShot(0, this, [this] { action_(); });
    }
    return false;
}
