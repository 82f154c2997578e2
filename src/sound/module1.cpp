// SPDX-License-Identifier: MIT
#include "module1.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QWaveDecoder>

QString Module1::soundDirectory() {
    return QStringLiteral(TARNWICK_SOUND_DIR);
}

// The sound device's loader waits for ever on a file cut short, and then stalls the program's
// end, so only a wave file whose header and data are all there is handed over.
bool Module1::playable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QWaveDecoder decoder(&file);
    bool formatKnown = false;
    QObject::connect(&decoder, &QWaveDecoder::formatKnown, [&] { formatKnown = true; });
    decoder.open(QIODevice::ReadOnly);  // a file parses at once, with no event loop
    return formatKnown && decoder.audioFormat().isValid() && decoder.size() > 0;
}

Module1::Module1(const QString& directory) {
    if (QMediaDevices::audioOutputs().isEmpty()) return;  // no device: every cue is silent
    const QDir dir(directory);
    for (std::size_t i = 0; i < cues_.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("sound%1.wav").arg(i + 1));
        if (!playable(path)) continue;
        cues_[i] = std::make_unique<QSoundEffect>();
        cues_[i]->setSource(QUrl::fromLocalFile(path));
    }
}

Module1::~Module1() = default;

void Module1::playCue(int n) {
    if (n < 1 || n > static_cast<int>(cues_.size()) || !cues_[n - 1]) return;
    cues_[n - 1]->play();
}
