// SPDX-License-Identifier: MIT
#include "artloader.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QResource>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

QString resourcePath(const QString& file) { return QStringLiteral(":/art/") + file; }

// The format is named, never guessed: guessing makes Qt load every image plugin to ask it.
QImage read(const QString& file) {
    QImageReader reader(resourcePath(file), file.section(u'.', -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString doubleSizeName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

bool isJpeg(const QString& name) { return name.endsWith(QLatin1String(".jpg")); }

// The stored bytes of a picture; the pictures lie uncompressed in the program, so this is no copy.
QByteArray resourceBytes(const QString& file) {
    return QResource(resourcePath(file)).uncompressedData();
}

// libjpeg reports a broken picture by calling error_exit, which must not return.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void escapeJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->escape, 1);
}

void quietJpeg(j_common_ptr, int) {}

// Reads JPEG `bytes` and calls `rows(decoder)` between its start and its end. The decoder
// gives 32-bit pixels as QImage::Format_RGB32 holds them (libjpeg's default decoding, so the
// same pixels as Qt's own JPEG reader). False when the picture cannot be read.
template <typename Rows>
bool readJpeg(const QByteArray& bytes, bool decode, Rows rows) {
    if (bytes.isEmpty()) return false;
    jpeg_decompress_struct decoder{};
    JpegError error{};
    decoder.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = escapeJpegError;
    error.manager.emit_message = quietJpeg;
    if (setjmp(error.escape)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    if (decode) {
        decoder.out_color_space =
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        jpeg_start_decompress(&decoder);
    }
    rows(decoder);
    if (decode) jpeg_abort_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return true;
}

// A BMP's size from its header: width and height follow the 14-byte file header's info size.
QSize bmpSize(const QByteArray& bytes) {
    if (bytes.size() < 26 || !bytes.startsWith("BM")) return {};
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    const qint32 width = qFromLittleEndian<qint32>(header + 18);
    const qint32 height = qFromLittleEndian<qint32>(header + 22);
    return {width, height < 0 ? -height : height};
}

}  // namespace

QPixmap loadArt(const QString& name, qreal ratio) {
    if (ratio <= 1.0) return QPixmap::fromImage(read(name));
    QImage art = read(doubleSizeName(name));
    if (ratio != 2.0) {
        const QSize pixels = art.size() / 2 * ratio;  // rounded to whole pixels
        art = art.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    art.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(art));
}

// Read without an image reader: asking Qt's readers means looking through its image plugins.
QSize artSize(const QString& name) {
    const QByteArray bytes = resourceBytes(name);
    if (name.endsWith(QLatin1String(".bmp"))) return bmpSize(bytes);
    if (isJpeg(name)) {
        QSize size;
        readJpeg(bytes, false, [&size](const jpeg_decompress_struct& decoder) {
            size = QSize(int(decoder.image_width), int(decoder.image_height));
        });
        return size;
    }
    QImageReader reader(resourcePath(name), name.section(u'.', -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}

bool paintJpegArt(QPainter& painter, QPoint origin, const QString& name, qreal ratio,
                  const QRect& area) {
    if (!isJpeg(name) || (ratio != 1.0 && ratio != 2.0)) return false;
    const int scale = int(ratio);
    const QByteArray bytes = resourceBytes(scale == 1 ? name : doubleSizeName(name));
    // A band this many rows high is all that is ever decoded at once (about 100 KiB at 2x).
    constexpr int BandRows = 16;
    return readJpeg(bytes, true, [&](jpeg_decompress_struct& decoder) {
        const int width = int(decoder.output_width);
        const int height = int(decoder.output_height);
        // The rows of device pixels that `area` covers; those above are decoded and dropped,
        // since a JPEG is read from its top.
        const int first = qMax(0, area.top() * scale);
        const int end = qMin(height, (area.bottom() + 1) * scale);
        if (first >= end) return;
        QImage band(width, BandRows, QImage::Format_RGB32);
        band.setDevicePixelRatio(scale);
        const QRect columns(area.left() * scale, 0, area.width() * scale, 0);
        int row = 0;
        while (row < end) {
            const int top = row;
            int filled = 0;
            while (filled < BandRows && row < end) {
                JSAMPROW line = band.scanLine(filled);
                jpeg_read_scanlines(&decoder, &line, 1);
                ++filled;
                ++row;
            }
            const int from = qMax(top, first);
            if (from >= row) continue;
            const QRect source(columns.left(), from - top, columns.width(), row - from);
            const QRectF target(QPointF(origin) + QPointF(source.left(), from) / scale,
                                QSizeF(source.size()) / scale);
            painter.drawImage(target, band, source);
        }
    });
}
