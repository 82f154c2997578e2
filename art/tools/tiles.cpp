// SPDX-License-Identifier: MIT
// The board tiles, drawn pixel by pixel at 32 x 32 with no smoothing, and the icons.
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

constexpr double kPi = std::numbers::pi;

QImage blankTile(QImage::Format format = QImage::Format_RGB32) {
    QImage img(kTile, kTile, format);
    img.fill(format == QImage::Format_ARGB32 ? Qt::transparent : Qt::black);
    return img;
}

// ---------------------------------------------------------------- grass

// Five greens, dark to light. Everything on the grass tile comes from here.
const std::array<QRgb, 6> kGrass = {rgb(0x2a5a20), rgb(0x336a26), rgb(0x3c7a2c),
                                    rgb(0x468a32), rgb(0x529a3a), rgb(0x67ae48)};

QImage makeGrass() {
    QImage img = blankTile();
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double n = 0.50 * periodicNoise(x, y, 16, kTile, 11) +
                             0.30 * periodicNoise(x, y, 8, kTile, 12) +
                             0.20 * periodicNoise(x, y, 4, kTile, 13);
            const double v = n + 0.22 * (unitHash(x, y, 14) - 0.5);
            int idx = 1 + static_cast<int>(std::floor((v - 0.18) / 0.16));
            idx = std::clamp(idx, 1, 4);
            img.setPixel(x, y, kGrass[static_cast<std::size_t>(idx)]);
        }
    }
    // Short blades: a light tip over a dark root. Coordinates wrap, so a
    // blade at the edge continues on the far side and the tiling stays whole.
    Rng rng(15);
    for (int i = 0; i < 26; ++i) {
        const int x = rng.below(kTile);
        const int y = rng.below(kTile);
        const int len = 1 + rng.below(2);
        const int lean = rng.below(3) - 1;
        auto put = [&img](int px, int py, QRgb c) {
            img.setPixel(((px % kTile) + kTile) % kTile, ((py % kTile) + kTile) % kTile, c);
        };
        put(x, y + 1, kGrass[0]);
        for (int k = 0; k < len; ++k) {
            put(x + (k == len - 1 ? lean : 0), y - k, k == len - 1 ? kGrass[5] : kGrass[4]);
        }
    }
    return img;
}

// ---------------------------------------------------------------- mud

QImage makeMud(const QImage &grass) {
    QImage img = grass.copy();
    const std::array<QRgb, 6> mud = {rgb(0x3c240e), rgb(0x52331a), rgb(0x654023),
                                     rgb(0x774d2b), rgb(0x8c613a), rgb(0xab8556)};
    const double cx = 15.5;
    const double cy = 16.0;
    auto radius = [](double a) {
        return 13.0 * (1.0 + 0.10 * std::sin(3 * a + 0.7) + 0.07 * std::sin(5 * a + 2.1) +
                       0.04 * std::sin(7 * a + 1.0));
    };
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double d = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            const double r = radius(a);
            if (d > r) {
                // A damp, darker fringe on the grass just outside the mud.
                if (d < r + 1.2 && unitHash(x, y, 21) < 0.55) {
                    img.setPixel(x, y, kGrass[0]);
                }
                continue;
            }
            QRgb c;
            if (d > r - 1.2) {
                c = mud[0];
            } else {
                const double n = periodicNoise(x, y, 4, kTile, 22) + 0.25 * (unitHash(x, y, 23) - 0.5);
                const int idx = std::clamp(1 + static_cast<int>(n * 3.2), 1, 3);
                c = mud[static_cast<std::size_t>(idx)];
            }
            img.setPixel(x, y, c);
        }
    }
    // A spiral rut that tells the player this ground turns a vehicle round.
    for (double t = 0.9; t < 4.6 * kPi; t += 0.02) {
        const double r = 1.2 + 0.72 * t;
        const int x = static_cast<int>(std::lround(cx + r * std::cos(t)));
        const int y = static_cast<int>(std::lround(cy + r * std::sin(t)));
        const double d = std::hypot(x - cx, y - cy);
        if (d < radius(std::atan2(y - cy, x - cx)) - 2.0) {
            img.setPixel(x, y, mud[0]);
            if (img.pixel(x, y - 1) != mud[0] && d < radius(std::atan2(y - 1 - cy, x - cx)) - 2.0) {
                img.setPixel(x, y - 1, mud[4]);
            }
        }
    }
    // Wet shine, lit from the top left.
    const std::array<std::array<int, 2>, 7> shine = {{{9, 9}, {10, 9}, {8, 10}, {11, 8}, {22, 22}, {23, 22}, {21, 23}}};
    for (const auto &p : shine) {
        img.setPixel(p[0], p[1], mud[5]);
    }
    return img;
}

