// SPDX-License-Identifier: MIT
// Ready-to-draw pictures: a pack gives back exactly the picture it was made from, a damaged
// pack gives nothing, and the first screen is drawn from the program's own bytes, pixel for
// pixel the picture in art/.
#include <QImageReader>
#include <QResource>
#include <QtTest>

#include <cstdint>
#include <cstring>

#include "artloader.h"
#include "pixelpack.h"

namespace {

// A small picture with every pixel different, opaque or with transparency.
QImage sample(bool transparent) {
    QImage image(7, 5, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(30 * x, 40 * y, 7 * x * y, transparent ? 50 * y : 255));
    return image;
}

void putWord(QByteArray& pack, int offset, std::uint32_t value) {
    std::memcpy(pack.data() + offset, &value, sizeof value);
}

}  // namespace

class TestPixelPack : public QObject {
    Q_OBJECT

private slots:
    void givesBackThePicture_data() {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque") << false;
        QTest::newRow("with transparency") << true;
    }
    void givesBackThePicture() {
        QFETCH(bool, transparent);
        const QImage picture = sample(transparent);
        const QByteArray pack = pixelpack::pack(picture);
        const QImage back = pixelpack::unpack(pack);
        QVERIFY(!back.isNull());
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back.hasAlphaChannel(), transparent);
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // Lines lying off a 32-bit boundary are copied; the picture is the same.
    void unalignedPixelsAreCopied() {
        const QByteArray pack = pixelpack::pack(sample(false));
        QByteArray shifted(1, '\0');
        shifted += pack;
        const QByteArrayView view(shifted.constData() + 1, pack.size());
        const QImage back = pixelpack::unpack(view);
        QVERIFY(!back.isNull());
        QVERIFY(back.constBits() != reinterpret_cast<const uchar*>(view.data()) + 32);
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), sample(false));
    }

    void damagedPackGivesNothing_data() {
        QTest::addColumn<int>("offset");  // a header word to change, or -1
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("sizeChange");
        QTest::newRow("cut inside the header") << -1 << 0u << -140;  // 12 bytes left
        QTest::newRow("cut inside the pixels") << -1 << 0u << -1;
        QTest::newRow("bytes past the pixels") << -1 << 0u << 4;
        QTest::newRow("another tag") << 0 << 0x54575058u << 0;  // "XPWT"
        QTest::newRow("no width") << 4 << 0u << 0;
        QTest::newRow("no height") << 8 << 0u << 0;
        QTest::newRow("huge width") << 4 << 0x40000000u << 0;
        QTest::newRow("lines too short") << 12 << 20u << 0;
        QTest::newRow("lines not whole words") << 12 << 23u << 0;
        QTest::newRow("a format not packed") << 16 << quint32(QImage::Format_Indexed8) << 0;
        QTest::newRow("an unknown format") << 16 << 9999u << 0;
    }
    void damagedPackGivesNothing() {
        QFETCH(int, offset);
        QFETCH(quint32, value);
        QFETCH(int, sizeChange);
        QByteArray pack = pixelpack::pack(sample(false));
        if (offset >= 0) putWord(pack, offset, value);
        if (sizeChange < 0) pack.truncate(qMax(0, int(pack.size()) + sizeChange));
        else pack.append(sizeChange, '\0');
        QVERIFY(pixelpack::unpack(pack).isNull());
    }

    // The headquarters screen is drawn from the program's read-only pages, not from a copy,
    // and it is the picture the art program made.
    void firstScreenIsSharedFromTheProgram() {
        const QString name = QStringLiteral("picture1-headquarters.jpg");
        const QImage shown = loadArtImage(name, 1.0);
        const QResource packed(QStringLiteral(":/art/packed/") + name);
        QVERIFY(packed.isValid());
        QCOMPARE(shown.constBits(), packed.data() + pixelpack::HeaderSize);
        QImageReader original(QStringLiteral(TARNWICK_PICTURES "/") + name);
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 original.read().convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_GUILESS_MAIN(TestPixelPack)
#include "tst_pixelpack.moc"
