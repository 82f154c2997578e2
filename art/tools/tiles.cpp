// SPDX-License-Identifier: MIT
// The board tiles, drawn pixel by pixel at 32 x 32 with no smoothing, and again at 64 x 64 for
// screens of twice the density: shapes, shading and texture are worked out anew for every
// pixel at that size, and the few hand-placed pixels (tank, cabinet, digits) keep their places
// on a grid of double pixels. Also the icons, the desktop one painted smooth with QPainter.
#include "art.h"
#include "paint.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace art {
namespace {

// Builds the board tiles, blast frames and icons at a scale s of 1 or 2, where a tile is kTile
// units square and each unit covers s x s device pixels. Textured surfaces visit every device
// pixel, map its centre to unit coordinates with unit(), and pick a palette colour from
// periodicNoise and unitHash, so a double-size tile is worked out anew, not enlarged. Hand-placed
// details go through Grid, which takes unit boxes and fills them s times larger. Mud, rocks,
// control system, tank and the last blast frame are drawn over the cached grass from grassTile.
// One explosion description drives all icons: it is sampled per pixel for the indexed icon and
// traced as polygons for the painted ones.
constexpr double kPi = std::numbers::pi;

QImage blankTile(int s, QImage::Format format = QImage::Format_RGB32) {
    QImage img(kTile * s, kTile * s, format);
    // Only ARGB32 tiles start transparent, so a sprite can later be laid over ground. Every other
    // format starts black.
    img.fill(format == QImage::Format_ARGB32 ? Qt::transparent : Qt::black);
    return img;
}

// The centre of device pixel i in the tile's 32 units.
double unit(int i, int s) { return (i + 0.5) / s - 0.5; }

// Hand-placed pixels in the tile's 32 units, each covering s x s device pixels.
struct Grid {
    // Held by reference, so drawing through a const Grid still writes into the caller's image.
    QImage &img;
    int s;
    void box(int x0, int y0, int x1, int y1, QRgb c) const {
        // Unit bounds are inclusive. The unit box from 3 to 4 becomes device corners 6 and 9 at s
        // = 2, and 3 and 4 at s = 1.
        fillBox(img, x0 * s, y0 * s, (x1 + 1) * s - 1, (y1 + 1) * s - 1, c);
    }
    void dot(int x, int y, QRgb c) const { box(x, y, x, y, c); }
    // Darkens the ground of unit (x, y), device pixel by device pixel.
    void shade(const QImage &ground, int x, int y, double f) const {
        for (int dy = 0; dy < s; ++dy) {
            for (int dx = 0; dx < s; ++dx) {
                // Reads from the untouched ground rather than img, so shading the same unit twice
                // gives the same colour instead of a darker one.
                img.setPixel(x * s + dx, y * s + dy, scaled(ground.pixel(x * s + dx, y * s + dy), f));
            }
        }
    }
};

// ---------------------------------------------------------------- grass

// Five greens, dark to light. Everything on the grass tile comes from here.
const std::array<QRgb, 6> kGrass = {rgb(0x2a5a20), rgb(0x336a26), rgb(0x3c7a2c),
                                    rgb(0x468a32), rgb(0x529a3a), rgb(0x67ae48)};

QImage makeGrass(int s) {
    QImage img = blankTile(s);
    const int size = kTile * s;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // At s = 1 pixel i maps to unit i. At s = 2 pixels 0 and 1 map to -0.25 and 0.25, both
            // inside unit 0.
            const double x = unit(px, s);
            const double y = unit(py, s);
            // Three noise layers with the sizes 16, 8 and 4, weighted 0.5, 0.3 and 0.2, plus a
            // small per-pixel hash term that breaks up flat areas.
            const double n = 0.50 * periodicNoise(x, y, 16, kTile, 11) +
                             0.30 * periodicNoise(x, y, 8, kTile, 12) +
                             0.20 * periodicNoise(x, y, 4, kTile, 13);
            const double v = n + 0.22 * (unitHash(px, py, 14) - 0.5);
            // Bands 0.16 wide start at 0.18: v = 0.40 gives 1 + floor(1.375) = 2. The clamp to 1
            // to 4 keeps kGrass[0] and kGrass[5] for the blades alone.
            int idx = 1 + static_cast<int>(std::floor((v - 0.18) / 0.16));
            idx = std::clamp(idx, 1, 4);
            img.setPixel(px, py, kGrass[static_cast<std::size_t>(idx)]);
        }
    }
    // Short blades, one device pixel wide: a light tip over a dark root. Coordinates wrap,
    // so a blade at the edge continues on the far side and the tiling stays whole.
    Rng rng(15);
    for (int i = 0; i < 26; ++i) {
        // Positions are picked on the unit grid and multiplied by s, so each blade keeps its place
        // at both scales.
        const int x = rng.below(kTile) * s;
        const int y = rng.below(kTile) * s;
        const int len = 1 + rng.below(2);
        // The lean is -1, 0 or 1 device pixel and shifts only the tip.
        const int lean = rng.below(3) - 1;
        auto put = [&img, size](int px, int py, QRgb c) {
            // Adding size before the second modulo maps negative coordinates, such as a tip
            // leaning left from x 0, to the far side.
            img.setPixel(((px % size) + size) % size, ((py % size) + size) % size, c);
        };
        for (int k = 0; k < s; ++k) {
            // The dark root fills the s pixels just below the blade's base.
            put(x, y + s + k, kGrass[0]);
        }
        // The blade rises len * s pixels from row y + s - 1, and its top s pixels are the tip.
        // With s = 2 and len 2, k = 0 and 1 form the body and k = 2 and 3 the tip.
        for (int k = 0; k < len * s; ++k) {
            const bool tip = k >= (len - 1) * s;
            put(x + (tip ? lean : 0), y + s - 1 - k, tip ? kGrass[5] : kGrass[4]);
        }
    }
    return img;
}