// ---------------------------------------------------------------- rocks

struct Stone {
    double cx, cy, rx, ry;
    int tint; // 0 cool grey, 1 warm grey
};

QImage makeRocks(const QImage &grass) {
    QImage img = grass.copy();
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
    auto inside = [](const Stone &s, int x, int y) {
        const double nx = (x - s.cx) / s.rx;
        const double ny = (y - s.cy) / s.ry;
        return nx * nx + ny * ny <= 1.0;
    };
    // Shadow cast down and to the right.
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            for (const Stone &s : stones) {
                if (inside(s, x - 2, y - 2)) {
                    img.setPixel(x, y, scaled(grass.pixel(x, y), 0.55));
                    break;
                }
            }
        }
    }
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const Stone &s = stones[i];
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                if (!inside(s, x, y)) {
                    continue;
                }
                const bool edge = !inside(s, x - 1, y) || !inside(s, x + 1, y) || !inside(s, x, y - 1) ||
                                  !inside(s, x, y + 1);
                if (edge) {
                    img.setPixel(x, y, outline);
                    continue;
                }
                const double nx = (x - s.cx) / s.rx;
                const double ny = (y - s.cy) / s.ry;
                const double light = -(0.65 * nx + 0.85 * ny) + 0.35 * (unitHash(x, y, 31 + static_cast<std::uint32_t>(i)) - 0.5);
                const int idx = std::clamp(static_cast<int>(std::floor(2.0 + light * 2.2)), 0, 4);
                img.setPixel(x, y, shades[static_cast<std::size_t>(s.tint)][static_cast<std::size_t>(idx)]);
            }
        }
    }
    // A few cracks.
    const std::array<std::array<int, 2>, 9> cracks = {{{13, 9}, {14, 10}, {14, 11}, {18, 16}, {19, 17}, {19, 18}, {6, 20}, {7, 21}, {24, 19}}};
    for (const auto &p : cracks) {
        img.setPixel(p[0], p[1], outline);
    }
    return img;
}

// ---------------------------------------------------------------- tank

QImage makeTankUp() {
    QImage s = blankTile(QImage::Format_ARGB32);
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
        fillBox(s, x0, 5, x1, 27, o);
        fillBox(s, x0 + 1, 4, x1 - 1, 28, o);
        for (int y = 5; y <= 27; ++y) {
            const QRgb c = (y % 3 == 1) ? tl : td;
            fillBox(s, x0 + 1, y, x1 - 1, y, c);
        }
    }
    // Hull.
    fillBox(s, 9, 6, 22, 27, o);
    fillBox(s, 10, 7, 21, 26, hm);
    fillBox(s, 10, 7, 21, 7, hl);
    fillBox(s, 10, 7, 10, 26, hl);
    fillBox(s, 21, 8, 21, 26, hd);
    fillBox(s, 11, 26, 21, 26, hd);
    fillBox(s, 11, 10, 20, 10, hd); // seam behind the front plate
    s.setPixel(10, 7, hw);
    s.setPixel(10, 6, lamp);
    s.setPixel(21, 6, lamp);
    // Engine grille at the back.
    for (int y = 22; y <= 25; y += 2) {
        fillBox(s, 12, y, 19, y, o);
    }
    s.setPixel(12, 27, rgb(0x3a3a36));
    s.setPixel(19, 27, rgb(0x3a3a36));
    // Turret: a rounded block.
    fillBox(s, 12, 11, 19, 23, o);
    fillBox(s, 11, 12, 20, 22, o);
    fillBox(s, 13, 12, 18, 22, hm);
    fillBox(s, 12, 13, 19, 21, hm);
    fillBox(s, 13, 12, 17, 12, hl);
    fillBox(s, 12, 13, 12, 20, hl);
    s.setPixel(13, 13, hw);
    s.setPixel(14, 13, hl);
    s.setPixel(13, 14, hl);
    fillBox(s, 19, 14, 19, 21, hd);
    fillBox(s, 14, 22, 18, 22, hd);
    s.setPixel(18, 21, hd);
    // Commander's hatch.
    fillBox(s, 15, 17, 17, 19, o);
    s.setPixel(16, 18, hl);
    // Gun mantlet and barrel.
    fillBox(s, 13, 9, 18, 11, o);
    fillBox(s, 14, 10, 17, 10, hd);
    fillBox(s, 14, 1, 17, 9, o);
    fillBox(s, 15, 3, 15, 9, hl);
    fillBox(s, 16, 3, 16, 9, hd);
    // Muzzle brake.
    fillBox(s, 13, 0, 18, 3, o);
    fillBox(s, 14, 1, 17, 2, hd);
    s.setPixel(14, 1, hm);
    return s;
}

