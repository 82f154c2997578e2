// SPDX-License-Identifier: MIT
// Loads the pictures compiled into the game, drawn for the screen they are shown on.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Picture `name` (as in art/pictures) for a device pixel ratio of `ratio`. Above 1 it comes
// from the art drawn at twice the size, smoothly brought to the ratio where that is not 2, so
// that every device pixel is whole; its size in the window's pixels is always the picture's own.
// A picture the build packed as pixels comes without decoding, its pixels shared from the
// program itself: draw it as it is rather than turn it into a pixmap, which would copy it.
QImage loadArtImage(const QString& name, qreal ratio);
QPixmap loadArt(const QString& name, qreal ratio);