// ---------------------------------------------------------------- mud

QImage makeMud(const QImage &grass, int s) {
    QImage img = grass.copy();
    const Grid grid{img, s};
    const int size = kTile * s;
    const std::array<QRgb, 6> mud = {rgb(0x3c240e), rgb(0x52331a), rgb(0x654023),
                                     rgb(0x774d2b), rgb(0x8c613a), rgb(0xab8556)};
    const double cx = 15.5;
    const double cy = 16.0;
    // The base radius of 13 is bent by three sines whose amplitudes add up to 0.21, so the outline
    // always lies between 10.27 and 15.73 units from the centre.
    auto radius = [](double a) {
        return 13.0 * (1.0 + 0.10 * std::sin(3 * a + 0.7) + 0.07 * std::sin(5 * a + 2.1) +
                       0.04 * std::sin(7 * a + 1.0));
    };
    const double edge = 1.2 / s;  // the rim is as thin as the pixels allow
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double x = unit(px, s);
            const double y = unit(py, s);
            const double dx = x - cx;
            const double dy = y - cy;
            const double d = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            const double r = radius(a);
            if (d > r) {
                // A damp, darker fringe on the grass just outside the mud.
                if (d < r + edge && unitHash(px, py, 21) < 0.55) {
                    img.setPixel(px, py, kGrass[0]);
                }
                continue;
            }
            QRgb c;
            // Pixels within edge of the outline take the darkest mud as a rim. Inside, noise picks
            // from mud[1] to mud[3], which leaves mud[4] and mud[5] for the rut's highlight and
            // the shine.
            if (d > r - edge) {
                c = mud[0];
            } else {
                const double n = periodicNoise(x, y, 4, kTile, 22) + 0.25 * (unitHash(px, py, 23) - 0.5);
                // The cast truncates: n = 0.5 gives 1 + int(1.6) = 2.
                const int idx = std::clamp(1 + static_cast<int>(n * 3.2), 1, 3);
                c = mud[static_cast<std::size_t>(idx)];
            }
            img.setPixel(px, py, c);
        }
    }
    // A spiral rut that tells the player this ground turns a vehicle round.
    for (double t = 0.9; t < 4.6 * kPi; t += 0.02 / s) {
        const double r = 1.2 + 0.72 * t;
        // This is the inverse of unit(): the spiral point in units is rounded to the nearest
        // device pixel.
        const int px = static_cast<int>(std::lround((cx + r * std::cos(t) + 0.5) * s - 0.5));
        const int py = static_cast<int>(std::lround((cy + r * std::sin(t) + 0.5) * s - 0.5));
        const double x = unit(px, s);
        const double y = unit(py, s);
        const double above = unit(py - 1, s);
        const double d = std::hypot(x - cx, y - cy);
        // The rut is plotted only where it is at least 2 units inside the outline, so it never
        // reaches the rim.
        if (d < radius(std::atan2(y - cy, x - cx)) - 2.0) {
            img.setPixel(px, py, mud[0]);
            // The pixel above gets a light edge unless it is itself rut, or lies within 2 units of
            // the outline.
            if (img.pixel(px, py - 1) != mud[0] &&
                d < radius(std::atan2(above - cy, x - cx)) - 2.0) {
                img.setPixel(px, py - 1, mud[4]);
            }
        }
    }
    // Wet shine, lit from the top left.
    const std::array<std::array<int, 2>, 7> shine = {{{9, 9}, {10, 9}, {8, 10}, {11, 8}, {22, 22}, {23, 22}, {21, 23}}};
    for (const auto &p : shine) {
        // Grid places each shine spot as a whole unit, so at s = 2 it covers 2 x 2 pixels.
        grid.dot(p[0], p[1], mud[5]);
    }
    return img;
}

