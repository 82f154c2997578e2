// SPDX-License-Identifier: MIT
// The two outcome pictures. Both sit on a red label in the window, so their
// ground is pure #FF0000 right up to every edge pixel.
#include "art.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {
namespace {

// The ground and the edge frame use exactly this red. kShadowRed, a darker red, is used only for
// the shadow under the tank.
const QColor kPureRed(0xff, 0x00, 0x00);
const QColor kInk(0x14, 0x0a, 0x06);
const QColor kShadowRed(0xb8, 0x00, 0x00);

QPen ink(double width) { return roundPen(kInk, width); }

// A picture of w x h window pixels drawn at `scale` device pixels to each.
QImage redGround(int w, int h, int scale) {
    // With the device pixel ratio set, a QPainter on this image maps window-pixel coordinates onto
    // scale device pixels, so the same drawing code serves both scales. For example, victory at
    // scale 2 is 556 by 340 pixels but is still drawn in 278 by 170 coordinates.
    QImage img(w * scale, h * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(kPureRed);
    return img;
}

// Paints a red frame over the outermost pixels, so nothing drawn near an
// edge can leave a smoothed pixel there.
void sealEdges(QImage &img, int width) {
    // deviceIndependentSize divides the pixel size by the ratio, so the frame is measured in
    // window pixels; a width of 2 covers 4 device pixels at scale 2.
    const QSize size = img.deviceIndependentSize().toSize();
    QPainter p(&img);
    // With antialiasing off, the integer-aligned rectangles set whole pixels to exactly pure red,
    // with no blended border.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, size.width(), width, kPureRed);
    p.fillRect(0, size.height() - width, size.width(), width, kPureRed);
    p.fillRect(0, 0, width, size.height(), kPureRed);
    p.fillRect(size.width() - width, 0, width, size.height(), kPureRed);
}

} // namespace

// Draws the tank in layers from back to front: ground shadow, sparkles, track, wheels, hull,
// barrel, turret, then hatch, aerial, pennant and star.
QImage victoryPicture(int scale) {
    QImage img = redGround(278, 170, scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x4e, 0x86, 0x2c);
    const QColor greenLight(0x7c, 0xb8, 0x48);
    const QColor greenDark(0x2c, 0x52, 0x18);

    // Shadow on the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(kShadowRed);
    // The ellipse spans y 141 to 159, so it shows below the track, which ends at y 148.
    p.drawEllipse(QPointF(136, 150), 112, 9);

    // Victory sparkles.
    p.setPen(QPen(QColor(0x9a, 0x60, 0x00), 1.2));
    p.setBrush(QColor(0xff, 0xe0, 0x40));
    p.drawPath(starPath({36, 30}, 11, 4.5));
    p.drawPath(starPath({246, 26}, 9, 3.8));
    p.drawPath(starPath({204, 30}, 6, 2.5));
    p.drawPath(starPath({62, 62}, 6, 2.5));

    // Track run with road wheels.
    QPainterPath track;
    // A corner radius of 18 is half the 36 height, which makes both ends of the track full
    // semicircles.
    track.addRoundedRect(QRectF(32, 112, 206, 36), 18, 18);
    p.setPen(ink(3));
    p.setBrush(QColor(0x36, 0x36, 0x32));
    p.drawPath(track);
    p.setPen(QPen(QColor(0x5c, 0x5c, 0x54), 2));
    // Tread marks every 8 pixels at x 40, 48, … 224, 24 in all, on both the top strip and the
    // bottom strip of the track.
    for (int x = 40; x <= 230; x += 8) {
        p.drawLine(QPointF(x, 114), QPointF(x, 118));
        p.drawLine(QPointF(x, 142), QPointF(x, 146));
    }
    for (int i = 0; i < 6; ++i) {
        // Six wheels with centres 32.4 apart, from x 54 to 216. With radius 12 they span x 42 to
        // 228, inside the track's 32 to 238.
        const QPointF c(54 + i * 32.4, 130);
        QRadialGradient g(c - QPointF(3, 3), 13);
        g.setColorAt(0, QColor(0x9a, 0x9a, 0x8e));
        g.setColorAt(1, QColor(0x4a, 0x4a, 0x44));
        p.setPen(ink(2.5));
        p.setBrush(g);
        p.drawEllipse(c, 12, 12);
        p.setBrush(QColor(0x2a, 0x2a, 0x26));
        p.drawEllipse(c, 4, 4);
    }

    // Hull with a sloped front, and a fender over the track.
    QPainterPath hull;
    hull.moveTo(28, 112);
    hull.lineTo(36, 88);
    hull.lineTo(206, 88);
    hull.lineTo(246, 104);
    hull.lineTo(242, 112);
    hull.closeSubpath();
    QLinearGradient hullShade(0, 88, 0, 112);
    hullShade.setColorAt(0, greenLight);
    hullShade.setColorAt(0.4, green);
    hullShade.setColorAt(1, greenDark);
    p.setPen(ink(3));
    p.setBrush(hullShade);
    p.drawPath(hull);
    p.setPen(QPen(greenDark, 2));
    p.drawLine(QPointF(40, 100), QPointF(200, 100));
    // Turret and gun.
    QLinearGradient barrelShade(0, 62, 0, 72);
    barrelShade.setColorAt(0, greenLight);
    barrelShade.setColorAt(1, greenDark);
    // The barrel is drawn before the turret, so the turret covers its root at (176, 70). Tilted -6
    // degrees, the muzzle ends near (263.5, 60.8), inside the 278-pixel width.
    p.save();
    p.translate(176, 70);
    p.rotate(-6);
    p.setPen(ink(3));
    p.setBrush(barrelShade);
    p.drawRect(QRectF(0, -5, 82, 10));
    p.drawRect(QRectF(74, -7.5, 14, 15));
    p.restore();
    QPainterPath turret;
    turret.moveTo(78, 88);
    turret.lineTo(88, 56);
    turret.cubicTo(110, 48, 160, 48, 176, 58);
    turret.lineTo(190, 80);
    turret.lineTo(184, 88);
    turret.closeSubpath();
    QLinearGradient turretShade(0, 50, 0, 88);
    turretShade.setColorAt(0, greenLight);
    turretShade.setColorAt(0.5, green);
    turretShade.setColorAt(1, greenDark);
    p.setBrush(turretShade);
    p.drawPath(turret);
    // Hatch, aerial and a pennant.
    p.setBrush(greenDark);
    p.drawRoundedRect(QRectF(110, 44, 30, 8), 3, 3);
    p.setPen(ink(2));
    p.drawLine(QPointF(98, 54), QPointF(98, 14));
    QPainterPath pennant;
    pennant.moveTo(98, 14);
    pennant.cubicTo(112, 16, 122, 22, 136, 22);
    pennant.lineTo(98, 32);
    pennant.closeSubpath();
    p.setBrush(QColor(0xff, 0xe0, 0x40));
    p.drawPath(pennant);
    // White star on the turret side.
    p.setPen(ink(1.5));
    p.setBrush(QColor(0xf4, 0xf0, 0xe0));
    p.drawPath(starPath({134, 71}, 11, 4.6));
    // end releases the image so that sealEdges can open its own painter on it. The 2-wide red
    // frame then overwrites any smoothed pixels at the border.
    p.end();
    sealEdges(img, 2);
    return img;
}

// Draws the defeated soldier back to front: shoulders, collar, neck, face, ears, helmet, eyes,
// tear, nose, mouth, smudges, plaster and the cloud.
QImage failurePicture(int scale) {
    QImage img = redGround(172, 255, scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(0xd6, 0x9c, 0x78);
    const QColor skinShade(0xa8, 0x6c, 0x4c);
    const QColor deep(0x6e, 0x3d, 0x29);

    // Collar and shoulders, stopped well short of the bottom edge.
    QPainterPath shoulders;
    // The shoulders end at y 236, leaving 19 window pixels of ground above the bottom edge at 255.
    shoulders.moveTo(18, 236);
    shoulders.cubicTo(22, 206, 50, 196, 70, 192);
    shoulders.lineTo(102, 192);
    shoulders.cubicTo(122, 196, 150, 206, 154, 236);
    shoulders.closeSubpath();
    p.setPen(ink(3));
    p.setBrush(QColor(0x55, 0x5e, 0x36));
    p.drawPath(shoulders);
    p.setBrush(QColor(0x3c, 0x42, 0x24));
    // The V is left open; filling closes it into a triangle from (106, 192) back to (66, 192).
    QPainterPath collar;
    collar.moveTo(66, 192);
    collar.lineTo(86, 216);
    collar.lineTo(106, 192);
    p.drawPath(collar);

    // Neck and face.
    p.setBrush(skinShade);
    // The neck is drawn before the face, so the face covers its upper part.
    p.drawRect(QRectF(68, 170, 36, 26));
    QPainterPath face;
    face.moveTo(40, 92);
    face.cubicTo(38, 150, 50, 196, 86, 198);
    face.cubicTo(122, 196, 134, 150, 132, 92);
    face.closeSubpath();
    QLinearGradient shade(40, 0, 132, 0);
    shade.setColorAt(0, skin);
    shade.setColorAt(1, skinShade);
    p.setBrush(shade);
    p.drawPath(face);
    // Ears.
    p.setBrush(skinShade);
    p.drawEllipse(QPointF(38, 134), 8, 15);
    p.drawEllipse(QPointF(134, 134), 8, 15);

    // Dented helmet, pushed down over the brow.
    QPainterPath helmet;
    helmet.moveTo(24, 104);
    helmet.cubicTo(22, 40, 150, 40, 148, 104);
    helmet.lineTo(150, 112);
    helmet.cubicTo(110, 104, 62, 104, 22, 112);
    helmet.closeSubpath();
    QLinearGradient steel(0, 44, 0, 112);
    steel.setColorAt(0, QColor(0x80, 0x8a, 0x58));
    steel.setColorAt(1, QColor(0x3c, 0x44, 0x24));
    p.setPen(ink(3));
    p.setBrush(steel);
    p.drawPath(helmet);
    p.setPen(QPen(QColor(0x2a, 0x30, 0x18), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath dent;
    dent.moveTo(100, 58);
    dent.cubicTo(108, 64, 106, 74, 114, 78);
    p.drawPath(dent);

    // Droopy eyes under sad, raised brows.
    p.setPen(ink(3));
    // Side -1 and 1 put the eyes at x 64 and 108. Each brow runs from its inner end at y 118 down
    // to its outer end at y 126; for the left eye that is (76, 118) to (54, 126), which gives the
    // sad slant.
    for (int side = -1; side <= 1; side += 2) {
        const double cx = 86 + side * 22;
        QPainterPath brow;
        brow.moveTo(cx - side * 12, 118);
        brow.lineTo(cx + side * 10, 126);
        p.drawPath(brow);
        p.setBrush(QColor(0xf4, 0xf0, 0xe8));
        p.drawEllipse(QPointF(cx, 138), 9, 7);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx, 141), 3, 3);
        // Heavy lids cover the top half.
        p.setBrush(skinShade);
        QPainterPath lid;
        lid.moveTo(cx - 10, 137);
        lid.cubicTo(cx - 8, 128, cx + 8, 128, cx + 10, 137);
        lid.closeSubpath();
        p.drawPath(lid);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(deep, 2));
        // An arc from 200 degrees sweeping 140 (in sixteenths of a degree) draws only the lower
        // part, a bag under each eye.
        p.drawArc(QRectF(cx - 9, 144, 18, 8), 200 * 16, 140 * 16);
        // Resets the pen so the next eye's brow and outline use ink again rather than the thin bag
        // pen.
        p.setPen(ink(3));
    }
    // A tear.
    QPainterPath tear;
    tear.moveTo(62, 150);
    tear.cubicTo(56, 160, 58, 166, 62, 166);
    tear.cubicTo(66, 166, 68, 160, 62, 150);
    p.setPen(QPen(QColor(0x30, 0x60, 0x90), 1.5));
    p.setBrush(QColor(0x9c, 0xd0, 0xff));
    p.drawPath(tear);
    // Nose and a turned-down mouth.
    p.setPen(QPen(deep, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath nose;
    nose.moveTo(88, 140);
    nose.cubicTo(92, 152, 94, 160, 84, 162);
    p.drawPath(nose);
    p.setPen(ink(3.5));
    QPainterPath mouth;
    // Both control points at y 172 lie above the end points at y 184, so the curve arches upward
    // and the corners turn down.
    mouth.moveTo(68, 184);
    mouth.cubicTo(76, 172, 96, 172, 104, 184);
    p.drawPath(mouth);
    // Soot smudges and a sticking plaster.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 25, 90));
    p.drawEllipse(QPointF(112, 164), 10, 6);
    p.drawEllipse(QPointF(56, 178), 7, 4);
    p.save();
    p.translate(112, 112);
    p.rotate(-30);
    p.setPen(ink(1.5));
    p.setBrush(QColor(0xe8, 0xcc, 0xa0));
    p.drawRoundedRect(QRectF(-14, -4, 28, 8), 3, 3);
    p.restore();

    // A little grey cloud of defeat above the helmet.
    p.setPen(ink(2.5));
    p.setBrush(QColor(0x6a, 0x6a, 0x70));
    QPainterPath cloud;
    // Winding fill plus simplified() merges the three ellipses and the rectangle into one outline,
    // so the ink pen strokes only the cloud's outer edge and not the overlaps inside it.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(70, 24), 14, 11);
    cloud.addEllipse(QPointF(90, 19), 16, 13);
    cloud.addEllipse(QPointF(108, 26), 12, 10);
    cloud.addRect(QRectF(62, 24, 50, 12));
    p.drawPath(cloud.simplified());
    p.setPen(QPen(QColor(0x9c, 0xd0, 0xff), 2, Qt::SolidLine, Qt::RoundCap));
    // Four rain strokes at x 70, 82, 94 and 106, each running from y 42 to 50 and slanting 4
    // pixels to the left.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(70 + i * 12, 42), QPointF(66 + i * 12, 50));
    }
    p.end();
    sealEdges(img, 2);
    return img;
}

} // namespace art
