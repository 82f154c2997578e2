// SPDX-License-Identifier: MIT
// The general who commands the operation: a bold poster-style drawing in a
// 380 x 530 box (head at the top, shoulders cut off by the bottom edge).
#include "general.h"
#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace art {
namespace {

// Shared colours for the whole drawing. The skin, olive and gold sets each run from light to dark
// and serve as gradient stops, so the light always falls from our left.
const QColor kInk(10, 8, 6);
const QColor kSkin(0xcb, 0x8f, 0x69);
const QColor kSkinLight(0xe0, 0xa8, 0x80);
const QColor kSkinShade(0x9a, 0x5f, 0x42);
const QColor kSkinDeep(0x6e, 0x3d, 0x29);
const QColor kOlive(0x55, 0x5e, 0x36);
const QColor kOliveLight(0x70, 0x7a, 0x48);
const QColor kOliveDark(0x30, 0x35, 0x1d);
const QColor kGold(0xe3, 0xb4, 0x4a);
const QColor kGoldLight(0xff, 0xe3, 0x8a);
const QColor kGoldDark(0x8f, 0x62, 0x16);

// Every outline of the general uses this near-black ink with the round joins and caps from
// roundPen; only the width changes from part to part.
QPen ink(double width) { return roundPen(kInk, width); }

// A three-stop metal gradient. Its end points are taken in the painter's coordinates at drawing
// time, so callers pass a span that covers the shape being filled. The lapel stars (centre y 386,
// outer radius 8) get 370 to 395; the epaulette stars, in their translated frame, get -9 to 9.
QLinearGradient goldGradient(QPointF from, QPointF to) {
    QLinearGradient g(from, to);
    g.setColorAt(0.0, kGoldLight);
    g.setColorAt(0.45, kGold);
    g.setColorAt(1.0, kGoldDark);
    return g;
}

// Draws the body from the bottom edge up to the neck line at y 344. It runs first, so the neck,
// head and cigar drawn later overlap it. Inside it the shapes stack in order: jacket, shirt, tie,
// collar points, lapels, then insignia, epaulettes, ribbons, pocket and buttons on top.
void drawJacket(QPainter &p) {
    // Shoulders and chest.
    QPainterPath body;
    // The outline starts at x -10 and ends at x 390, outside the 380-wide box, so the cut-off
    // shoulders leave no ink edge inside the picture.
    body.moveTo(-10, 530);
    body.cubicTo(-6, 440, 20, 405, 95, 384);
    body.cubicTo(125, 375, 142, 362, 152, 344);
    body.lineTo(228, 344);
    body.cubicTo(238, 362, 255, 375, 285, 384);
    body.cubicTo(360, 405, 386, 440, 390, 530);
    body.closeSubpath();
    // A horizontal gradient across the full box width, light at x 0 and dark at x 380, matching
    // the lighting of the face and cap.
    QLinearGradient cloth(0, 0, 380, 0);
    cloth.setColorAt(0.0, kOliveLight);
    cloth.setColorAt(0.55, kOlive);
    cloth.setColorAt(1.0, kOliveDark);
    p.setPen(ink(4));
    p.setBrush(cloth);
    p.drawPath(body);

    // Shirt and tie in the open collar.
    QPainterPath shirt;
    shirt.moveTo(150, 346);
    shirt.lineTo(230, 346);
    shirt.lineTo(190, 470);
    shirt.closeSubpath();
    p.setPen(ink(3));
    p.setBrush(QColor(0xc9, 0xb7, 0x86));
    p.drawPath(shirt);
    QPainterPath tie;
    tie.moveTo(178, 386);
    tie.lineTo(202, 386);
    tie.lineTo(208, 470);
    tie.lineTo(190, 490);
    tie.lineTo(172, 470);
    tie.closeSubpath();
    p.setBrush(QColor(0x3a, 0x33, 0x1c));
    p.drawPath(tie);
    // The knot spans y 368 to 390, so it covers the tie's flat top edge at y 386.
    p.setBrush(QColor(0x4a, 0x42, 0x26));
    p.drawRoundedRect(QRectF(177, 368, 26, 22), 5, 5);
    // Shirt collar points.
    QPainterPath collarL;
    collarL.moveTo(152, 344);
    collarL.lineTo(184, 372);
    collarL.lineTo(166, 398);
    collarL.closeSubpath();
    QPainterPath collarR;
    collarR.moveTo(228, 344);
    collarR.lineTo(196, 372);
    collarR.lineTo(214, 398);
    collarR.closeSubpath();
    p.setBrush(QColor(0xd8, 0xc8, 0x98));
    p.drawPath(collarL);
    p.drawPath(collarR);

    // Lapels.
    QPainterPath lapelL;
    lapelL.moveTo(146, 350);
    lapelL.lineTo(122, 384);
    lapelL.lineTo(144, 400);
    lapelL.lineTo(128, 414);
    lapelL.lineTo(190, 500);
    lapelL.lineTo(160, 400);
    lapelL.closeSubpath();
    QPainterPath lapelR;
    lapelR.moveTo(234, 350);
    lapelR.lineTo(258, 384);
    lapelR.lineTo(236, 400);
    lapelR.lineTo(252, 414);
    lapelR.lineTo(190, 500);
    lapelR.lineTo(220, 400);
    lapelR.closeSubpath();
    // The lapels keep the jacket's light-to-dark split: the left takes the light olive and the
    // right the mid olive. Both meet at (190, 500), just above the lower button.
    p.setPen(ink(3));
    p.setBrush(kOliveLight);
    p.drawPath(lapelL);
    p.setBrush(kOlive);
    p.drawPath(lapelR);
    // Collar insignia: gold stars on the lapels.
    p.setPen(QPen(kGoldDark, 1.2));
    p.setBrush(goldGradient({0, 370}, {0, 395}));
    p.drawPath(starPath({140, 386}, 8, 3.4));
    p.drawPath(starPath({240, 386}, 8, 3.4));

    // Epaulettes, each with a row of stars.
    for (int side = 0; side < 2; ++side) {
        // save and restore keep each translate and rotate local, so each epaulette starts from the
        // unrotated frame. Side 0 is centred at x 62 and tilted -17 degrees; side 1 is at x 318
        // and tilted 17, a mirror about x 190.
        p.save();
        const double x = side == 0 ? 62 : 318;
        p.translate(x, 410);
        p.rotate(side == 0 ? -17 : 17);
        p.setPen(ink(3));
        p.setBrush(side == 0 ? kOliveLight : kOlive);
        p.drawRoundedRect(QRectF(-52, -15, 104, 30), 14, 14);
        p.setPen(QPen(kGoldDark, 1.2));
        p.setBrush(goldGradient({0, -9}, {0, 9}));
        // Four stars 22 apart, centred on the strap at x -33, -11, 11 and 33, all inside the
        // 104-wide rounded rectangle that spans -52 to 52.
        for (int i = 0; i < 4; ++i) {
            p.drawPath(starPath({-33.0 + i * 22.0, 0}, 9, 3.8));
        }
        p.restore();
    }

    // Ribbon rack and a breast pocket on his left (our right).
    const QColor ribbons[] = {QColor(0xb8, 0x1c, 0x1c), QColor(0x1e, 0x3f, 0x9a), QColor(0xe8, 0xc2, 0x3a),
                              QColor(0x2a, 0x7a, 0x3a), QColor(0xe8, 0xe4, 0xd8), QColor(0x7a, 0x1c, 0x6a),
                              QColor(0xd0, 0x60, 0x1a), QColor(0x1c, 0x8a, 0x9a), QColor(0xb8, 0x1c, 0x1c)};
    // Nine bars in a 3 by 3 grid, 22 by 10 each, with index i giving column i % 3 and row i / 3.
    // For example, i = 4 is the centre bar at (272, 442). Each bar gets a 5-wide centre stripe in
    // the colour of bar (i + 4) % 9, so bar 4 is striped with bar 8's colour.
    p.setPen(QPen(kInk, 1.5));
    for (int i = 0; i < 9; ++i) {
        const QRectF r(250 + (i % 3) * 22, 432 + (i / 3) * 10, 22, 10);
        p.setBrush(ribbons[i]);
        p.drawRect(r);
        p.fillRect(QRectF(r.center().x() - 2.5, r.top() + 1, 5, r.height() - 1), ribbons[(i + 4) % 9]);
    }
    // The flap starts at y 470, below the rack's last row, which ends at 432 + 2 * 10 + 10 = 462.
    p.setPen(ink(3));
    p.setBrush(kOlive);
    QPainterPath flap;
    flap.moveTo(246, 470);
    flap.lineTo(320, 470);
    flap.lineTo(316, 488);
    flap.lineTo(283, 496);
    flap.lineTo(250, 488);
    flap.closeSubpath();
    p.drawPath(flap);
    // Brass buttons.
    for (const QPointF c : {QPointF(190, 516), QPointF(283, 486)}) {
        QRadialGradient g(c - QPointF(2, 2), 7);
        g.setColorAt(0, kGoldLight);
        g.setColorAt(1, kGoldDark);
        p.setPen(ink(1.5));
        p.setBrush(g);
        p.drawEllipse(c, 6.5, 6.5);
    }
}

// Draws the neck, ears, face, shading and features in that order, each painted over the ones
// before. So the face outline covers the inner halves of the ears, and the features lie on top of
// the skin and its shadows.
void drawHead(QPainter &p) {
    // Neck.
    QPainterPath neck;
    // The neck's top at y 280 is hidden by the face drawn later. Its curved bottom dips to 352 +
    // 0.75 * 20 = 367, over the shirt and collar drawn by drawJacket.
    neck.moveTo(146, 280);
    neck.lineTo(234, 280);
    neck.lineTo(238, 352);
    neck.cubicTo(215, 372, 165, 372, 142, 352);
    neck.closeSubpath();
    QLinearGradient neckShade(0, 300, 0, 360);
    neckShade.setColorAt(0, kSkinDeep);
    neckShade.setColorAt(1, kSkinShade);
    p.setPen(ink(3.5));
    p.setBrush(neckShade);
    p.drawPath(neck);

    // Ears.
    QLinearGradient earShade(0, 190, 0, 250);
    earShade.setColorAt(0, kSkin);
    earShade.setColorAt(1, kSkinShade);
    p.setBrush(earShade);
    p.drawEllipse(QPointF(110, 222), 15, 28);
    p.drawEllipse(QPointF(270, 222), 15, 28);
    p.setPen(QPen(kSkinDeep, 2.5));
    // Arc angles are in sixteenths of a degree. Each arc sweeps 200 degrees counter-clockwise, the
    // left one from 70 degrees and the right one from -90, which gives mirrored inner folds.
    p.drawArc(QRectF(102, 204, 14, 34), 70 * 16, 200 * 16);
    p.drawArc(QRectF(264, 204, 14, 34), -90 * 16, 200 * 16);

    // Face: a broad, square jaw.
    QPainterPath face;
    face.moveTo(116, 140);
    face.cubicTo(112, 190, 112, 240, 124, 272);
    face.cubicTo(134, 300, 152, 318, 172, 326);
    face.cubicTo(184, 330, 196, 330, 208, 326);
    face.cubicTo(228, 318, 246, 300, 256, 272);
    face.cubicTo(268, 240, 268, 190, 264, 140);
    face.closeSubpath();
    QLinearGradient skin(110, 0, 270, 0);
    skin.setColorAt(0.0, kSkinLight);
    skin.setColorAt(0.45, kSkin);
    skin.setColorAt(1.0, kSkinShade);
    p.setPen(ink(4));
    p.setBrush(skin);
    p.drawPath(face);

    // Clipping to the face outline keeps the brow shadow, jaw shade and stubble on the skin, so
    // the brow rectangle (x 100 to 280) and the jaw shape can be drawn larger than the face.
    // restore drops the clip before the features, which are not clipped.
    p.save();
    p.setClipPath(face);
    p.setPen(Qt::NoPen);
    // Shadow of the cap's peak across the brow.
    QLinearGradient brow(0, 150, 0, 196);
    // Alpha falls from 190 at y 150 to 0 at y 196, so the shadow fades out softly just above the
    // glasses.
    brow.setColorAt(0, QColor(40, 20, 10, 190));
    brow.setColorAt(1, QColor(40, 20, 10, 0));
    p.setBrush(brow);
    p.drawRect(QRectF(100, 140, 180, 60));
    // Shadow under the jaw line on our right and stubble on the chin.
    p.setBrush(QColor(80, 40, 25, 70));
    QPainterPath jawShade;
    jawShade.moveTo(240, 200);
    jawShade.cubicTo(250, 260, 230, 310, 196, 330);
    jawShade.lineTo(270, 330);
    jawShade.lineTo(270, 200);
    jawShade.closeSubpath();
    p.drawPath(jawShade);
    p.setBrush(QColor(60, 50, 45, 45));
    p.drawEllipse(QPointF(190, 306), 58, 26);
    p.restore();

    // Cheek folds and the chin cleft.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSkinDeep, 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath folds;
    folds.moveTo(160, 252);
    folds.cubicTo(150, 268, 150, 284, 156, 296);
    folds.moveTo(220, 252);
    folds.cubicTo(230, 268, 230, 284, 224, 296);
    folds.moveTo(190, 312);
    folds.lineTo(190, 322);
    p.drawPath(folds);

    // Nose.
    QPainterPath nose;
    // The path is left open; filling closes it back to (182, 214) to give a translucent shaded
    // area. The stroked noseLine then traces only the nostril curve and the right flank, so no
    // outline runs up the left side.
    nose.moveTo(182, 214);
    nose.cubicTo(180, 236, 172, 246, 170, 256);
    nose.cubicTo(170, 266, 182, 268, 190, 264);
    nose.cubicTo(198, 268, 210, 266, 210, 256);
    nose.cubicTo(208, 246, 200, 236, 198, 214);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 60, 35, 70));
    p.drawPath(nose);
    p.setPen(QPen(kSkinDeep, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath noseLine;
    noseLine.moveTo(170, 256);
    noseLine.cubicTo(172, 266, 182, 268, 190, 264);
    noseLine.cubicTo(198, 268, 208, 266, 210, 256);
    noseLine.moveTo(199, 222);
    noseLine.cubicTo(203, 238, 208, 246, 210, 254);
    p.drawPath(noseLine);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 225, 190, 120));
    p.drawEllipse(QPointF(185, 250), 4, 7);

    // A hard, level mouth.
    p.setPen(ink(4));
    QPainterPath mouth;
    mouth.moveTo(160, 292);
    mouth.cubicTo(175, 288, 205, 288, 222, 293);
    p.drawPath(mouth);
    p.setPen(QPen(kSkinDeep, 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lip;
    lip.moveTo(174, 302);
    lip.cubicTo(184, 306, 198, 306, 208, 302);
    p.drawPath(lip);

    // Grey hair at the temples.
    p.setPen(ink(2.5));
    p.setBrush(QColor(0x9a, 0x98, 0x92));
    QPainterPath hairL;
    hairL.moveTo(116, 146);
    hairL.lineTo(136, 146);
    hairL.cubicTo(130, 160, 124, 176, 120, 194);
    hairL.cubicTo(116, 180, 114, 160, 116, 146);
    p.drawPath(hairL);
    QPainterPath hairR;
    hairR.moveTo(264, 146);
    hairR.lineTo(244, 146);
    hairR.cubicTo(250, 160, 256, 176, 260, 194);
    hairR.cubicTo(264, 180, 266, 160, 264, 146);
    p.drawPath(hairR);

    // Heavy, frowning brows above the glasses.
    p.setPen(ink(2));
    p.setBrush(QColor(0x4a, 0x44, 0x3c));
    QPainterPath browL;
    browL.moveTo(128, 178);
    browL.cubicTo(148, 168, 170, 170, 184, 184);
    browL.lineTo(180, 190);
    browL.cubicTo(166, 182, 148, 180, 130, 186);
    browL.closeSubpath();
    QPainterPath browR;
    browR.moveTo(252, 178);
    browR.cubicTo(232, 168, 210, 170, 196, 184);
    browR.lineTo(200, 190);
    browR.cubicTo(214, 182, 232, 180, 250, 186);
    browR.closeSubpath();
    p.drawPath(browL);
    p.drawPath(browR);
}

// Multiplying every x offset by s makes the left lens (s = -1, centre x 152) the mirror image of
// the right lens (s = 1, centre x 228) about x 190. For example, the start point cx - s * 30 is
// 182 for the left lens and 198 for the right, both on the nose side.
QPainterPath lensPath(bool left) {
    // Aviator lens: flat top, deep rounded bottom that droops to the outside.
    const double s = left ? -1.0 : 1.0;
    const double cx = 190 + s * 38;
    QPainterPath lens;
    lens.moveTo(cx - s * 30, 194);
    lens.cubicTo(cx - s * 12, 189, cx + s * 20, 189, cx + s * 34, 193);
    lens.cubicTo(cx + s * 40, 210, cx + s * 34, 238, cx + s * 14, 242);
    lens.cubicTo(cx - s * 8, 246, cx - s * 26, 232, cx - s * 30, 214);
    lens.closeSubpath();
    return lens;
}

void drawSunglasses(QPainter &p) {
    // Arms back to the ears.
    p.setPen(QPen(kGoldDark, 4, Qt::SolidLine, Qt::RoundCap));
    // The arms are drawn before the lenses, so the lens frames cover their inner ends.
    p.drawLine(QPointF(128, 197), QPointF(108, 204));
    p.drawLine(QPointF(252, 197), QPointF(272, 204));
    for (const bool left : {true, false}) {
        const QPainterPath lens = lensPath(left);
        // The gradient spans y 190 to 246. Its stops at 0.62 and 0.80 fall near y 225 and y 235,
        // so the lower part of each lens turns from near-black to red and orange.
        QLinearGradient glass(0, 190, 0, 246);
        glass.setColorAt(0.0, QColor(0x05, 0x07, 0x0c));
        glass.setColorAt(0.50, QColor(0x1a, 0x20, 0x2c));
        glass.setColorAt(0.62, QColor(0x8a, 0x1a, 0x0c));
        glass.setColorAt(0.80, QColor(0xe0, 0x6a, 0x1c));
        glass.setColorAt(1.0, QColor(0x3a, 0x0a, 0x06));
        p.setPen(QPen(kGold, 3.5));
        p.setBrush(glass);
        p.drawPath(lens);
        // Highlights.
        p.save();
        p.setClipPath(lens);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        // These must match the lens centres that lensPath computes (152 and 228). The clip to the
        // lens keeps the two slanted highlight bands inside the glass.
        const double cx = left ? 152 : 228;
        QPainterPath streak;
        streak.moveTo(cx - 18, 230);
        streak.lineTo(cx - 8, 230);
        streak.lineTo(cx + 16, 194);
        streak.lineTo(cx + 6, 194);
        streak.closeSubpath();
        p.drawPath(streak);
        p.setBrush(QColor(255, 255, 255, 90));
        QPainterPath thin;
        thin.moveTo(cx - 2, 234);
        thin.lineTo(cx + 2, 234);
        thin.lineTo(cx + 24, 200);
        thin.lineTo(cx + 20, 200);
        thin.closeSubpath();
        p.drawPath(thin);
        p.restore();
    }
    // Double bridge.
    p.setPen(QPen(kGold, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(160, 193), QPointF(220, 193));
    QPainterPath bridge;
    bridge.moveTo(176, 204);
    bridge.cubicTo(184, 198, 196, 198, 204, 204);
    p.drawPath(bridge);
}

// The cap is drawn after the head and glasses, so its band and glossy peak cover the face
// outline's flat top at y 140 and the top of the hair.
void drawCap(QPainter &p) {
    // Crown of the peaked cap, wider than the head.
    QPainterPath crown;
    crown.moveTo(108, 142);
    crown.cubicTo(80, 120, 60, 92, 66, 74);
    crown.cubicTo(90, 44, 290, 44, 314, 74);
    crown.cubicTo(320, 92, 300, 120, 272, 142);
    crown.closeSubpath();
    QLinearGradient cloth(60, 0, 320, 0);
    cloth.setColorAt(0.0, kOliveLight);
    cloth.setColorAt(0.5, kOlive);
    cloth.setColorAt(1.0, kOliveDark);
    p.setPen(ink(4));
    p.setBrush(cloth);
    p.drawPath(crown);
    // Top ridge lit from above.
    p.setPen(QPen(QColor(0x8c, 0x96, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath ridge;
    ridge.moveTo(86, 68);
    ridge.cubicTo(120, 54, 260, 54, 294, 68);
    p.drawPath(ridge);
    // Band.
    QPainterPath band;
    band.moveTo(104, 116);
    band.cubicTo(150, 128, 230, 128, 276, 116);
    band.lineTo(272, 146);
    band.cubicTo(230, 156, 150, 156, 108, 146);
    band.closeSubpath();
    p.setPen(ink(3));
    p.setBrush(QColor(0x2a, 0x2c, 0x1a));
    p.drawPath(band);
    p.setPen(QPen(kGold, 2));
    QPainterPath cord;
    cord.moveTo(108, 128);
    cord.cubicTo(150, 138, 230, 138, 272, 128);
    p.drawPath(cord);
    // Badge: a gold star in a wreath above the band.
    p.setPen(QPen(kGoldDark, 1.5));
    p.setBrush(goldGradient({0, 70}, {0, 120}));
    // Five leaves per side, at angles 38, 62, 86, 110 and 134 degrees on a circle of radius 24
    // around the star centre (190, 92); side mirrors the x offset. On the right, the first leaf
    // lands near (204.8, 110.9) and the last near (207.3, 75.3).
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 5; ++i) {
            // Leaves on an arc under the star, laid along the arc.
            const double a = (38.0 + i * 24.0) * std::numbers::pi / 180.0;
            p.save();
            p.translate(190 + side * 24 * std::sin(a), 92 + 24 * std::cos(a));
            // atan2(-sin a, side * cos a) is the direction of the circle's tangent at that point,
            // mirrored by side. So each leaf's long axis (radius 7) lies along the arc.
            p.rotate(std::atan2(-std::sin(a), side * std::cos(a)) * 180.0 / std::numbers::pi);
            p.drawEllipse(QPointF(0, 0), 7, 3.4);
            p.restore();
        }
    }
    // The star is drawn after the leaves so it overlaps their inner ends. It keeps the gold
    // gradient brush set before the loop.
    p.setPen(QPen(kGoldDark, 1.5));
    p.drawPath(starPath({190, 92}, 20, 8.5));
    p.setBrush(QColor(0xc0, 0x18, 0x10));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(190, 94), 4.5, 4.5);
    // Glossy black peak with gold oak leaves.
    QPainterPath peak;
    peak.moveTo(100, 146);
    peak.cubicTo(150, 156, 230, 156, 280, 146);
    peak.cubicTo(276, 168, 250, 182, 190, 184);
    peak.cubicTo(130, 182, 104, 168, 100, 146);
    peak.closeSubpath();
    QLinearGradient gloss(0, 146, 0, 184);
    gloss.setColorAt(0.0, QColor(0x30, 0x30, 0x34));
    gloss.setColorAt(0.35, QColor(0x0a, 0x0a, 0x0c));
    gloss.setColorAt(1.0, QColor(0x02, 0x02, 0x02));
    p.setPen(ink(3.5));
    p.setBrush(gloss);
    p.drawPath(peak);
    p.setPen(QPen(kGoldDark, 1));
    p.setBrush(goldGradient({0, 152}, {0, 172}));
    // Twelve leaves at evenly spaced t from 1/24 to 23/24. So x runs from 124 to 256, and y
    // follows a shallow arch from about 160.8 at the ends to about 166 near the middle, along the
    // peak's lower part. The tilt alternates between -35 and 35 degrees, which makes a zigzag.
    for (int i = 0; i < 12; ++i) {
        const double t = (i + 0.5) / 12.0;
        const double x = 118 + t * 144;
        const double y = 160 + 6 * std::sin(t * std::numbers::pi);
        p.save();
        p.translate(x, y);
        p.rotate(i % 2 == 0 ? -35 : 35);
        p.drawEllipse(QPointF(0, 0), 6.5, 3.2);
        p.restore();
    }
    p.setPen(QPen(QColor(255, 255, 255, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath shine;
    shine.moveTo(130, 170);
    shine.cubicTo(160, 178, 220, 178, 250, 170);
    p.drawPath(shine);
}

// The cigar is drawn in its own frame: the origin sits at (214, 293), near the mouth's right end
// at (222, 293), and the frame is turned 17 degrees clockwise with the body along +x. In that
// frame the body spans x -6 to 86, the band 16 to 28, the ash 78 to 90, and the glow is centred at
// x 92.
void drawCigar(QPainter &p, bool smoke) {
    p.save();
    p.translate(214, 293);
    p.rotate(17);
    // Body.
    QLinearGradient leaf(0, -8, 0, 8);
    leaf.setColorAt(0.0, QColor(0xa0, 0x6a, 0x3a));
    leaf.setColorAt(0.5, QColor(0x6e, 0x42, 0x22));
    leaf.setColorAt(1.0, QColor(0x3c, 0x22, 0x10));
    p.setPen(ink(3));
    p.setBrush(leaf);
    p.drawRoundedRect(QRectF(-6, -8, 92, 16), 7, 7);
    // Band.
    p.setBrush(QColor(0xb0, 0x16, 0x10));
    p.drawRect(QRectF(16, -8, 12, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawRect(QRectF(19, -8, 6, 16));
    // Ash and the glowing tip.
    p.setPen(ink(2.5));
    p.setBrush(QColor(0x8c, 0x86, 0x7e));
    p.drawRoundedRect(QRectF(78, -8, 12, 16), 4, 4);
    p.setPen(Qt::NoPen);
    QRadialGradient glow(QPointF(92, 0), 26);
    glow.setColorAt(0.0, QColor(255, 200, 80, 220));
    glow.setColorAt(0.3, QColor(255, 90, 20, 150));
    glow.setColorAt(1.0, QColor(255, 40, 0, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(92, 0), 26, 26);
    p.setBrush(QColor(0xff, 0x7a, 0x1a));
    p.drawRoundedRect(QRectF(88, -7, 5, 14), 2, 2);
    // Restoring here, before the early return, leaves the painter balanced whether or not smoke is
    // drawn. It also means the smoke below is drawn in unrotated coordinates, so it rises straight
    // up.
    p.restore();
    if (!smoke) {
        return;
    }
    // Smoke curling up from the tip.
    p.save();
    p.setBrush(Qt::NoBrush);
    // Maps the local point (92, 0) through the same translate and rotate by hand: 214 + 92 cos 17°
    // ≈ 302.0 and 293 + 92 sin 17° ≈ 319.9. If the cigar's position or angle changes above, this
    // must change with it.
    const QPointF tip(214 + 92 * std::cos(17 * std::numbers::pi / 180), 293 + 92 * std::sin(17 * std::numbers::pi / 180));
    // Three wisps, each swaying wider, reaching higher and fading more. k = 0, 1 and 2 give alpha
    // 70, 52 and 34, widths 7, 5.5 and 4, and ends 250, 270 and 290 above the tip, near y 70, 50
    // and 30, still inside the box.
    for (int k = 0; k < 3; ++k) {
        QPainterPath wisp;
        wisp.moveTo(tip + QPointF(k * 2, -8));
        const double sway = 14 + k * 6;
        wisp.cubicTo(tip + QPointF(-sway, -50 - k * 8), tip + QPointF(sway + 10, -90), tip + QPointF(6 + k * 4, -130 - k * 10));
        wisp.cubicTo(tip + QPointF(-sway - 14, -170), tip + QPointF(sway + 24, -200 - k * 12), tip + QPointF(10 - k * 8, -250 - k * 20));
        p.setPen(QPen(QColor(200, 200, 205, 70 - k * 18), 7 - k * 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(wisp);
    }
    p.restore();
}

} // namespace

// Saves and restores the caller's painter, so the antialiasing hint, pens and brushes set here do
// not leak out. The parts must run in this order because each paints over the last: body, head,
// glasses, cap, then the cigar over the mouth. smoke only decides whether the wisps are added.
void drawGeneral(QPainter &p, bool smoke) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    drawJacket(p);
    drawHead(p);
    drawSunglasses(p);
    drawCap(p);
    drawCigar(p, smoke);
    p.restore();
}

} // namespace art
