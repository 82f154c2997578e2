// SPDX-License-Identifier: MIT
// A contact sheet: every picture at 100 % and at 200 % (pixels doubled,
// never smoothed) beside the same picture drawn at twice the size (@2x),
// each labelled with its file name, and a sample board so the tiles can be
// judged side by side.
#include "art.h"
#include "paint.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <vector>

namespace art {
namespace {

// Builds one large grey contact sheet from the picture files in a directory plus a random sample
// board. contactSheet collects Sections of labelled Items, each image loaded from disk and either
// kept or pixel-doubled. It then makes two passes: a layout pass gives each item a position in
// rows that wrap at the sheet width and so learns the total height, and a paint pass draws titles,
// images and labels there. Placed records point into the sections' item vectors, so sections must
// not change between the passes. A file that fails to load is a null image of size 0 x 0, so it
// takes only its label's space.
struct Item {
    QString label;
    QImage image;
};

QImage doubled(const QImage &img) {
    // FastTransformation takes the nearest pixel, so each pixel becomes an exact 2 x 2 block.
    return img.scaled(img.width() * 2, img.height() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage sampleBoard(const QString &dir) {
    auto load = [&dir](const QString &name) { return QImage(QDir(dir).filePath(name)); };
    const QImage grass = load("image1-grass.bmp");
    const std::vector<QImage> scenery = {load("image2-mud.bmp"), load("image3-rock.bmp")};
    const std::vector<QImage> specials = {
        load("image10-control-system.bmp"), load("image4-tank-up.bmp"),   load("image5-tank-right.bmp"),
        load("image6-tank-down.bmp"),       load("image7-tank-left.bmp"), load("image9-0-blast.bmp"),
        load("image9-1-blast.bmp"),         load("image9-2-blast.bmp"),   load("image9-3-blast.bmp"),
        load("image9-4-blast.bmp"),         load("image9-5-blast.bmp")};
    // 20 x 17 cells of kTile pixels each.
    QImage board(20 * kTile, 17 * kTile, QImage::Format_RGB32);
    QPainter p(&board);
    Rng rng(2024);
    for (int row = 0; row < 17; ++row) {
        for (int col = 0; col < 20; ++col) {
            // One draw per cell decides what goes there. Below 0.07 is mud (7 %), up to 0.15 rock
            // (8 %), and up to 0.20 a special tile (5 %); the rest is grass (80 %).
            const double r = rng.unit();
            const QImage *tile = &grass;
            if (r < 0.07) {
                tile = &scenery[0];
            } else if (r < 0.15) {
                tile = &scenery[1];
            } else if (r < 0.20) {
                // A second draw picks one of the 11 special tiles.
                tile = &specials[static_cast<std::size_t>(rng.below(static_cast<int>(specials.size())))];
            }
            p.drawImage(col * kTile, row * kTile, *tile);
        }
    }
    return board;
}

} // namespace

QImage contactSheet(const QString &pictureDir) {
    const QDir dir(pictureDir);
    const QStringList tiles = {"image1-grass.bmp",       "image2-mud.bmp",         "image3-rock.bmp",
                               "image4-tank-up.bmp",     "image5-tank-right.bmp",  "image6-tank-down.bmp",
                               "image7-tank-left.bmp",   "image9-0-blast.bmp",     "image9-1-blast.bmp",
                               "image9-2-blast.bmp",     "image9-3-blast.bmp",     "image9-4-blast.bmp",
                               "image9-5-blast.bmp",     "image10-control-system.bmp", "icon-32.png"};
    const QStringList outcomes = {"image11-victory.bmp", "image12-failure.bmp"};
    QStringList icons;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One path per icon size, from 16 to 256.
        icons << QString("icons/%1/tarnwick.png").arg(size);
    }
    const QStringList screens = {"picture1-headquarters.jpg", "picture2-briefing.jpg"};

    struct Section {
        QString title;
        std::vector<Item> items;
    };
    std::vector<Section> sections;
    // Loads every named file into one new section. Sections are appended in call order, which is
    // their order on the sheet.
    auto section = [&](const QString &title, const QStringList &names, bool twice) {
        Section s{title, {}};
        for (const QString &name : names) {
            QImage img(dir.filePath(name));
            img.setDevicePixelRatio(1); // "@2x" files are shown pixel for pixel
            s.items.push_back({name, twice ? doubled(img) : img});
        }
        sections.push_back(s);
    };
    section("Tiles and window icon, 100 %", tiles, false);
    section("Tiles and window icon, 200 %", tiles, true);
    auto drawnTwice = [](const QStringList &names) {
        QStringList twice;
        for (const QString &name : names) {
            if (!name.startsWith("icon")) {
                twice << QString(name).insert(name.lastIndexOf('.'), "@2x");
            }
        }
        return twice;
    };
    section("Tiles drawn at twice the size (@2x), 100 %", drawnTwice(tiles), false);
    section("Outcome pictures, 100 % and 200 %", outcomes, false);
    // The doubled outcome pictures are appended to the section just made, after its 100 % items.
    for (const QString &name : outcomes) {
        sections.back().items.push_back({name + " (200 %)", doubled(QImage(dir.filePath(name)))});
    }
    section("Outcome pictures drawn at twice the size (@2x), 100 %", drawnTwice(outcomes), false);
    section("Desktop icons, 100 %", icons, false);
    section("Screens, 100 %", screens, false);
    // Each screen gets its own 200 % section and @2x section, in turn.
    for (const QString &name : screens) {
        section("Screens, 200 %", {name}, true);
        section("Screens drawn at twice the size (@2x), 100 %", drawnTwice({name}), false);
    }
    const QImage board = sampleBoard(pictureDir);
    sections.push_back({"Sample board, 20 x 17 tiles, 100 %", {{"random tiles, mostly grass", board}}});
    sections.push_back({"Sample board, 200 %", {{"random tiles, mostly grass", doubled(board)}}});

    const int width = 1680;
    const int margin = 24;
    const int gap = 20;
    QFont titleFont("Liberation Sans", 20, QFont::Bold);
    QFont labelFont("Liberation Sans", 10);
    titleFont.setPixelSize(22);
    labelFont.setPixelSize(13);
    const QFontMetrics labelMetrics(labelFont);
    // The label line's height plus 6 px of space.
    const int labelHeight = labelMetrics.height() + 6;

    // Lay out once to learn the height, then paint.
    struct Placed {
        QPoint at;
        const Item *item;
    };
    std::vector<std::pair<QPoint, QString>> titles;
    std::vector<Placed> placed;
    // The first section starts 40 px below the top margin, under the sheet's heading.
    int y = margin + 40;
    for (const Section &s : sections) {
        // The title's baseline is 24 px below the section's top, and the items begin 40 px down.
        titles.emplace_back(QPoint(margin, y + 24), s.title);
        y += 40;
        int x = margin;
        int rowHeight = 0;
        for (const Item &item : s.items) {
            // An item takes the wider of its image and its label, so labels do not run into the
            // next item.
            const int w = std::max(item.image.width(), labelMetrics.horizontalAdvance(item.label));
            // A new row starts only when the item would cross the right margin and is not first in
            // its row. An item wider than the sheet therefore sits alone on its row instead of
            // leaving an empty one.
            if (x > margin && x + w > width - margin) {
                x = margin;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            // &item points into s.items, which stays in place because sections is not changed
            // after this loop.
            placed.push_back({QPoint(x, y), &item});
            x += w + gap;
            rowHeight = std::max(rowHeight, item.image.height() + labelHeight);
        }
        y += rowHeight + gap;
    }
    // The final y already includes the last row's gap, and margin adds the bottom border.
    QImage sheet(width, y + margin, QImage::Format_RGB32);
    sheet.fill(QColor(0x6b, 0x6b, 0x6b));
    QPainter p(&sheet);
    p.setPen(QColor(0xf4, 0xf4, 0xf4));
    p.setFont(titleFont);
    p.drawText(margin, margin + 22, "Tarnwick: every picture at 100 % and 200 % (doubled pixels), on grey");
    for (const auto &[at, text] : titles) {
        p.drawText(at, text);
    }
    p.setFont(labelFont);
    for (const Placed &pl : placed) {
        p.drawImage(pl.at, pl.item->image);
        // The baseline is ascent + 3 below the image, so the label's top sits 3 px under it.
        p.drawText(pl.at.x(), pl.at.y() + pl.item->image.height() + labelMetrics.ascent() + 3, pl.item->label);
    }
    return sheet;
}

} // namespace art