// ---------------------------------------------------------------- rocks

struct Stone {
    // Centre and half-axes of an ellipse, in units.
    double cx, cy, rx, ry;
    int tint; // 0 cool grey, 1 warm grey
};

QImage makeRocks(const QImage &grass, int s) {
    QImage img = grass.copy();
    const Grid grid{img, s};
    const int size = kTile * s;
    const std::array<Stone, 6> stones = {{{11.0, 11.0, 7.5, 6.0, 0},
                                          {21.5, 10.5, 6.5, 5.5, 1},
                                          {16.0, 17.0, 8.5, 6.5, 1},
                                          {7.5, 21.5, 6.0, 5.5, 0},
                                          {24.0, 20.5, 6.0, 5.5, 0},
                                          {16.0, 25.0, 6.5, 4.5, 0}}};
    const std::array<std::array<QRgb, 5>, 2> shades = {{
        {rgb(0x46474c), rgb(0x606167), rgb(0x7c7d82), rgb(0x9c9da0), rgb(0xc2c3c2)},
        {rgb(0x4b4640), rgb(0x66605a), rgb(0x837c74), rgb(0xa39b91), rgb(0xc7c0b4)},
    }};
    const QRgb outline = rgb(0x222326);
    auto inside = [](const Stone &stone, double x, double y) {
        const double nx = (x - stone.cx) / stone.rx;
        const double ny = (y - stone.cy) / stone.ry;
        // Inside or on the ellipse, in normalised form.
        return nx * nx + ny * ny <= 1.0;
    };
    // Shadow cast down and to the right.
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            for (const Stone &stone : stones) {
                // A pixel is shadow if the point 2 units up and left of it lies in any stone,
                // which amounts to each stone shifted 2 right and 2 down. The darkening is taken
                // from grass.
                if (inside(stone, unit(px, s) - 2, unit(py, s) - 2)) {
                    img.setPixel(px, py, scaled(grass.pixel(px, py), 0.55));
                    break;
                }
            }
        }
    }
    const double step = 1.0 / s;  // the outline is one device pixel wide
    // Stones are drawn in list order, so a later stone covers an earlier one where they overlap.
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const Stone &stone = stones[i];
        for (int py = 0; py < size; ++py) {
            for (int px = 0; px < size; ++px) {
                const double x = unit(px, s);
                const double y = unit(py, s);
                if (!inside(stone, x, y)) {
                    continue;
                }
                // A pixel is edge when a neighbour one device pixel away lies outside this stone.
                // Each stone is tested alone, so a later stone keeps its full outline over an
                // earlier one.
                const bool edge = !inside(stone, x - step, y) || !inside(stone, x + step, y) ||
                                  !inside(stone, x, y - step) || !inside(stone, x, y + step);
                if (edge) {
                    img.setPixel(px, py, outline);
                    continue;
                }
                const double nx = (x - stone.cx) / stone.rx;
                const double ny = (y - stone.cy) / stone.ry;
                // Light faces up and to the left: at nx = ny = -0.5 light is 0.75, and the index
                // is floor(2 + 1.65) = 3 before jitter. Each stone uses its own hash seed.
                const double light = -(0.65 * nx + 0.85 * ny) + 0.35 * (unitHash(px, py, 31 + static_cast<std::uint32_t>(i)) - 0.5);
                const int idx = std::clamp(static_cast<int>(std::floor(2.0 + light * 2.2)), 0, 4);
                img.setPixel(px, py, shades[static_cast<std::size_t>(stone.tint)][static_cast<std::size_t>(idx)]);
            }
        }
    }
    // A few cracks.
    const std::array<std::array<int, 2>, 9> cracks = {{{13, 9}, {14, 10}, {14, 11}, {18, 16}, {19, 17}, {19, 18}, {6, 20}, {7, 21}, {24, 19}}};
    for (const auto &p : cracks) {
        // Cracks are unit dots, so they keep their places at both scales.
        grid.dot(p[0], p[1], outline);
    }
    return img;
}

