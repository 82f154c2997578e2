// SPDX-License-Identifier: MIT
// The headquarters screen and the mission briefing, 800 x 600 each.
//
// The window lays its own widgets over parts of these screens, so some
// areas are left plain black on purpose:
//   headquarters: the three buttons over x 96-289, y 200-369, and the
//                 credits line over x 56-257, y 560-577;
//   briefing:     the "Back To Headquarters" button over x 272-521, y 544-585.
#include "art.h"
#include "general.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace art {
namespace {

// Paints the headquarters and briefing screens into RGB32 images at a device-pixel scale, while
// every coordinate stays in 800 x 600 window pixels. Each public function starts from blankScreen
// and opens one QPainter. It then calls helpers in a fixed order, and later drawing covers earlier
// drawing: on headquarters the radar lies under the general, and the title lies over both. The
// briefing screen is laid out in three columns from the top down. A running y takes each
// paragraph's used height, so wrapped text pushes the next item down.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Three reds for text, rules and frames. The bright one marks the subheading and arrow glyphs, and
// the dim one marks rules and outer frames.
const QColor kRed(0xff, 0x2a, 0x1a);
const QColor kRedBright(0xff, 0x4a, 0x36);
const QColor kRedDim(0xa8, 0x12, 0x0a);
const QColor kGold(0xe8, 0xb8, 0x48);

// Sizes are set in pixels, not points, so text keeps its size in window pixels whatever the
// screen's dpi.
QFont font(const QString &family, int pixels, int weight = QFont::Normal, bool italic = false) {
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont sans(int pixels, int weight = QFont::Normal) { return font("Liberation Sans", pixels, weight); }
QFont serif(int pixels, int weight = QFont::Normal, bool italic = false) {
    return font("Liberation Serif", pixels, weight, italic);
}

// A screen drawn at `scale` device pixels to each of the window's pixels.
QImage blankScreen(int scale) {
    // The image holds scale times as many pixels per side. The device pixel ratio lets QPainter
    // keep working in 800 x 600 logical units. The black fill also leaves the widget areas black.
    QImage img(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::black);
    return img;
}

// Text in a box, word-wrapped; returns the height it took.
double paragraph(QPainter &p, const QFont &f, const QColor &c, const QRectF &box, const QString &text,
                 int flags = Qt::AlignLeft) {
    // drawText reports the rectangle the laid-out text really used. The result is the text's
    // height, not the box's, so a one-line title in a tall box advances y by one line only.
    p.setFont(f);
    p.setPen(c);
    QRectF used;
    p.drawText(box, flags | Qt::TextWordWrap, text, &used);
    return used.height();
}

// ---------------------------------------------------------------- headquarters

void drawTitle(QPainter &p) {
    // The glyphs become one path, so the same outline can be filled again and again for the
    // extrusion and then stroked and gold-filled on top.
    QFont f = font("Liberation Sans", 88, QFont::Black);
    f.setWeight(QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath letters;
    letters.addText(QPointF(36, 114), f, "TARNWICK");
    p.setRenderHint(QPainter::Antialiasing);
    // Deep red extrusion, darkest at the back.
    for (int i = 8; i >= 1; --i) {
        // Copies are drawn from the farthest (i = 8, shifted 6.4 right and 8 down) to the nearest,
        // so nearer ones cover farther ones. The shade rises from 0x50 at i = 8 to 0x50 + 7 * 0x12
        // = 0xce at i = 1.
        const int shade = 0x50 + (8 - i) * 0x12;
        p.fillPath(letters.translated(i * 0.8, i), QColor(shade, 0, 0));
    }
    // The gradient runs down from y 40 to y 120, which spans the letters above their baseline at
    // 114. It has a darker band between 0.45 and 0.55.
    QLinearGradient gold(0, 40, 0, 120);
    gold.setColorAt(0.00, QColor(0xff, 0xf2, 0xb0));
    gold.setColorAt(0.45, QColor(0xf0, 0xc0, 0x48));
    gold.setColorAt(0.55, QColor(0xc8, 0x8a, 0x1c));
    gold.setColorAt(1.00, QColor(0xff, 0xd8, 0x6a));
    // drawPath strokes with the pen and fills with the brush in one call. The result is red-edged
    // gold letters over the extrusion.
    p.setPen(QPen(QColor(0xd8, 0x10, 0x08), 2.5));
    p.setBrush(gold);
    p.drawPath(letters);
}

void drawSubtitle(QPainter &p) {
    QFont f = sans(21, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    const QString text = "MINE FIELD COMMAND";
    // horizontalAdvance counts the 5 px spacing after the last letter, so that 5 px is taken off
    // to make the gold rules end where the text ends.
    const double width = QFontMetricsF(f).horizontalAdvance(text) - 5;
    const double left = 40;
    const double top = 138;
    // Antialiasing is off for the rules so the 2 px bars land on whole pixels, then back on for
    // the text.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(left, top, width, 2), kGold);
    p.fillRect(QRectF(left, top + 34, width, 2), kGold);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    p.setPen(kRed);
    p.drawText(QPointF(left, top + 26), text);
}

void drawRadar(QPainter &p, QPointF centre) {
    // save and restore keep the pen, brush and hints set here from leaking into the caller's later
    // drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The glow fades to black exactly at the disc's radius of 290, so the disc's edge merges into
    // the black screen.
    QRadialGradient glow(centre, 290);
    glow.setColorAt(0.0, QColor(0x70, 0x06, 0x02));
    glow.setColorAt(0.55, QColor(0x30, 0x02, 0x00));
    glow.setColorAt(1.0, QColor(0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, 290, 290);
    p.setBrush(Qt::NoBrush);
    // Rings at radii 90, 150, 210 and 270.
    for (int r = 90; r <= 270; r += 60) {
        p.setPen(QPen(QColor(0x80, 0x10, 0x08, 150), 1.5));
        p.drawEllipse(centre, r, r);
    }
    p.setPen(QPen(QColor(0x80, 0x10, 0x08, 120), 1.2));
    // The axes reach 275, just past the outer ring at 270.
    p.drawLine(centre - QPointF(275, 0), centre + QPointF(275, 0));
    p.drawLine(centre - QPointF(0, 275), centre + QPointF(0, 275));
    // Tick marks round the outer ring.
    for (int i = 0; i < 72; ++i) {
        // There are 72 ticks, 5 degrees apart. Every sixth one (each 30 degrees) starts at 258
        // instead of 264, so it is twice as long: 12 instead of 6.
        const double a = i * 5.0 * M_PI / 180.0;
        const double inner = (i % 6 == 0) ? 258 : 264;
        p.drawLine(centre + QPointF(inner * std::cos(a), inner * std::sin(a)),
                   centre + QPointF(270 * std::cos(a), 270 * std::sin(a)));
    }
    p.restore();
}

// ---------------------------------------------------------------- briefing

QImage tintedRed(const QImage &src) {
    // The image is converted so each scanline can be read as QRgb words. Luminance becomes a
    // red-heavy colour: a white pixel with lum 255 gives r = min(255, 369) = 255, g = 40 and b =
    // 25. Alpha is kept, so transparent areas stay transparent.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const double lum = 0.30 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
            const int r = std::min(255, static_cast<int>(lum * 1.45));
            const int g = static_cast<int>(lum * 0.16);
            const int b = static_cast<int>(lum * 0.10);
            line[x] = qRgba(r, g, b, qAlpha(c));
        }
    }
    return out;
}

void drawFace(QPainter &p, const QRectF &frame, int scale) {
    // The general's head, drawn at size and toned down to red.
    const QRectF crop(52, 36, 276, 300);
    // The head is drawn into its own transparent image at device resolution, so it can be tinted
    // as a whole. A 150 x 163 frame at scale 2 gives a 300 x 326 image.
    QImage head(frame.size().toSize() * scale, QImage::Format_ARGB32_Premultiplied);
    head.setDevicePixelRatio(scale);
    head.fill(Qt::transparent);
    {
        // The inner painter must end before head is read, and the closing brace of this block ends
        // it.
        QPainter hp(&head);
        hp.scale(frame.width() / crop.width(), frame.height() / crop.height());
        // The translation comes after the scale, so it acts in scaled units and the crop's
        // top-left lands on the image's origin.
        hp.translate(-crop.topLeft());
        drawGeneral(hp, false);
    }
    p.drawImage(frame.topLeft(), tintedRed(head));
    // Frames at 6 and 10 px outside the picture, without antialiasing so the 2 px and 1 px lines
    // stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kRed, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(-6, -6, 6, 6));
    p.setPen(QPen(kRedDim, 1));
    p.drawRect(frame.adjusted(-10, -10, 10, 10));
}

void drawArrowKeys(QPainter &p, QPointF topLeft) {
    const double k = 30;
    const double gap = 4;
    // An inverted T of 30 px keys with 4 px gaps: up on top in the middle, then left, down and
    // right below it. The whole block is 98 x 64.
    const QPointF keys[4] = {{k + gap, 0}, {0, k + gap}, {k + gap, k + gap}, {2 * (k + gap), k + gap}};
    // The arrow path points along +x. Because Qt's y axis points down, -90 turns it up, 180 left
    // and 90 down, matching keys in order.
    const double angles[4] = {-90, 180, 90, 0};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        const QRectF r(topLeft + keys[i], QSizeF(k, k));
        p.setPen(QPen(kRed, 2));
        p.setBrush(QColor(0x30, 0x04, 0x02));
        p.drawRoundedRect(r, 5, 5);
        // The inner save undoes each key's translate and rotate before the next key is drawn.
        p.save();
        p.translate(r.center());
        p.rotate(angles[i]);
        QPainterPath arrow;
        arrow.moveTo(9, 0);
        arrow.lineTo(-5, -8);
        arrow.lineTo(-5, 8);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kRedBright);
        p.drawPath(arrow);
        p.restore();
    }
    p.restore();
}

} // namespace