// ---------------------------------------------------------------- control system

QImage makeControlSystem(const QImage &grass) {
    QImage img = grass.copy();
    const QRgb o = rgb(0x1c1d21);
    const QRgb front = rgb(0x8b8e94);
    const QRgb frontLight = rgb(0xa9acb2);
    const QRgb frontDark = rgb(0x6e7177);
    const QRgb top = rgb(0xc3c6cb);
    const QRgb side = rgb(0x595c62);

    // Shadow on the grass to the right and below.
    for (int y = 8; y <= 30; ++y) {
        for (int x = 8; x <= 29; ++x) {
            const bool below = y >= 29 && x <= 27;
            const bool right = x >= 27 && y >= 8 + (x - 27);
            if (below || right) {
                img.setPixel(x, y, scaled(grass.pixel(x, y), 0.55));
            }
        }
    }
    // Top face (seen from above and in front).
    for (int row = 0; row < 4; ++row) {
        const int y = 4 + row;
        const int x0 = 9 - row;
        fillBox(img, x0, y, x0 + 18, y, row == 0 ? o : top);
        img.setPixel(x0, y, o);
        img.setPixel(x0 + 18, y, o);
    }
    // Right side face.
    for (int col = 0; col < 3; ++col) {
        const int x = 24 + col;
        const int y0 = 8 - col;
        fillBox(img, x, y0, x, 28 - col, col == 2 ? o : side);
        img.setPixel(x, 28 - col, o);
    }
    // Front face.
    fillBox(img, 5, 8, 24, 28, o);
    fillBox(img, 6, 9, 23, 27, front);
    fillBox(img, 6, 9, 23, 9, frontLight);
    fillBox(img, 6, 9, 6, 27, frontLight);
    fillBox(img, 7, 27, 23, 27, frontDark);
    fillBox(img, 23, 10, 23, 27, frontDark);
    // Red display in a dark bezel.
    fillBox(img, 8, 11, 21, 18, o);
    fillBox(img, 9, 12, 20, 17, rgb(0x3a0806));
    const QRgb lit = rgb(0xff2a18);
    const QRgb dim = rgb(0x6a120c);
    // Three 3 x 5 digits: "0", "1", "7" with their unlit segments dim.
    const std::array<const char *, 3> digits = {"####.##.##.####", ".#..#..#..#..#.", "###..#..#.#..#."};
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 15; ++i) {
            const int x = 10 + d * 4 + i % 3;
            const int y = 12 + i / 3;
            img.setPixel(x, y, digits[static_cast<std::size_t>(d)][i] == '#' ? lit : dim);
        }
    }
    // Buttons.
    fillBox(img, 8, 20, 9, 21, rgb(0xe8c431));
    fillBox(img, 11, 20, 12, 21, rgb(0x3fcf4a));
    fillBox(img, 14, 20, 15, 21, rgb(0xe8392a));
    img.setPixel(8, 21, rgb(0xa0841c));
    img.setPixel(11, 21, rgb(0x268a2e));
    img.setPixel(14, 21, rgb(0x9c2218));
    fillBox(img, 18, 20, 21, 21, o); // key slot
    img.setPixel(19, 20, frontLight);
    // Vent grille.
    for (int y = 23; y <= 25; y += 2) {
        fillBox(img, 8, y, 21, y, frontDark);
        fillBox(img, 8, y + 1, 21, y + 1, frontLight);
    }
    // Antenna on the roof with a red tip.
    fillBox(img, 21, 0, 21, 4, o);
    fillBox(img, 20, 0, 22, 0, rgb(0xff3a28));
    img.setPixel(21, 1, rgb(0xb01a10));
    return img;
}

// ---------------------------------------------------------------- blasts

const QRgb kWhite = rgb(0xfff8d2);
const QRgb kYellow = rgb(0xffd928);
const QRgb kOrange = rgb(0xff8a14);
const QRgb kRed = rgb(0xe32c0c);
const QRgb kDeepRed = rgb(0x8e1408);