// ---------------------------------------------------------------- tank

QImage makeTankUp(int scale) {
    QImage img = blankTile(scale, QImage::Format_ARGB32);
    // Named s here, so scale is the device factor and s the Grid.
    const Grid s{img, scale};
    const QRgb o = rgb(0x161b0b);   // outline
    const QRgb td = rgb(0x2c2c29);  // track
    const QRgb tl = rgb(0x5a5a52);  // tread bar
    const QRgb hd = rgb(0x5d6a26);  // hull dark
    const QRgb hm = rgb(0x7f8f36);  // hull
    const QRgb hl = rgb(0xa3b44c);  // hull light
    const QRgb hw = rgb(0xd0dc80);  // highlight
    const QRgb lamp = rgb(0xe8df86);

    // Tracks, with rounded ends.
    for (int side = 0; side < 2; ++side) {
        const int x0 = side == 0 ? 4 : 22;
        const int x1 = x0 + 5;
        // A box one unit narrower and one unit taller, laid over the first, leaves the four
        // corners unfilled and so rounds the track ends.
        s.box(x0, 5, x1, 27, o);
        s.box(x0 + 1, 4, x1 - 1, 28, o);
        for (int y = 5; y <= 27; ++y) {
            // Every third row, where y % 3 == 1, is a tread bar.
            const QRgb c = (y % 3 == 1) ? tl : td;
            s.box(x0 + 1, y, x1 - 1, y, c);
        }
    }
    // Hull.
    s.box(9, 6, 22, 27, o);
    // Later boxes overwrite earlier ones. The fill goes inside the outline, then light top and
    // left edges and dark right and bottom edges.
    s.box(10, 7, 21, 26, hm);
    s.box(10, 7, 21, 7, hl);
    s.box(10, 7, 10, 26, hl);
    s.box(21, 8, 21, 26, hd);
    s.box(11, 26, 21, 26, hd);
    s.box(11, 10, 20, 10, hd); // seam behind the front plate
    s.dot(10, 7, hw);
    s.dot(10, 6, lamp);
    s.dot(21, 6, lamp);
    // Engine grille at the back.
    for (int y = 22; y <= 25; y += 2) {
        s.box(12, y, 19, y, o);
    }
    s.dot(12, 27, rgb(0x3a3a36));
    s.dot(19, 27, rgb(0x3a3a36));
    // Turret: a rounded block.
    s.box(12, 11, 19, 23, o);
    s.box(11, 12, 20, 22, o);
    s.box(13, 12, 18, 22, hm);
    s.box(12, 13, 19, 21, hm);
    s.box(13, 12, 17, 12, hl);
    s.box(12, 13, 12, 20, hl);
    s.dot(13, 13, hw);
    s.dot(14, 13, hl);
    s.dot(13, 14, hl);
    s.box(19, 14, 19, 21, hd);
    s.box(14, 22, 18, 22, hd);
    s.dot(18, 21, hd);
    // Commander's hatch.
    s.box(15, 17, 17, 19, o);
    s.dot(16, 18, hl);
    // Gun mantlet and barrel.
    s.box(13, 9, 18, 11, o);
    s.box(14, 10, 17, 10, hd);
    // The barrel is drawn after the turret and mantlet so it lies over them. The muzzle at rows 0
    // to 3 points up, and tankTile turns the sprite for the other headings.
    s.box(14, 1, 17, 9, o);
    s.box(15, 3, 15, 9, hl);
    s.box(16, 3, 16, 9, hd);
    // Muzzle brake.
    s.box(13, 0, 18, 3, o);
    s.box(14, 1, 17, 2, hd);
    s.dot(14, 1, hm);
    return img;
}

