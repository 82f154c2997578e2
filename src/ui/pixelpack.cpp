// SPDX-License-Identifier: MIT
#include "pixelpack.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pixelpack {

namespace {

// Every pack starts with these four bytes; unpack refuses data that does not.
constexpr char Tag[4] = {'T', 'W', 'P', 'X'};
// No picture of the game comes near this; a larger header is taken as damage.
constexpr std::uint32_t MaxSide = 8192;

// Copied whole to and from the pack's first HeaderSize bytes, so its field order is the order of
// the pack's header; the static_assert below fails the build if padding would make it any other
// size.
struct Header {
    char tag[4];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
    std::uint32_t format;
    // Pads the header out to 32 bytes; pack writes zeros and unpack does not look at them.
    std::array<std::uint32_t, 3> zeros;
};
static_assert(sizeof(Header) == HeaderSize);

// The two formats pack produces, and so the only ones unpack accepts; any other format number is
// refused before QImage sees it.
bool packable(QImage::Format format) {
    return format == QImage::Format_RGB888 || format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

QByteArray pack(const QImage& image) {
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel()
                                                    ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB888);
    Header header{};
    std::memcpy(header.tag, Tag, sizeof Tag);
    header.width = std::uint32_t(pixels.width());
    header.height = std::uint32_t(pixels.height());
    header.bytesPerLine = std::uint32_t(pixels.bytesPerLine());
    header.format = std::uint32_t(pixels.format());
    QByteArray packed(reinterpret_cast<const char*>(&header), HeaderSize);
    packed.append(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
    return packed;
}

QImage unpack(QByteArrayView data) {
    if (data.size() < HeaderSize) return {};
    Header header;
    // Copied out rather than read in place, since the pack's bytes need not lie aligned for 32-bit
    // reads.
    std::memcpy(&header, data.data(), HeaderSize);
    const auto format = static_cast<QImage::Format>(header.format);
    if (std::memcmp(header.tag, Tag, sizeof Tag) != 0 || !packable(format) || header.width == 0 ||
        header.height == 0 || header.width > MaxSide || header.height > MaxSide)
        return {};
    // With width 5 in 24-bit, 15 bytes; a bytesPerLine of 16 and a height of 2 then need exactly
    // 32 bytes after the header.
    const std::uint64_t lineBytes =
        std::uint64_t(header.width) * (format == QImage::Format_RGB888 ? 3 : 4);
    if (header.bytesPerLine < lineBytes || header.bytesPerLine % 4 != 0 ||
        std::uint64_t(data.size() - HeaderSize) !=
            std::uint64_t(header.bytesPerLine) * header.height)
        return {};
    const auto* bits = reinterpret_cast<const uchar*>(data.data()) + HeaderSize;
    // Built over the pack's bytes, with no copy; the QImage keeps no hold on them.
    const QImage shared(bits, int(header.width), int(header.height), int(header.bytesPerLine),
                        format);
    // QImage reads its lines as whole 32-bit words.
    if (reinterpret_cast<std::uintptr_t>(bits) % 4 != 0) return shared.copy();
    return shared;
}

}  // namespace pixelpack
