#pragma once
// Opaque images as PNG bytes, encoded by libspng: a few times as fast as Qt's writer, which
// filters every row five ways and converts the pixels on the way.
#include <QImage>
#include <optional>
#include <string>

// The image's pixels, any alpha left out, and its resolution. With at most 256 colours (every
// plot: its levels and the hole colour) as 8-bit indexes into a palette in the order the colours
// first appear, else as 8-bit RGB; zlib's fastest level. nullopt for an image the encoder cannot
// take (an empty one).
std::optional<std::string> PngOfImage(const QImage& image);
