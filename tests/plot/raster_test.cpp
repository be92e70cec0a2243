/*
 * Checks the mapping between user coordinates and pixels in both directions, and the painting
 * built on it. BoxPixels turns a box in user coordinates into a pixel rectangle whose right and
 * bottom are included, so an empty one has right below left; FillBox paints such a box, and ToUser
 * leads from a pixel back to a user point. A UserScale gives left, top, width and height, and a
 * negative height makes y grow upward. Painting tests work on a TestRaster, whose vector owns the
 * memory its Raster points into.
 */
#include "plot/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Red sits in the lowest byte, the reverse of a pixel's order: Color(0x12, 0x34, 0x56) is
// 0x563412, and ToPixel makes it 0xFF123456. Each part must be within 0 to 255, or it spills into
// the next.
constexpr int32_t Color(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// The stride counts pixels, not bytes, and may exceed the width; the surplus columns show writes
// past a row's end. A copy's raster would still point into the pixels of the object it was copied
// from, so pass this by reference.
struct TestRaster {
    TestRaster(int w, int h, int stride) : pixels(static_cast<size_t>(stride) * h, 0) {
        raster = {pixels.data(), w, h, stride};
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * raster.stride + x]; }
    std::vector<uint32_t> pixels;
    Raster raster;
};

// y grows upward: the user square 0..10 x 0..10 on 10 x 10 pixels.
const UserScale kUpward = {0, 10, 10, -10};

