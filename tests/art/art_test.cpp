// SPDX-License-Identifier: MIT
// The pictures and sounds must fit the places the window gives them: exact
// sizes, pure red edges where a picture merges with a red label, black where
// widgets stand over a screen, one tank in four headings, and short, clean,
// mono sound cues. Every picture is checked as drawn and as drawn at twice
// the size ("@2x"), which the window shows on screens of twice the density.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "artloader.h"

namespace {

// As the window loads it: the first screen comes ready-to-draw, the rest decoded.
QImage picture(const std::string &name) {
    return loadArtImage(QString::fromStdString(name), 1.0);
}

// The name of a picture drawn at `scale` 1 or 2.
std::string at(const std::string &name, int scale) {
    if (scale == 1) {
        return name;
    }
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

// The content tests run once for each size the pictures are drawn at.
class ArtAtScale : public ::testing::TestWithParam<int> {};

// ------------------------------------------------------------------ sizes

struct SizeCase {
    const char *name;
    int width;
    int height;
};

class ArtPictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArtPictureSize, LoadsFromResourcesAtItsExactSize) {
    const SizeCase c = GetParam();
    const QImage img = picture(c.name);
    ASSERT_FALSE(img.isNull()) << c.name << " is missing from the resources or unreadable";
    EXPECT_EQ(img.width(), c.width) << c.name;
    EXPECT_EQ(img.height(), c.height) << c.name;
}

const SizeCase kSizes[] = {
    {"picture1-headquarters.jpg", 800, 600}, {"picture2-briefing.jpg", 800, 600},
    {"image11-victory.bmp", 278, 170},        {"image12-failure.bmp", 172, 255},
    {"image1-grass.bmp", 32, 32},             {"image2-mud.bmp", 32, 32},
    {"image3-rock.bmp", 32, 32},              {"image4-tank-up.bmp", 32, 32},
    {"image5-tank-right.bmp", 32, 32},        {"image6-tank-down.bmp", 32, 32},
    {"image7-tank-left.bmp", 32, 32},         {"image9-0-blast.bmp", 32, 32},
    {"image9-1-blast.bmp", 32, 32},           {"image9-2-blast.bmp", 32, 32},
    {"image9-3-blast.bmp", 32, 32},           {"image9-4-blast.bmp", 32, 32},
    {"image9-5-blast.bmp", 32, 32},           {"image10-control-system.bmp", 32, 32},
    {"icon-32.png", 32, 32},
};

std::string caseName(const ::testing::TestParamInfo<SizeCase> &info) {
    std::string s = info.param.name;
    for (char &ch : s) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return s;
}

void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Every, ArtPictureSize, ::testing::ValuesIn(kSizes), caseName);

TEST(ArtPictureSize, EveryPictureButTheIconIsAlsoDrawnAtTwiceItsSize) {
    for (const SizeCase &c : kSizes) {
        if (std::string(c.name) == "icon-32.png") {
            continue;
        }
        const QImage img = picture(at(c.name, 2));
        ASSERT_FALSE(img.isNull()) << at(c.name, 2) << " is missing from the resources or unreadable";
        EXPECT_EQ(img.width(), 2 * c.width) << at(c.name, 2);
        EXPECT_EQ(img.height(), 2 * c.height) << at(c.name, 2);
    }
}

// ------------------------------------------------------------------ content

TEST_P(ArtAtScale, OutcomePicturesArePureRedOnEveryEdgePixel) {
    for (const char *plain : {"image11-victory.bmp", "image12-failure.bmp"}) {
        const std::string name = at(plain, GetParam());
        const QImage img = picture(name);
        ASSERT_FALSE(img.isNull()) << name;
        int wrong = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const bool edge = x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1;
                if (edge && (img.pixel(x, y) & 0xFFFFFF) != 0xFF0000) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << name << " has edge pixels that are not #FF0000";
    }
}

