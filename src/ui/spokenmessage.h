// SPDX-License-Identifier: MIT
// What the game says to a screen reader, beside what it draws. Orca speaks an object with the
// notification role as it is shown, even without the focus, so each message is a tiny hidden
// widget of that role, named with the message and then shown. A few take turns, so a message is
// still there when the screen reader comes to read it after the next one was shown.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class SpokenMessage : public QWidget {
    Q_OBJECT
public:
    explicit SpokenMessage(QWidget* parent);
};

class SpokenMessages {
public:
    explicit SpokenMessages(QWidget* window);

    // Queue a message; the queued ones are said together at the next say().
    void queue(const QString& message);
    // Say the queued messages as one.
    void say();
    bool pending() const { return !queued_.isEmpty(); }

private:
    std::array<SpokenMessage*, 8> ring_{};
    std::size_t next_ = 0;
    QString queued_;
};
