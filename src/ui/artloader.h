// SPDX-License-Identifier: MIT
// Loads the pictures compiled into the game, drawn for the screen they are shown on.
#pragma once

#include <QPixmap>
#include <QSize>

// Picture `name` (as in art/pictures) for a device pixel ratio of `ratio`. Above 1 it comes
// from the art drawn at twice the size, smoothly brought to the ratio where that is not 2, so
// that every device pixel is whole; its size in the window's pixels is always the picture's own.
QPixmap loadArt(const QString& name, qreal ratio);

// The picture's size in the window's pixels, read from its header without decoding it.
QSize artSize(const QString& name);
