// SPDX-License-Identifier: MIT
// Everything the drawing program can make.
#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace art {

// Every picture but the icons is drawn at `scale` 1 or 2: at 2 it is twice as wide and high,
// for screens of twice the density.

// Board tiles, 32 x 32, opaque.
QImage grassTile(int scale = 1);
QImage mudTile(int scale = 1);
QImage rockTile(int scale = 1);
QImage tankTile(int quarterTurnsClockwise, int scale = 1); // 0 = up, 1 = right, 2 = down, 3 = left
QImage controlSystemTile(int scale = 1);
QImage blastTile(int frame, int scale = 1); // 0 .. 5

// The window icon: 32 x 32 with a 256-colour palette.
QImage iconIndexed32();
// The desktop icon: the same explosion in smooth outlines, painted in a 32 x 32 unit square,
// and as a picture of any size.
void paintIcon(QPainter &p);
QImage iconImage(int size);
// The icon for launchers that cut it into a shape of their own: the burst on black, small enough
// to survive any of their masks.
QImage maskableIconImage(int size);
// The desktop icon as scalable SVG.
bool writeIconSvg(const QString &path);

// Outcome pictures on pure red.
QImage victoryPicture(int scale = 1); // 278 x 170
QImage failurePicture(int scale = 1); // 172 x 255

// Full screens, 800 x 600.
QImage headquartersScreen(int scale = 1);
QImage briefingScreen(int scale = 1);

// Writes a baseline JPEG without chroma subsampling, so red text stays sharp.
bool writeJpeg(const QImage &image, const QString &path, int quality);

// A contact sheet of every picture in `pictureDir`, plus a sample board.
QImage contactSheet(const QString &pictureDir);

} // namespace art