QImage scorchedGround() {
    QImage img = blankTile();
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            const double n = periodicNoise(x, y, 8, kTile, 41) + 0.4 * (unitHash(x, y, 42) - 0.5);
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
        const double centre = 2 * kPi * (i + 0.35 * unitHash(i, 0, seed)) / spikes;
        const double length = 0.75 + 0.25 * unitHash(i, 1, seed);
        double diff = std::remainder(a - centre, 2 * kPi);
        const double w = std::max(0.0, std::cos(diff * spikes * 0.5));
        best = std::max(best, length * std::pow(w, 3.0));
    }
    return 0.62 + 0.38 * best;
}

void drawBurst(QImage &img, double cx, double cy, double size, const std::array<double, 4> &bands,
               const std::array<QRgb, 5> &colours, int spikes, std::uint32_t seed) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy) / (size * burstShape(std::atan2(dy, dx), spikes, seed));
            if (d > 1.0) {
                continue;
            }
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

void scatterEmbers(QImage &img, int count, double spread, std::uint32_t seed, bool faint) {
    Rng rng(seed);
    const std::array<QRgb, 4> bright = {kYellow, kOrange, kRed, kWhite};
    const std::array<QRgb, 3> dull = {rgb(0xc0541a), rgb(0xa8300f), rgb(0xd98a2a)};
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * kPi);
        const double r = spread * std::sqrt(rng.unit());
        const int x = static_cast<int>(std::lround(15.5 + r * std::cos(a)));
        const int y = static_cast<int>(std::lround(15.5 + r * std::sin(a)));
        const QRgb c = faint ? dull[static_cast<std::size_t>(rng.below(3))]
                             : bright[static_cast<std::size_t>(rng.below(i % 5 == 0 ? 4 : 3))];
        plot(img, x, y, c);
        if (!faint && rng.unit() < 0.35) {
            plot(img, x + 1, y, kDeepRed);
        }
    }
}

QImage makeBlast(int frame, const QImage &grass) {
    if (frame == 5) {
        QImage img = grass.copy();
        // Scorched centre, then the last few embers.
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const double d = std::hypot(x - 15.5, y - 15.5);
                if (d < 7.5 && unitHash(x, y, 51) < 0.8 - d / 10.0) {
                    img.setPixel(x, y, scaled(grass.pixel(x, y), 0.45));
                }
            }
        }
        scatterEmbers(img, 9, 10.0, 52, true);
        return img;
    }
    QImage img = scorchedGround();
    switch (frame) {
    case 0:
        drawBurst(img, 16, 16, 6.5, {0.18, 0.40, 0.70, 0.90},
                  {kYellow, kOrange, kRed, kRed, kDeepRed}, 6, 60);
        break;
    case 1:
        drawBurst(img, 16, 16, 11.5, {0.20, 0.45, 0.72, 0.90},
                  {kWhite, kYellow, kOrange, kRed, kDeepRed}, 8, 61);
        break;
    case 2:
        drawBurst(img, 16, 16, 16.5, {0.22, 0.48, 0.70, 0.86},
                  {kWhite, kYellow, kOrange, kRed, kDeepRed}, 9, 62);
        scatterEmbers(img, 6, 15.0, 63, false);
        break;
    case 3: {
        // Thin smoke with embers flying through it.
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const double d = std::hypot(x - 15.5, y - 15.5);
                const double n = periodicNoise(x, y, 4, kTile, 64);
                if (d < 11.0 && n > 0.5 && unitHash(x, y, 67) < 0.55) {
                    img.setPixel(x, y, n > 0.7 ? rgb(0x3e3530) : rgb(0x2b241f));
                }
            }
        }
        scatterEmbers(img, 34, 14.5, 65, false);
        break;
    }
    case 4:
        scatterEmbers(img, 13, 13.0, 66, false);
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
        return 0;
    }
    for (auto band = kIconBands.rbegin(); band != kIconBands.rend(); ++band) {
        if (d < band->first) return band->second;
    }
    return kIconBands.front().second;
}

} // namespace

QImage grassTile() {
    static const QImage grass = makeGrass();
    return grass;
}

QImage mudTile() { return makeMud(grassTile()); }
QImage rockTile() { return makeRocks(grassTile()); }
QImage controlSystemTile() { return makeControlSystem(grassTile()); }
QImage blastTile(int frame) { return makeBlast(frame, grassTile()); }

QImage tankTile(int quarterTurnsClockwise) {
    QImage sprite = makeTankUp();
    for (int i = 0; i < quarterTurnsClockwise; ++i) {
        sprite = quarterTurn(sprite);
    }
    return stamp(grassTile(), sprite);
}

QImage iconIndexed32() {
    QImage img(kTile, kTile, QImage::Format_Indexed8);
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
    p.scale(size / 32.0, size / 32.0);
    paintIcon(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace art
