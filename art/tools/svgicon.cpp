// SPDX-License-Identifier: MIT
// The desktop icon as scalable SVG: the same QPainter drawing, recorded by QSvgGenerator.
#include "art.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

namespace art {

bool writeIconSvg(const QString &path) {
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setTitle("Tarnwick");
    generator.setDescription("The Tarnwick icon: an explosion");
    // At 90 dpi Qt states the size in millimetres that make 32 px exactly.
    generator.setResolution(90);
    generator.setSize(QSize(32, 32));
    generator.setViewBox(QRectF(0, 0, 32, 32));
    QPainter p(&generator);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p);
    if (!p.end()) {
        return false;
    }
    // The licence line goes right after the XML declaration, which must come first.
    QByteArray text = svg.data();
    const qsizetype declarationEnd = text.startsWith("<?xml") ? text.indexOf('\n') + 1 : 0;
    text.insert(declarationEnd, "<!-- SPDX-License-Identifier: MIT -->\n");
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace art
