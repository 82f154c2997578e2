// SPDX-License-Identifier: MIT
#include "spokenmessage.h"

#include <QAccessible>
#include <QtGlobal>

SpokenMessage::SpokenMessage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SpokenMessage"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);  // it takes no room and draws nothing
    hide();
}

SpokenMessages::SpokenMessages(QWidget* window) {
    for (auto& message : ring_) message = new SpokenMessage(window);
}

void SpokenMessages::queue(const QString& message) {
    if (message.isEmpty()) return;
    if (!queued_.isEmpty()) queued_ += QLatin1Char(' ');
    queued_ += message;
}

void SpokenMessages::say() {
    if (queued_.isEmpty()) return;
    SpokenMessage* message = ring_[next_];
    next_ = (next_ + 1) % ring_.size();
    message->hide();
    message->setAccessibleName(queued_);
    message->show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(message, queued_);
    QAccessible::updateAccessibility(&announcement);
#endif
    queued_.clear();
}
