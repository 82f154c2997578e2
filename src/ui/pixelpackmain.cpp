// SPDX-License-Identifier: MIT
// Build step: decodes pictures into packs of ready-to-draw pixels.
//   tarnwick-pixelpack PICTURE PACK [PICTURE PACK ...]
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

#include "pixelpack.h"

int main(int argc, char* argv[]) {
    // The arguments after the program's name come in pairs, so argc is odd and at least 3: 5 for
    // two pictures.
    if (argc < 3 || argc % 2 == 0) {
        std::fputs("usage: tarnwick-pixelpack PICTURE PACK [PICTURE PACK ...]\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);  // finds the image plugins
    // Pairs are done in order, and the first failure ends the run with 1; packs already written
    // stay.
    for (int i = 1; i < argc; i += 2) {
        QImageReader reader(QFile::decodeName(argv[i]));
        const QImage picture = reader.read();
        if (picture.isNull()) {
            std::fprintf(stderr, "tarnwick-pixelpack: %s: %s\n", argv[i],
                         qPrintable(reader.errorString()));
            return 1;
        }
        // QSaveFile replaces the pack only at commit, so a failed write leaves any earlier pack as
        // it was.
        QSaveFile out(QFile::decodeName(argv[i + 1]));
        if (!out.open(QIODevice::WriteOnly) || out.write(pixelpack::pack(picture)) < 0 ||
            !out.commit()) {
            std::fprintf(stderr, "tarnwick-pixelpack: %s: %s\n", argv[i + 1],
                         qPrintable(out.errorString()));
            return 1;
        }
    }
    return 0;
}
