#pragma once
// A plain pixel raster with a user coordinate system: the one mapping from user coordinates to
// device pixels (and back) in the system.
#include <cstdint>
#include <utility>

// Top-left corner and extent; a negative height makes y grow upward.
struct UserScale {
    float left = 0, top = 0, width = 1, height = 1;
};

// 0xFFRRGGBB pixels (QImage::Format_RGB32 layout); stride in pixels.
struct Raster {
    uint32_t* pixels;
    int width;
    int height;
    int stride;
};

// Colour value (red + 256 * green + 65536 * blue) -> 0xFFRRGGBB.
uint32_t ToPixel(int32_t colorValue);

// Inclusive pixel bounds, clipped; empty when right < left.
struct PixelRect {
    int left, top, right, bottom;
};

// Inclusive run of pixels along one axis; empty when last < first.
struct PixelSpan {
    int first, last;
};

// The pixels along one axis of `pixels` device pixels that the user coordinates a and b span:
// pixel i holds the device coordinates [i, i + 1), a corner on a pixel's edge belongs to that
// pixel, so a box covers at least one pixel and neighbours sharing an edge overlap there. Clipped
// to the raster; empty for an extent of 0 or a coordinate that is not a number.
PixelSpan SpanOf(double origin, double extent, int pixels, double a, double b);

// The pixels a box between two corners covers on a width x height raster.
PixelRect BoxPixels(const UserScale& scale, int width, int height, double x1, double y1, double x2,
                    double y2);

// Paints the box in one colour; a later box covers an earlier one where they overlap.
void FillBox(Raster& r, const UserScale& scale, double x1, double y1, double x2, double y2,
             int32_t colorValue);

// Inclusive rectangle of pixels in one 0xFFRRGGBB pixel value; the rectangle must lie in the
// raster.
void FillPixels(Raster& r, const PixelRect& rect, uint32_t pixel);

// A pointer position in pixels (top-left origin) -> user coordinates, in single precision.
std::pair<float, float> ToUser(const UserScale& scale, int width, int height, double px, double py);