// ---------------------------------------------------------------- control system

QImage makeControlSystem(const QImage &grass, int s) {
    QImage img = grass.copy();
    const Grid grid{img, s};
    const QRgb o = rgb(0x1c1d21);
    const QRgb front = rgb(0x8b8e94);
    const QRgb frontLight = rgb(0xa9acb2);
    const QRgb frontDark = rgb(0x6e7177);
    const QRgb top = rgb(0xc3c6cb);
    const QRgb side = rgb(0x595c62);

    // Shadow on the grass to the right and below.
    for (int y = 8; y <= 30; ++y) {
        for (int x = 8; x <= 29; ++x) {
            // below covers rows 29 and 30 up to x 27. right covers columns 27 to 29 from y 8 + (x
            // - 27) down, so its top edge slants.
            const bool below = y >= 29 && x <= 27;
            const bool right = x >= 27 && y >= 8 + (x - 27);
            if (below || right) {
                grid.shade(grass, x, y, 0.55);
            }
        }
    }
    // Top face (seen from above and in front).
    for (int row = 0; row < 4; ++row) {
        const int y = 4 + row;
        // The top face spans rows 4 to 7. Each row starts one unit further left (x 9, 8, 7, 6),
        // which slants the face, and its first row is all outline.
        const int x0 = 9 - row;
        grid.box(x0, y, x0 + 18, y, row == 0 ? o : top);
        grid.dot(x0, y, o);
        grid.dot(x0 + 18, y, o);
    }
    // Right side face.
    for (int col = 0; col < 3; ++col) {
        const int x = 24 + col;
        // The side face spans columns 24 to 26. Each starts one unit higher than the last, and the
        // outermost is outline.
        const int y0 = 8 - col;
        grid.box(x, y0, x, 28 - col, col == 2 ? o : side);
        grid.dot(x, 28 - col, o);
    }
    // Front face.
    grid.box(5, 8, 24, 28, o);
    grid.box(6, 9, 23, 27, front);
    grid.box(6, 9, 23, 9, frontLight);
    grid.box(6, 9, 6, 27, frontLight);
    grid.box(7, 27, 23, 27, frontDark);
    grid.box(23, 10, 23, 27, frontDark);
    // Red display in a dark bezel.
    grid.box(8, 11, 21, 18, o);
    grid.box(9, 12, 20, 17, rgb(0x3a0806));
    const QRgb lit = rgb(0xff2a18);
    const QRgb dim = rgb(0x6a120c);
    // Three 3 x 5 digits: "0", "1", "7" with their unlit segments dim.
    const std::array<const char *, 3> digits = {"####.##.##.####", ".#..#..#..#..#.", "###..#..#.#..#."};
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 15; ++i) {
            // Digit d starts at x 10 + 4d, leaving one unit between digits.
            const int x = 10 + d * 4 + i % 3;
            const int y = 12 + i / 3;
            grid.dot(x, y, digits[static_cast<std::size_t>(d)][i] == '#' ? lit : dim);
        }
    }
    // Buttons.
    grid.box(8, 20, 9, 21, rgb(0xe8c431));
    grid.box(11, 20, 12, 21, rgb(0x3fcf4a));
    grid.box(14, 20, 15, 21, rgb(0xe8392a));
    grid.dot(8, 21, rgb(0xa0841c));
    grid.dot(11, 21, rgb(0x268a2e));
    grid.dot(14, 21, rgb(0x9c2218));
    grid.box(18, 20, 21, 21, o); // key slot
    grid.dot(19, 20, frontLight);
    // Vent grille.
    for (int y = 23; y <= 25; y += 2) {
        grid.box(8, y, 21, y, frontDark);
        grid.box(8, y + 1, 21, y + 1, frontLight);
    }
    // Antenna on the roof with a red tip.
    grid.box(21, 0, 21, 4, o);
    grid.box(20, 0, 22, 0, rgb(0xff3a28));
    grid.dot(21, 1, rgb(0xb01a10));
    return img;
}

