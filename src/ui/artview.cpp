// SPDX-License-Identifier: MIT
#include "artview.h"

#include <QPainter>

#include "artloader.h"

ArtView::ArtView(const QString& picture, const QSize& size, QWidget* parent)
    : QFrame(parent), picture_(picture) {
    resize(size);
    // Every pixel is the picture's or the frame's: nothing under it needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture sits at the top-left inside the frame, if there is one.
void ArtView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const qreal ratio = devicePixelRatioF();
    if (shown_.isNull() || shown_.devicePixelRatio() != qMax(ratio, 1.0))
        shown_ = loadArtImage(picture_, ratio);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), shown_);
}
