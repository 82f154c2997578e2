// SPDX-License-Identifier: MIT
// Pictures kept as ready-to-draw pixels. The headquarters screen is the first thing the window
// shows; decoding its JPEG at every start cost several milliseconds and a heap copy of the whole
// screen. The build decodes it once instead, with the same decoder, and compiles the pixels in
// uncompressed, so the window draws them straight from the program's own read-only pages.
//
// A pack is a 32-byte header (the tag "TWPX", then width, height, bytes per line and the QImage
// format, as 32-bit numbers in the machine's order, then zeros) followed by the pixel lines.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace pixelpack {

constexpr int HeaderSize = 32;

// The pack of `image`, in the one format the window draws fastest that keeps every colour:
// 24-bit for opaque pictures, premultiplied 32-bit for pictures with transparency.
QByteArray pack(const QImage& image);

// An image over the pack's own bytes, which must outlive it; null if `data` is not a whole
// pack. The pixels are shared, not copied, unless they lie unaligned for their format.
QImage unpack(QByteArrayView data);

}  // namespace pixelpack
