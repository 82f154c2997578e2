// SPDX-License-Identifier: MIT
// A control that shows one of the game's pictures: a screen, an outcome picture, a template.
#pragma once

#include <QFrame>
#include <QImage>

// The picture is decoded when the control is first painted, so one that stays hidden (the
// templates, the briefing until the player opens it) costs nothing, and again whenever the
// window moves to a screen of another pixel density.
class ArtView : public QFrame {
    Q_OBJECT
public:
    // `size` is the control's size in the layout, which is the picture's own.
    ArtView(const QString& picture, const QSize& size, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_;
    QImage shown_;
};