QImage headquartersScreen(int scale) {
    QImage img = blankScreen(scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The radar comes first so everything after it draws over it.
    drawRadar(p, QPointF(622, 300));
    p.save();
    // drawGeneral draws at its own origin. The translation places it, and restore keeps the
    // translation from moving the title.
    p.translate(428, 70);
    drawGeneral(p, true);
    p.restore();
    drawTitle(p);
    drawSubtitle(p);
    // A line of purpose under the buttons.
    QFont motto = serif(19, QFont::Normal, true);
    paragraph(p, motto, kRed, QRectF(40, 410, 330, 80),
              "Ten control systems.\nOne tank.\nNo second chance.");
    // The painter must end before img is returned, since it still paints on it.
    p.end();
    return img;
}

QImage briefingScreen(int scale) {
    QImage img = blankScreen(scale);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Heading.
    QFont heading = sans(50, QFont::Bold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    // A box as wide as the screen, with AlignHCenter, centres the heading on the 800 px screen.
    paragraph(p, heading, kRed, QRectF(0, 8, kWidth, 60), "MISSION BRIEFING", Qt::AlignHCenter);
    QFont sub = sans(17, QFont::Bold);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    paragraph(p, sub, kRedBright, QRectF(0, 66, kWidth, 24), "OPERATION TARNWICK: SMASH ALL TEN CONTROL SYSTEMS",
              Qt::AlignHCenter);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(30, 96, 740, 2), kRedDim);

    const QFont section = sans(16, QFont::Bold);
    const QFont body = serif(16);
    const QFont small = sans(14);
    const QFont smallBold = sans(14, QFont::Bold);

    // Left: the story.
    double y = 112;
    // Each paragraph adds its real height plus a gap to y, so the next one starts just below
    // however many lines it wrapped to.
    y += paragraph(p, section, kRed, QRectF(30, y, 240, 24), "THE SITUATION") + 6;
    const QStringList story = {
        "Commander,",
        "the enemy has sown the Tarnwick valley with a mine field and handed it to ten automatic control "
        "systems. From their grey cabinets they arm the mines and call down the guns that shell the "
        "valley day and night.",
        "While a single one of them stands, no convoy of ours can cross.",
        "Your tank is the only vehicle we could bring through. Find all ten control systems and smash "
        "every one of them by driving straight into it. When the last one falls, the field is dead and "
        "the valley is ours.",
    };
    for (const QString &text : story) {
        y += paragraph(p, body, kRed, QRectF(30, y, 240, 300), text) + 9;
    }

    // Centre: the commander, then the two dangers.
    drawFace(p, QRectF(325, 118, 150, 163), scale);
    // drawFace leaves antialiasing off, so it is turned back on for the caption.
    p.setRenderHint(QPainter::Antialiasing);
    paragraph(p, serif(14, QFont::Normal, true), kRed, QRectF(290, 296, 220, 20), "General Ashby, commanding",
              Qt::AlignHCenter);
    // The centre column restarts at 324, under the caption box that ends at 316.
    y = 324;
    y += paragraph(p, section, kRed, QRectF(295, y, 210, 24), "ARTILLERY") + 2;
    y += paragraph(p, small, kRed, QRectF(295, y, 212, 120),
                   "The enemy guns never stop. Every few seconds a shell lands somewhere on the field.") + 10;
    y += paragraph(p, section, kRed, QRectF(295, y, 210, 24), "MINES") + 2;
    // No-break spaces inside the quotation keep the warning on one line when the paragraph wraps.
    paragraph(p, small, kRed, QRectF(295, y, 212, 120),
              "Buried mines look just like grass. When one is near, your tank warns you: "
              "\u201cWarning:\u00a0Mine\u00a0close\u00a0by\u201d.");

    // Right: what the ground shows.
    y = 112;
    paragraph(p, section, kRed, QRectF(530, y, 240, 24), "LEGEND");
    struct Entry {
        QImage tile;
        QString name;
        QString text;
    };
    const Entry entries[3] = {
        {rockTile(scale), "ROCKS", "Your vehicle cannot pass them."},
        {mudTile(scale), "MUD", "Slippery mud. It may send your vehicle out of control."},
        {controlSystemTile(scale), "CONTROL SYSTEM", "Destroy it by driving into it."},
    };
    // Entries start under the LEGEND heading and sit 84 px apart, leaving 20 px below each 64 px
    // tile.
    y = 142;
    for (const Entry &e : entries) {
        // The board tile itself, pixels doubled.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The tile is stretched to twice its side with FastTransformation, so each pixel becomes a
        // 2 x 2 block. At scale 1 it goes from 32 to 64 pixels, and at scale 2 from 64 to 128.
        QImage doubled = e.tile.scaled(64 * scale, 64 * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Without this ratio the 128 px image would cover 128 logical pixels at scale 2 instead of
        // 64.
        doubled.setDevicePixelRatio(scale);
        p.drawImage(QPointF(530, y), doubled);
        p.setPen(QPen(kRedDim, 1));
        p.setBrush(Qt::NoBrush);
        // The frame sits 2 px outside the 64 px tile on each side.
        p.drawRect(QRectF(528, y - 2, 67, 67));
        p.setRenderHint(QPainter::Antialiasing);
        // The name's height h puts the description directly under it.
        const double h = paragraph(p, smallBold, kRed, QRectF(608, y + 2, 165, 20), e.name);
        paragraph(p, small, kRed, QRectF(608, y + 4 + h, 165, 60), e.text);
        y += 84;
    }
    // After three entries y is 142 + 3 * 84 = 394, and 398 after this gap.
    y += 4;
    paragraph(p, section, kRed, QRectF(530, y, 240, 24), "CONTROLS");
    drawArrowKeys(p, QPointF(530, y + 28));
    // The keys end at 530 + 98 = 628, so the text starts 12 px to their right.
    paragraph(p, small, kRed, QRectF(640, y + 28, 135, 70), "Drive the tank with the arrow keys.");

    // Closing warning.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The warning lines below end by y 541, above the button area that starts at 544.
    p.fillRect(QRectF(30, 497, 740, 2), kRedDim);
    p.setRenderHint(QPainter::Antialiasing);
    paragraph(p, sans(17, QFont::Bold), kRed, QRectF(30, 501, 740, 24),
              "WARNING: one mine or one shell is enough to destroy your tank.", Qt::AlignHCenter);
    paragraph(p, serif(16, QFont::Normal, true), kRed, QRectF(30, 521, 740, 20),
              "There is no second tank. Good luck, Commander.", Qt::AlignHCenter);
    p.end();
    return img;
}

} // namespace art