// ---------------------------------------------------------------- blasts

const QRgb kWhite = rgb(0xfff8d2);
const QRgb kYellow = rgb(0xffd928);
const QRgb kOrange = rgb(0xff8a14);
const QRgb kRed = rgb(0xe32c0c);
const QRgb kDeepRed = rgb(0x8e1408);

QImage scorchedGround(int s) {
    QImage img = blankTile(s);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Three dark browns: noise below 0.30 gives the darkest, above 0.78 the lightest, and
            // anything else the middle one.
            const double n = periodicNoise(unit(x, s), unit(y, s), 8, kTile, 41) + 0.4 * (unitHash(x, y, 42) - 0.5);
            QRgb c = rgb(0x17110c);
            if (n < 0.30) {
                c = rgb(0x0d0a07);
            } else if (n > 0.78) {
                c = rgb(0x261b12);
            }
            img.setPixel(x, y, c);
        }
    }
    return img;
}

// Radius of a spiky burst at angle `a`, as a fraction of its full size.
double burstShape(double a, int spikes, std::uint32_t seed) {
    double best = 0.0;
    for (int i = 0; i < spikes; ++i) {
        // Each spike gets a centre angle jittered by up to 0.35 of the spike spacing and a length
        // from 0.75 upward.
        const double centre = 2 * kPi * (i + 0.35 * unitHash(i, 0, seed)) / spikes;
        const double length = 0.75 + 0.25 * unitHash(i, 1, seed);
        // remainder puts the angle difference between -pi and pi, so spikes either side of angle 0
        // are measured the short way round.
        double diff = std::remainder(a - centre, 2 * kPi);
        // The cosine is 1 at the spike's centre and 0 half a spacing away, where diff * spikes / 2
        // = pi / 2. Cubing it sharpens the spike.
        const double w = std::max(0.0, std::cos(diff * spikes * 0.5));
        best = std::max(best, length * std::pow(w, 3.0));
    }
    // Between spikes the radius is 0.62 of full size, and at a spike's tip it is 0.62 + 0.38 * its
    // length.
    return 0.62 + 0.38 * best;
}

void drawBurst(QImage &img, int s, double cx, double cy, double size, const std::array<double, 4> &bands,
               const std::array<QRgb, 5> &colours, int spikes, std::uint32_t seed) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double dx = (x + 0.5) / s - cx;
            const double dy = (y + 0.5) / s - cy;
            // Distance scaled so that 1 is the spiky outline at this angle.
            const double d = std::hypot(dx, dy) / (size * burstShape(std::atan2(dy, dx), spikes, seed));
            if (d > 1.0) {
                continue;
            }
            // The band is the first one whose limit exceeds d, and beyond every limit it is 4. In
            // frame 0, d = 0.5 falls between 0.40 and 0.70, so the band is 2, which is kRed.
            std::size_t band = 4;
            for (std::size_t b = 0; b < 4; ++b) {
                if (d < bands[b]) {
                    band = b;
                    break;
                }
            }
            img.setPixel(x, y, colours[band]);
        }
    }
}

