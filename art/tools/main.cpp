// SPDX-License-Identifier: MIT
// tarnwick-draw: draws every picture of the game.
//
//   tarnwick-draw pictures OUTDIR        write all pictures and icons into OUTDIR
//   tarnwick-draw sheet PICTUREDIR OUT   write a contact sheet of PICTUREDIR to OUT (PNG)
#include "art.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

bool saveBmp(const QImage &image, const QString &path) {
    // RGB32 is written by Qt as a plain 24-bit BMP.
    return image.convertToFormat(QImage::Format_RGB32).save(path, "BMP");
}

bool savePng(const QImage &image, const QString &path) {
    QImageWriter writer(path, "png");
    writer.setCompression(100); // Qt maps 0-100 onto zlib levels 0-9
    return writer.write(image);
}

int writePictures(const QString &outDir) {
    QDir dir(outDir);
    if (!dir.mkpath(".")) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    std::vector<std::pair<QString, std::function<bool(const QString &)>>> jobs;
    auto bmp = [&jobs](const QString &name, std::function<QImage()> make) {
        jobs.emplace_back(name, [make](const QString &path) { return saveBmp(make(), path); });
    };
    // Every picture at its own size, then at twice it under Qt's "@2x" name for screens of
    // twice the density.
    for (int scale : {1, 2}) {
        const QString at = scale == 1 ? QString() : QStringLiteral("@2x");
        bmp("image1-grass" + at + ".bmp", [scale] { return art::grassTile(scale); });
        bmp("image2-mud" + at + ".bmp", [scale] { return art::mudTile(scale); });
        bmp("image3-rock" + at + ".bmp", [scale] { return art::rockTile(scale); });
        const char *headings[] = {"up", "right", "down", "left"};
        for (int turn = 0; turn < 4; ++turn) {
            bmp(QString("image%1-tank-%2%3.bmp").arg(4 + turn).arg(headings[turn], at),
                [turn, scale] { return art::tankTile(turn, scale); });
        }
        for (int frame = 0; frame < 6; ++frame) {
            bmp(QString("image9-%1-blast%2.bmp").arg(frame).arg(at), [frame, scale] { return art::blastTile(frame, scale); });
        }
        bmp("image10-control-system" + at + ".bmp", [scale] { return art::controlSystemTile(scale); });
        bmp("image11-victory" + at + ".bmp", [scale] { return art::victoryPicture(scale); });
        bmp("image12-failure" + at + ".bmp", [scale] { return art::failurePicture(scale); });
        jobs.emplace_back("picture1-headquarters" + at + ".jpg",
                          [scale](const QString &path) { return art::writeJpeg(art::headquartersScreen(scale), path, 94); });
        jobs.emplace_back("picture2-briefing" + at + ".jpg",
                          [scale](const QString &path) { return art::writeJpeg(art::briefingScreen(scale), path, 94); });
    }
    jobs.emplace_back("icon-32.png", [](const QString &path) { return savePng(art::iconIndexed32(), path); });
    // The desktop icon in the sizes of the freedesktop icon theme, and scalable.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        jobs.emplace_back(QString("icons/%1/tarnwick.png").arg(size),
                          [size](const QString &path) { return savePng(art::iconImage(size), path); });
    }
    jobs.emplace_back("icons/scalable/tarnwick.svg", art::writeIconSvg);
    // The web page's icons for installing it: the sizes phones ask for, and one to be masked.
    for (int size : {192, 512}) {
        jobs.emplace_back(QString("icons/web/tarnwick-%1.png").arg(size),
                          [size](const QString &path) { return savePng(art::iconImage(size), path); });
    }
    jobs.emplace_back("icons/web/tarnwick-maskable-512.png",
                      [](const QString &path) { return savePng(art::maskableIconImage(512), path); });
    for (const auto &[name, job] : jobs) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        if (!job(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv); // needed for fonts
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "pictures") {
        return writePictures(args[2]);
    }
    if (args.size() == 4 && args[1] == "sheet") {
        return savePng(art::contactSheet(args[2]), args[3]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s pictures OUTDIR | sheet PICTUREDIR OUT.png\n", argv[0]);
    return 2;
}
