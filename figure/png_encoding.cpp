#include "figure/png_encoding.h"

#include <spng.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Measured on 1000 x 1000 plots and 800 x 600 figures: level 1 writes a plot in a quarter of the
// time level 6 takes, and still smaller than Qt's writer did at its level 1. Indexes compress
// best unfiltered; for RGB (a figure's smoothed text) the row above predicts best for its cost.
constexpr int kCompressionLevel = 1;
constexpr int kPaletteFilters = SPNG_FILTER_CHOICE_NONE;
constexpr int kRgbFilters = SPNG_FILTER_CHOICE_UP;
constexpr int kPaletteSize = 256;

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// Open addressing over twice the palette's size: a colour's index in a step or two.
class ColorIndex {
  public:
    // The colour's index, given the next one when it is new; -1 once the palette is full.
    int IndexOf(uint32_t rgb, spng_plte& palette) {
        const uint32_t key = rgb | kUsed;
        uint32_t slot = (rgb * kSpread) >> kShift;
        for (;; slot = (slot + 1) % kSlots) {
            if (keys_[slot] == key) return indexes_[slot];
            if (keys_[slot] == 0) break;
        }
        if (palette.n_entries == kPaletteSize) return -1;
        keys_[slot] = key;
        indexes_[slot] = static_cast<uint8_t>(palette.n_entries);
        palette.entries[palette.n_entries] = {static_cast<uint8_t>(qRed(rgb)),
                                              static_cast<uint8_t>(qGreen(rgb)),
                                              static_cast<uint8_t>(qBlue(rgb)), 0};
        return static_cast<int>(palette.n_entries++);
    }

  private:
    static constexpr uint32_t kUsed = 0xFF000000u;
    static constexpr uint32_t kSpread = 2654435761u;  // Knuth's multiplicative hash
    static constexpr int kShift = 23;                 // 512 slots
    static constexpr uint32_t kSlots = 1u << (32 - kShift);
    std::array<uint32_t, kSlots> keys_{};
    std::array<uint8_t, kSlots> indexes_{};
};

struct IndexedPixels {
    spng_plte palette{};
    std::vector<uint8_t> indexes;
};

// Plots come in runs of one colour, so a pixel is first compared with the one before, whole.
std::optional<IndexedPixels> Indexed(const QImage& image) {
    IndexedPixels out;
    const int width = image.width();  // QImage's accessors are calls into Qt, not inlined
    out.indexes.resize(static_cast<size_t>(width) * static_cast<size_t>(image.height()));
    ColorIndex table;
    uint8_t* next = out.indexes.data();
    uint32_t lastPixel = ~*reinterpret_cast<const QRgb*>(image.constScanLine(0));
    uint8_t lastIndex = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x] != lastPixel) {
                const int index = table.IndexOf(row[x] & 0xFFFFFFu, out.palette);
                if (index < 0) return std::nullopt;
                lastIndex = static_cast<uint8_t>(index);
                lastPixel = row[x];
            }
            *next++ = lastIndex;
        }
    }
    return out;
}

Context EncoderFor(const QImage& image, uint8_t colorType, int filters) {
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return context;
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, filters);
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(image.width());
    header.height = static_cast<uint32_t>(image.height());
    header.bit_depth = 8;
    header.color_type = colorType;
    if (spng_set_ihdr(context.get(), &header) != 0) return nullptr;
    // As Qt's writer did: viewers and printers size the image by it.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        spng_phys resolution{static_cast<uint32_t>(image.dotsPerMeterX()),
                             static_cast<uint32_t>(image.dotsPerMeterY()), 1};
        spng_set_phys(context.get(), &resolution);
    }
    return context;
}

std::optional<std::string> Finished(const Context& context) {
    size_t length = 0;
    int error = 0;
    void* bytes = spng_get_png_buffer(context.get(), &length, &error);
    if (bytes == nullptr) return std::nullopt;
    std::string png(static_cast<const char*>(bytes), length);
    std::free(bytes);
    return png;
}

std::optional<std::string> PalettePng(const QImage& image, IndexedPixels& pixels) {
    const Context context = EncoderFor(image, SPNG_COLOR_TYPE_INDEXED, kPaletteFilters);
    if (!context || spng_set_plte(context.get(), &pixels.palette) != 0 ||
        spng_encode_image(context.get(), pixels.indexes.data(), pixels.indexes.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0) {
        return std::nullopt;
    }
    return Finished(context);
}

// A row at a time, so that only one row of RGB bytes exists beside the image.
std::optional<std::string> RgbPng(const QImage& image) {
    const Context context = EncoderFor(image, SPNG_COLOR_TYPE_TRUECOLOR, kRgbFilters);
    if (!context || spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG,
                                      SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0) {
        return std::nullopt;
    }
    const int width = image.width();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = static_cast<uint8_t>(qRed(row[x]));
            rgb[3 * x + 1] = static_cast<uint8_t>(qGreen(row[x]));
            rgb[3 * x + 2] = static_cast<uint8_t>(qBlue(row[x]));
        }
        const int status = spng_encode_row(context.get(), rgb.data(), rgb.size());
        if (status != 0 && status != SPNG_EOI) return std::nullopt;
    }
    return Finished(context);
}

}  // namespace

std::optional<std::string> PngOfImage(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    const QImage opaque = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    if (std::optional<IndexedPixels> indexed = Indexed(opaque)) return PalettePng(opaque, *indexed);
    return RgbPng(opaque);
}
