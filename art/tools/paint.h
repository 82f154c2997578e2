// SPDX-License-Identifier: MIT
// Small helpers shared by the drawing code: a repeatable random source,
// integer hashing, periodic noise and exact pixel operations.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QImage>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace art {

constexpr int kTile = 32;

inline std::uint32_t mix32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline std::uint32_t hash3(int x, int y, std::uint32_t seed) {
    return mix32(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
                 mix32(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
}

// A value in [0, 1) that depends only on (x, y, seed).
inline double unitHash(int x, int y, std::uint32_t seed) {
    return static_cast<double>(hash3(x, y, seed) >> 8) / static_cast<double>(1U << 24);
}

// Repeatable random numbers (xorshift); never seeded from the clock.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(mix32(seed) | 1U) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double unit() { return static_cast<double>(next() >> 8) / static_cast<double>(1U << 24); }
    int below(int n) { return static_cast<int>(unit() * n); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t state_;
};

// Value noise whose lattice repeats every `period` pixels, so a tile drawn
// with it joins its neighbours without a seam.
inline double periodicNoise(double x, double y, int cell, int period, std::uint32_t seed) {
    const int n = period / cell;
    const double fx = x / cell;
    const double fy = y / cell;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0;
    double ty = fy - y0;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto wrap = [n](int i) { return ((i % n) + n) % n; };
    auto v = [&](int i, int j) { return unitHash(wrap(i), wrap(j), seed); };
    const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * tx;
    const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

inline QRgb rgb(unsigned hex) { return 0xFF000000U | hex; }

inline QRgb scaled(QRgb c, double f) {
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
}

inline QRgb blend(QRgb a, QRgb b, double t) {
    auto ch = [t](int x, int y) { return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

// Fills the inclusive rectangle [x0, x1] x [y0, y1], clipped to the image.
inline void fillBox(QImage &img, int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) {
            img.setPixel(x, y, c);
        }
    }
}

inline void plot(QImage &img, int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) {
        img.setPixel(x, y, c);
    }
}

// Copies every opaque pixel of `sprite` onto `ground`.
inline QImage stamp(const QImage &ground, const QImage &sprite) {
    QImage out = ground.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); ++y) {
        for (int x = 0; x < sprite.width(); ++x) {
            const QRgb p = sprite.pixel(x, y);
            if (qAlpha(p) == 255) {
                out.setPixel(x, y, p);
            }
        }
    }
    return out;
}

// Turns the pixel grid a quarter turn clockwise, pixel for pixel.
inline QImage quarterTurn(const QImage &src) {
    QImage out(src.height(), src.width(), src.format());
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            out.setPixel(src.height() - 1 - y, x, src.pixel(x, y));
        }
    }
    return out;
}

// A five-pointed star around c, its first point straight up unless turned.
inline QPainterPath starPath(QPointF c, double outer, double inner, double turn = 0.0) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + turn + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

// An outline pen with round joins and caps, as every drawn outline uses.
inline QPen roundPen(const QColor &colour, double width) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace art