void scatterEmbers(QImage &img, int s, int count, double spread, std::uint32_t seed, bool faint) {
    const Grid grid{img, s};
    auto plotUnit = [&grid, &img](int x, int y, QRgb c) {
        // The bounds check drops embers scattered past the tile, since spread reaches 15 units
        // around 15.5.
        if (x >= 0 && y >= 0 && x * grid.s < img.width() && y * grid.s < img.height()) {
            grid.dot(x, y, c);
        }
    };
    Rng rng(seed);
    const std::array<QRgb, 4> bright = {kYellow, kOrange, kRed, kWhite};
    const std::array<QRgb, 3> dull = {rgb(0xc0541a), rgb(0xa8300f), rgb(0xd98a2a)};
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * kPi);
        // Taking the square root spreads embers evenly over the disc instead of bunching them at
        // the centre.
        const double r = spread * std::sqrt(rng.unit());
        const int x = static_cast<int>(std::lround(15.5 + r * std::cos(a)));
        const int y = static_cast<int>(std::lround(15.5 + r * std::sin(a)));
        const QRgb c = faint ? dull[static_cast<std::size_t>(rng.below(3))]
                             : bright[static_cast<std::size_t>(rng.below(i % 5 == 0 ? 4 : 3))];
        plotUnit(x, y, c);
        if (!faint && rng.unit() < 0.35) {
            // Some bright embers get a dark red unit trailing one to the right.
            plotUnit(x + 1, y, kDeepRed);
        }
    }
}

QImage makeBlast(int frame, const QImage &grass, int s) {
    if (frame == 5) {
        QImage img = grass.copy();
        // Scorched centre, then the last few embers.
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const double d = std::hypot(unit(x, s) - 15.5, unit(y, s) - 15.5);
                // The chance of scorching falls from 0.8 at the centre to 0.05 at d = 7.5, which
                // gives a ragged edge.
                if (d < 7.5 && unitHash(x, y, 51) < 0.8 - d / 10.0) {
                    img.setPixel(x, y, scaled(grass.pixel(x, y), 0.45));
                }
            }
        }
        scatterEmbers(img, s, 9, 10.0, 52, true);
        return img;
    }
    // Frames 0 to 4 lie on scorched ground. The burst grows from 6.5 to 11.5 to 16.5 units, then
    // gives way to smoke and embers.
    QImage img = scorchedGround(s);
    switch (frame) {
    case 0:
        drawBurst(img, s, 16, 16, 6.5, {0.18, 0.40, 0.70, 0.90},
                  {kYellow, kOrange, kRed, kRed, kDeepRed}, 6, 60);
        break;
    case 1:
        drawBurst(img, s, 16, 16, 11.5, {0.20, 0.45, 0.72, 0.90},
                  {kWhite, kYellow, kOrange, kRed, kDeepRed}, 8, 61);
        break;
    case 2:
        drawBurst(img, s, 16, 16, 16.5, {0.22, 0.48, 0.70, 0.86},
                  {kWhite, kYellow, kOrange, kRed, kDeepRed}, 9, 62);
        scatterEmbers(img, s, 6, 15.0, 63, false);
        break;
    case 3: {
        // Thin smoke with embers flying through it.
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const double d = std::hypot(unit(x, s) - 15.5, unit(y, s) - 15.5);
                const double n = periodicNoise(unit(x, s), unit(y, s), 4, kTile, 64);
                // Smoke only where the noise is high and the hash lets about 55 % through, so it
                // stays thin.
                if (d < 11.0 && n > 0.5 && unitHash(x, y, 67) < 0.55) {
                    img.setPixel(x, y, n > 0.7 ? rgb(0x3e3530) : rgb(0x2b241f));
                }
            }
        }
        scatterEmbers(img, s, 34, 14.5, 65, false);
        break;
    }
    case 4:
        scatterEmbers(img, s, 13, 13.0, 66, false);
        break;
    default:
        break;
    }
    return img;
}

// ---------------------------------------------------------------- icon

