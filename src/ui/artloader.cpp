// SPDX-License-Identifier: MIT
#include "artloader.h"

#include <QImageReader>
#include <QResource>

#include "pixelpack.h"

namespace {

// A picture the build has already decoded (the first screen's), shared from the program.
QImage packed(const QString& file) {
    const QResource resource(QStringLiteral(":/art/packed/") + file);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return pixelpack::unpack(QByteArrayView(resource.data(), resource.size()));
}

// The format is named, never guessed: guessing makes Qt load every image plugin to ask it.
QImage read(const QString& file) {
    if (QImage pixels = packed(file); !pixels.isNull()) return pixels;
    QImageReader reader(QStringLiteral(":/art/") + file, file.section(u'.', -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString doubleSizeName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

}  // namespace

QImage loadArtImage(const QString& name, qreal ratio) {
    if (ratio <= 1.0) return read(name);
    QImage art = read(doubleSizeName(name));
    if (ratio != 2.0) {
        const QSize pixels = art.size() / 2 * ratio;  // rounded to whole pixels
        art = art.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    art.setDevicePixelRatio(ratio);
    return art;
}

QPixmap loadArt(const QString& name, qreal ratio) {
    return QPixmap::fromImage(loadArtImage(name, ratio));
}
