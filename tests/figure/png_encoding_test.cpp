// Images encoded as PNG and read back by Qt: every pixel as it was, a palette where the colours
// fit in one, the resolution kept.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>

#include "figure/figure_output.h"
#include "figure/png_encoding.h"
#include "tests/figure/figure_grids.h"

namespace {

// The IHDR chunk's colour type: the 26th byte of every PNG.
constexpr size_t kColorTypeAt = 25;
constexpr char kPalette = 3, kRgb = 2;

// Pixel i (row by row) in colour i % colours: as many distinct colours as asked, in runs of one
// pixel and with a top byte that is not 0xFF, as a painter may leave it in an RGB32 image.
QImage ImageOfColors(int colors, QSize size = QSize(37, 29)) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const uint32_t i = static_cast<uint32_t>(y * size.width() + x) % colors;
            row[x] = 0x12000000u | i << 4;
        }
    }
    return image;
}

QImage Decoded(const std::string& png) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(QByteArray::fromStdString(png), "PNG"));
    return image.convertToFormat(QImage::Format_RGB32);
}

void ExpectSamePixels(const QImage& decoded, const QImage& original) {
    ASSERT_EQ(decoded.size(), original.size());
    int differing = 0;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            differing += (decoded.pixel(x, y) & 0xFFFFFFu) != (original.pixel(x, y) & 0xFFFFFFu);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(PngEncoding, KeepsEveryPixelInAPaletteUpTo256ColoursAndInRgbPast) {
    const struct {
        int colors;
        char colorType;
    } cases[] = {{1, kPalette},   {2, kPalette}, {101, kPalette},
                 {256, kPalette}, {257, kRgb},   {1000, kRgb}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        const QImage image = ImageOfColors(c.colors);
        const std::optional<std::string> png = PngOfImage(image);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->at(kColorTypeAt), c.colorType);
        ExpectSamePixels(Decoded(*png), image);
    }
}

TEST(PngEncoding, APaintedFigureComesBackAsPainted) {
    const GridResult grid = IndexGrid(Grid(10, 10, -5, 1, -5, 1));
    const QImage figure =
        FigureImage(MakeFigureContent(grid, DistinctColors(99), QStringLiteral("SIN(X*Y)")),
                    kDefaultFigureSize);
    const std::optional<std::string> png = PngOfImage(figure);
    ASSERT_TRUE(png);
    ExpectSamePixels(Decoded(*png), figure);
}

TEST(PngEncoding, OtherFormatsAreTakenWithoutTheirAlpha) {
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 255));
    image.setPixel(2, 1, qRgba(250, 0, 5, 255));
    const std::optional<std::string> png = PngOfImage(image);
    ASSERT_TRUE(png);
    ExpectSamePixels(Decoded(*png), image.convertToFormat(QImage::Format_RGB32));
}

TEST(PngEncoding, CarriesTheImagesResolution) {
    QImage image = ImageOfColors(3);
    image.setDotsPerMeterX(5906);  // 150 dots per inch
    image.setDotsPerMeterY(3780);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromStdString(*PngOfImage(image)), "PNG"));
    EXPECT_EQ(decoded.dotsPerMeterX(), 5906);
    EXPECT_EQ(decoded.dotsPerMeterY(), 3780);
}

TEST(PngEncoding, TheSameImageGivesTheSameBytes) {
    const QImage image = ImageOfColors(300, QSize(200, 120));
    EXPECT_EQ(PngOfImage(image), PngOfImage(image.copy()));
}

TEST(PngEncoding, AnEmptyImageIsRefused) {
    EXPECT_FALSE(PngOfImage(QImage()));
}

}  // namespace
