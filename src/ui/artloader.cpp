// SPDX-License-Identifier: MIT
#include "artloader.h"

#include <QImage>
#include <QImageReader>

namespace {

// The format is named, never guessed: guessing makes Qt load every image plugin to ask it.
QImage read(const QString& file) {
    QImageReader reader(QStringLiteral(":/art/") + file, file.section(u'.', -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString doubleSizeName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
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

QSize artSize(const QString& name) {
    QImageReader reader(QStringLiteral(":/art/") + name, name.section(u'.', -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}
