// SPDX-License-Identifier: MIT
#include "artview.h"

#include <QPaintEvent>
#include <QPainter>

#include "artloader.h"

ArtView::ArtView(const QString& picture, QWidget* parent) : QFrame(parent), picture_(picture) {
    resize(artSize(picture));
    // Every pixel is the picture's or the frame's: nothing under it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture sits at the top-left inside the frame, if there is one.
void ArtView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    // A screen is decoded afresh, band by band, for just the part that needs painting: held
    // decoded it would cost more memory than the rest of the window together.
    const QPoint origin = contentsRect().topLeft();
    const QRect area = event->rect().translated(-origin) & QRect(QPoint(0, 0), contentsRect().size());
    if (area.isEmpty() || paintJpegArt(painter, origin, picture_, ratio, area)) return;
    if (shown_.isNull() || shown_.devicePixelRatio() != qMax(ratio, 1.0))
        shown_ = loadArt(picture_, ratio);
    painter.drawPixmap(origin, shown_);
}