TEST_P(ArtAtScale, TankTilesAreQuarterTurnsOfOneTankOnUnturnedGrass) {
    const int scale = GetParam();
    const int size = 32 * scale;
    const QImage grass = picture(at("image1-grass.bmp", scale));
    const QImage up = picture(at("image4-tank-up.bmp", scale));
    ASSERT_FALSE(grass.isNull());
    ASSERT_FALSE(up.isNull());
    const std::string turned[] = {at("image5-tank-right.bmp", scale), at("image6-tank-down.bmp", scale),
                                  at("image7-tank-left.bmp", scale)};
    int tankPixels = 0;
    for (int turns = 1; turns <= 3; ++turns) {
        const QImage tile = picture(turned[turns - 1]);
        ASSERT_FALSE(tile.isNull()) << turned[turns - 1];
        int mismatches = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Where (x, y) of the upward tank lands after `turns` clockwise quarter turns.
                int tx = x;
                int ty = y;
                for (int i = 0; i < turns; ++i) {
                    const int nx = size - 1 - ty;
                    ty = tx;
                    tx = nx;
                }
                const bool isTank = up.pixel(x, y) != grass.pixel(x, y);
                const QRgb expected = isTank ? up.pixel(x, y) : grass.pixel(tx, ty);
                if (tile.pixel(tx, ty) != expected) {
                    ++mismatches;
                }
                tankPixels += (turns == 1 && isTank) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << turned[turns - 1];
    }
    EXPECT_GT(tankPixels, 200 * scale * scale) << "the upward tank tile hardly differs from grass";
}

TEST_P(ArtAtScale, GrassTileJoinsItsNeighboursWithoutASeam) {
    // Across the wrap-around edge, neighbouring pixels should differ no more
    // than neighbours inside the tile do.
    const QImage g = picture(at("image1-grass.bmp", GetParam()));
    ASSERT_FALSE(g.isNull());
    const int n = g.width();
    auto diff = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    double inside = 0;
    double across = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n - 1; ++j) {
            inside += diff(g.pixel(j, i), g.pixel(j + 1, i)) + diff(g.pixel(i, j), g.pixel(i, j + 1));
        }
        across += diff(g.pixel(n - 1, i), g.pixel(0, i)) + diff(g.pixel(i, n - 1), g.pixel(i, 0));
    }
    inside /= 2.0 * n * (n - 1);
    across /= 2.0 * n;
    EXPECT_LE(across, 1.6 * inside) << "inside " << inside << ", across the edge " << across;
}

TEST_P(ArtAtScale, ScreensAreBlackWhereWidgetsStandOverThem) {
    const int scale = GetParam();
    struct Area {
        const char *name;
        int x0, y0, x1, y1; // inclusive
    };
    const Area areas[] = {
        {"picture1-headquarters.jpg", 96, 200, 289, 369},  // the three buttons
        {"picture1-headquarters.jpg", 56, 560, 257, 577},  // the credits line
        {"picture2-briefing.jpg", 272, 544, 521, 585},     // "Back To Headquarters"
    };
    for (const Area &a : areas) {
        const QImage img = picture(at(a.name, scale));
        ASSERT_FALSE(img.isNull()) << a.name;
        int brightest = 0;
        for (int y = a.y0 * scale; y < (a.y1 + 1) * scale; ++y) {
            for (int x = a.x0 * scale; x < (a.x1 + 1) * scale; ++x) {
                const QRgb p = img.pixel(x, y);
                brightest = std::max({brightest, qRed(p), qGreen(p), qBlue(p)});
            }
        }
        EXPECT_LE(brightest, 12) << a.name << " at " << a.x0 << "," << a.y0;
    }
}

INSTANTIATE_TEST_SUITE_P(DrawnAt, ArtAtScale, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int> &info) { return "x" + std::to_string(info.param); });