// The explosion of every icon, described at 32 units: its centre and radius, and its bands of
// colour from the outside in, each reaching out to the given share of the radius.
constexpr QPointF kIconCentre(16.0, 16.5);
// The bands are listed from the outside in, and paintIcon draws them in this order so each inner
// band covers the one before it.
constexpr double kIconRadius = 15.5;
constexpr int kIconSpikes = 10;
constexpr std::uint32_t kIconSeed = 77;
const std::array<std::pair<double, QRgb>, 5> kIconBands = {
    {{1.0, kDeepRed}, {0.86, kRed}, {0.66, kOrange}, {0.42, kYellow}, {0.20, kWhite}}};

// The explosion sampled at one point, for the window icon's palette of hard colours.
QRgb iconSample(double x, double y) {
    const double dx = x - kIconCentre.x();
    const double dy = y - kIconCentre.y();
    const double d = std::hypot(dx, dy) /
                     (kIconRadius * burstShape(std::atan2(dy, dx), kIconSpikes, kIconSeed));
    if (d > 1.0) {
        // Zero is the fully transparent colour that iconIndexed32 maps to palette index 0.
        return 0;
    }
    // The search starts at the innermost band (white, 0.20) and returns the first whose reach
    // exceeds d. At d = 0.5 white and yellow fail, so orange (0.66) is returned.
    for (auto band = kIconBands.rbegin(); band != kIconBands.rend(); ++band) {
        if (d < band->first) return band->second;
    }
    // Reached only when d is exactly 1.0, which the strict comparisons miss.
    return kIconBands.front().second;
}

} // namespace

QImage grassTile(int scale) {
    // Both sizes are built once, at the first call. Any scale other than 2 gets the single-size
    // tile.
    static const QImage grass[2] = {makeGrass(1), makeGrass(2)};
    return grass[scale == 2 ? 1 : 0];
}

QImage mudTile(int scale) { return makeMud(grassTile(scale), scale); }
QImage rockTile(int scale) { return makeRocks(grassTile(scale), scale); }
QImage controlSystemTile(int scale) { return makeControlSystem(grassTile(scale), scale); }
QImage blastTile(int frame, int scale) { return makeBlast(frame, grassTile(scale), scale); }

QImage tankTile(int quarterTurnsClockwise, int scale) {
    QImage sprite = makeTankUp(scale);
    // A count of 0 or less leaves the tank facing up.
    for (int i = 0; i < quarterTurnsClockwise; ++i) {
        sprite = quarterTurn(sprite);
    }
    return stamp(grassTile(scale), sprite);
}

QImage iconIndexed32() {
    QImage img(kTile, kTile, QImage::Format_Indexed8);
    // Index 0 is transparent and the rest are the five band colours. iconSample returns only 0 or
    // one of those colours, so indexOf finds every sample.
    QList<QRgb> table = {qRgba(0, 0, 0, 0), kWhite, kYellow, kOrange, kRed, kDeepRed};
    img.setColorTable(table);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const QRgb c = iconSample(x + 0.5, y + 0.5);
            img.setPixel(x, y, static_cast<uint>(c == 0 ? 0 : table.indexOf(c)));
        }
    }
    return img;
}

void paintIcon(QPainter &p) {
    // A degree per corner keeps the outline smooth at 256 px and the SVG small.
    constexpr int corners = 360;
    p.setPen(Qt::NoPen);
    // Bands are drawn from the outside in, each as a full polygon scaled by its reach, so every
    // inner band covers the middle of the previous one.
    for (const auto &[reach, colour] : kIconBands) {
        QPolygonF outline;
        for (int i = 0; i < corners; ++i) {
            const double a = 2 * kPi * i / corners;
            const double r = kIconRadius * reach * burstShape(a, kIconSpikes, kIconSeed);
            outline << kIconCentre + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.setBrush(QColor(colour));
        p.drawPolygon(outline);
    }
}

QImage iconImage(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32 units onto size pixels.
    p.scale(size / 32.0, size / 32.0);
    paintIcon(p);
    p.end();
    // The painted image is premultiplied and is returned with straight alpha.
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage maskableIconImage(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Four fifths of the side: the burst stays inside the circle every mask keeps.
    p.translate(size * 0.1, size * 0.1);
    p.scale(size * 0.8 / 32.0, size * 0.8 / 32.0);
    paintIcon(p);
    p.end();
    return img;
}

} // namespace art