bool SameRect(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ToPixel, ColourValueToRgb32) {
    EXPECT_EQ(ToPixel(Color(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(ToPixel(0), 0xFF000000u);
    EXPECT_EQ(ToPixel(Color(255, 255, 255)), 0xFFFFFFFFu);
}

// In the first case x = 2 and 4 fall on columns 2 and 4, and y = 3 and 5 on rows 10 - 3 = 7 and 10
// - 5 = 5. Both ends are included, so the box covers three by three pixels.
TEST(BoxPixels, CoversThePixelsItsCornersSpan) {
    const struct {
        UserScale scale;
        double x1, y1, x2, y2;
        PixelRect expected;
    } cases[] = {
        {kUpward, 2, 3, 4, 5, {2, 5, 4, 7}},          // corners on pixel edges belong to them
        {kUpward, 4, 5, 2, 3, {2, 5, 4, 7}},          // corner order does not matter
        {kUpward, 2.2, 3.3, 2.4, 3.4, {2, 6, 2, 6}},  // sub-pixel box: one pixel
        {kUpward, 2.9, 3.3, 3.1, 3.4, {2, 6, 3, 6}},  // straddles a pixel edge
        {kUpward, -5, -5, 20, 20, {0, 0, 9, 9}},      // clipped
        {kUpward, 9.5, 0, 10, 0.5, {9, 9, 9, 9}},     // right and bottom edges
        {{0, 0, 10, 10}, 2, 3, 4, 5, {2, 3, 4, 5}},   // y grows downward
        {{5, 0, -5, 10}, 0, 0, 1, 1, {8, 0, 9, 1}},   // negative width flips x
        {{0, 0, 1000, 1000}, 500.1, 0.2, 500.2, 0.3, {5, 0, 5, 0}},
    };
    for (const auto& c : cases) {
        PixelRect r = BoxPixels(c.scale, 10, 10, c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(SameRect(r, c.expected))
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") gave " << r.left
            << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(BoxPixels, EmptyOutsideTheRasterOrWithoutAScale) {
    const double nan = std::nan("");
    const struct {
        UserScale scale;
        double x1, y1, x2, y2;
    } cases[] = {
        {kUpward, 10.5, 1, 12, 2},  // right of the raster
        {kUpward, 1, -3, 2, -0.5},  // below the bottom edge
        {kUpward, 1, 10.5, 2, 11},  // above the top edge
        {kUpward, nan, 1, 2, 2},     {kUpward, 1, 1, 2, nan},
        {{0, 0, 0, 10}, 1, 1, 2, 2},  // a zero width maps nothing
        {{0, 0, 10, 0}, 1, 1, 2, 2},
    };
    for (const auto& c : cases) {
        PixelRect r = BoxPixels(c.scale, 10, 10, c.x1, c.y1, c.x2, c.y2);
        // Columns alone are checked, so a box that misses the raster only above or below must come
        // back with right below left as well.
        EXPECT_LT(r.right, r.left) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
    EXPECT_LT(BoxPixels(kUpward, 0, 10, 1, 1, 2, 2).right, 0);
}

TEST(BoxPixels, HugeCoordinatesAreClipped) {
    // Converting a double beyond int's range is undefined in C++, so clipping has to come before
    // the conversion to pixel numbers.
    PixelRect r = BoxPixels(kUpward, 10, 10, -1e300, -1e300, 1e300, 1e300);
    EXPECT_TRUE(SameRect(r, {0, 0, 9, 9}));
    r = BoxPixels(kUpward, 10, 10, -HUGE_VAL, 1, HUGE_VAL, 2);
    EXPECT_TRUE(SameRect(r, {0, 8, 9, 9}));
}

TEST(FillBox, LaterBoxCoversTheSharedEdgeAndStrideIsKept) {
    TestRaster t(10, 10, 13);
    const uint32_t guard = 0x11111111;
    for (int y = 0; y < 10; ++y) {
        for (int x = 10; x < 13; ++x) t.pixels[y * 13 + x] = guard;
    }
    // x = 5 belongs to column 5, so this box paints columns 0 to 5 and the next one repaints
    // column 5. In the other order that column would end up red.
    FillBox(t.raster, kUpward, 0, 0, 5, 10, Color(255, 0, 0));
    FillBox(t.raster, kUpward, 5, 0, 10, 10, Color(0, 0, 255));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(t.At(x, y), 0xFFFF0000u) << x << "," << y;
        for (int x = 5; x < 10; ++x) EXPECT_EQ(t.At(x, y), 0xFF0000FFu) << x << "," << y;
        for (int x = 10; x < 13; ++x) EXPECT_EQ(t.At(x, y), guard);
    }
}

// Bands as the legend paints them: every pixel gets a colour, the higher band wins shared rows.
TEST(FillBox, BandsCoverTheWholeRaster) {
    // 20 rows do not divide evenly by 7 bands, so band edges fall inside rows and neighbouring
    // bands share them.
    const int n = 7;
    TestRaster t(3, 20, 3);
    UserScale legend = {0, static_cast<float>(n), 1, -static_cast<float>(n)};
    for (int k = 1; k <= n; ++k) FillBox(t.raster, legend, 0, k - 1, 1, k, Color(k, 0, 0));
    for (int y = 0; y < 20; ++y) {
        // The band that holds the row's centre. Row 14 has its centre at 7 - 14.5 * 7 / 20 =
        // 1.925, in band 2, but band 3 reaches down to 14.29 rows and paints later, so band + 1 is
        // allowed too.
        int band = static_cast<int>(std::floor(n - (y + 0.5) * n / 20.0)) + 1;
        for (int x = 0; x < 3; ++x) {
            uint32_t red = (t.At(x, y) >> 16) & 0xFF;
            EXPECT_GE(static_cast<int>(red), band) << "row " << y;
            EXPECT_LE(static_cast<int>(red), band + 1) << "row " << y;
        }
    }
    EXPECT_EQ(t.At(0, 0), ToPixel(Color(n, 0, 0)));
    EXPECT_EQ(t.At(0, 19), ToPixel(Color(1, 0, 0)));
}

// A picture box not yet laid out has no pixels, or none along one side: painting into it returns
// without touching memory.
TEST(FillBox, RasterWithoutPixelsIsLeftAlone) {
    const auto paintWithoutPixels = [] {
        Raster none = {nullptr, 10, 10, 10};
        FillBox(none, kUpward, 0, 0, 10, 10, Color(255, 0, 0));
        std::exit(0);
    };
    // The painting runs in a child process: a write through the null pointer would end it by a
    // signal instead of exit code 0.
    EXPECT_EXIT(paintWithoutPixels(), ::testing::ExitedWithCode(0), "");

    const uint32_t guard = 0x11111111;
    TestRaster t(10, 10, 10);
    std::fill(t.pixels.begin(), t.pixels.end(), guard);
    // Here the memory is real, so a stray write would show as fewer than 100 guard values.
    for (auto [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 10}}) {
        Raster flat = {t.pixels.data(), width, height, 10};
        FillBox(flat, kUpward, 0, 0, 10, 10, Color(255, 0, 0));
        EXPECT_EQ(std::count(t.pixels.begin(), t.pixels.end(), guard), 100)
            << width << " x " << height;
    }
}

TEST(ToUser, PixelsToUserCoordinates) {
    UserScale plot = {-5, 5.5f, 10, -10};
    // Halfway across and down: x = -5 + 0.5 * 10 = 0 and y = 5.5 - 0.5 * 10 = 0.5.
    auto [x, y] = ToUser(plot, 200, 100, 100, 50);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    auto [x0, y0] = ToUser(plot, 200, 100, 0, 0);
    EXPECT_FLOAT_EQ(x0, -5.0f);
    EXPECT_FLOAT_EQ(y0, 5.5f);
    auto [x1, y1] = ToUser(plot, 200, 100, 200, 100);
    EXPECT_FLOAT_EQ(x1, 5.0f);
    EXPECT_FLOAT_EQ(y1, -4.5f);
    // Without a size there is nothing to divide by, and the scale's left and top come back.
    auto [xe, ye] = ToUser(plot, 0, 0, 3, 3);
    EXPECT_EQ(xe, -5.0f);
    EXPECT_EQ(ye, 5.5f);
}

// A pointer on a painted pixel reads back a user point inside the box that painted it.
TEST(ToUser, InvertsTheBoxMapping) {
    UserScale plot = {-2, 2, 4, -4};
    for (int px = 0; px < 313; px += 17) {
        for (int py = 0; py < 289; py += 13) {
            // The pixel's centre leaves half a pixel of room for rounding; a point right on an
            // edge could fall into the neighbouring pixel.
            auto [x, y] = ToUser(plot, 313, 289, px + 0.5, py + 0.5);
            PixelRect r = BoxPixels(plot, 313, 289, x, y, x, y);
            EXPECT_EQ(r.left, px);
            EXPECT_EQ(r.top, py);
        }
    }
}

}  // namespace