// The file as drawn; the window is given its pixels ready to draw.
TEST(ArtPictures, WindowIconUsesA256ColourPalette) {
    const QImage icon(QStringLiteral(TARNWICK_PICTURES "/icon-32.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    EXPECT_LE(icon.colorCount(), 256);
}

// ------------------------------------------------------------------ desktop icons

QString iconFile(const QString &name) { return QStringLiteral(TARNWICK_ICON_DIR "/") + name; }

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, IsSquareAtItsThemeSizeOnATransparentGround) {
    const int size = GetParam();
    const QImage icon(iconFile(QString("%1/tarnwick.png").arg(size)));
    ASSERT_FALSE(icon.isNull()) << size;
    EXPECT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << size << " at " << corner.x() << "," << corner.y();
    EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 250) << size << ": the centre is not solid";
}

INSTANTIATE_TEST_SUITE_P(EverySize, DesktopIcon, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

TEST(DesktopIcon, ScalableIconDrawsTheSamePictureAsTheLargestOne) {
    QFile file(iconFile("scalable/tarnwick.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.startsWith("<?xml ")) << "the XML declaration must come first";
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    QImage drawn(256, 256, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    renderer.render(&p);
    p.end();
    const QImage png = QImage(iconFile("256/tarnwick.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(png.size(), drawn.size());
    double difference = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = png.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    }
    EXPECT_LT(difference / (256 * 256 * 4), 1.0) << "mean difference per channel";
}

// ------------------------------------------------------------------ sounds

struct SoundCase {
    const char *file;
    double maxSeconds;
};

class ArtSound : public ::testing::TestWithParam<SoundCase> {};

std::uint32_t le32(const QByteArray &b, qsizetype at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const QByteArray &b, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

TEST_P(ArtSound, IsShortCleanMono16BitPcm) {
    const SoundCase c = GetParam();
    QFile file(QString(TARNWICK_SOUND_DIR "/") + c.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file << " is missing";
    const QByteArray b = file.readAll();
    ASSERT_GE(b.size(), 44);
    ASSERT_EQ(b.left(4), "RIFF");
    ASSERT_EQ(b.mid(8, 4), "WAVE");

    int channels = 0, bits = 0, format = 0;
    std::uint32_t rate = 0;
    QByteArray data;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        ASSERT_LE(at + 8 + static_cast<qsizetype>(size), b.size()) << "chunk " << id.constData() << " runs past the end";
        if (id == "fmt ") {
            format = le16(b, at + 8);
            channels = le16(b, at + 10);
            rate = le32(b, at + 12);
            bits = le16(b, at + 22);
        } else if (id == "data") {
            data = b.mid(at + 8, size);
        }
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(format, 1) << "not plain PCM";
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    ASSERT_GT(rate, 0U);
    const qsizetype samples = data.size() / 2;
    ASSERT_GT(samples, 0);
    const double seconds = static_cast<double>(samples) / rate;
    EXPECT_LE(seconds, c.maxSeconds);

    auto sample = [&data](qsizetype i) { return static_cast<std::int16_t>(le16(data, 2 * i)) / 32768.0; };
    double peak = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        peak = std::max(peak, std::abs(sample(i)));
    }
    EXPECT_LE(peak, 0.8913) << "peak above -1 dBFS";
    EXPECT_GT(peak, 0.1) << "nearly silent";
    // Faded in and out: no click at either end.
    EXPECT_LE(std::abs(sample(0)), 0.02);
    EXPECT_LE(std::abs(sample(samples - 1)), 0.02);
}

const SoundCase kSounds[] = {
    {"sound1.wav", 0.5},  // a control system smashed
    {"sound2.wav", 1.0},  // a mine or a shell
    {"sound3.wav", 0.12}, // one turn of the mud spin
};

void PrintTo(const SoundCase &c, std::ostream *os) { *os << c.file; }

INSTANTIATE_TEST_SUITE_P(Every, ArtSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase> &info) {
                             return std::string(info.param.file).substr(0, 6);
                         });

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv); // image format plugins (JPEG) load through it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
