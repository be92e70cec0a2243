// A map's rows copied straight into a painter's image on the kept threads must give the very
// pixels QPainter::drawImage gives, and where they would not, nothing must be copied.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "figure/raster_rows.h"

namespace {

// Paints the same thing twice on images that begin alike, once through QPainter and once through
// the direct raster routines, and compares the results pixel for pixel. A map goes through
// drawImage and the rows copy, a frame through a stroked rectangle and the fill. Where a routine
// declines, it must return false and leave the image equal to a fresh Device, so that the caller
// can still paint the usual way. A copy begun with Start needs its Finish before the image is
// read.
const QSize kDevice(700, 560);
const QPoint kAt(37, 21);

// Every pixel its own colour, so that a row or column out of place shows.
QImage Map(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage map(size, format);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red and green alone repeat every 251 columns and 241 rows, and blue tells the
            // repeats apart: (0, 0) and (251, 0) both have red 0 and green 0, but blue is 0 at the
            // first and 1757 % 256 = 221 at the second.
            map.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 13) % 256));
        }
    }
    return map;
}

QImage Device(QImage::Format format) {
    QImage device(kDevice, format);
    // A new QImage holds uninitialised pixels, so without the fill two devices could not be
    // compared.
    device.fill(QColor(0x40, 0x30, 0x20));
    return device;
}

using PainterSetup = std::function<void(QPainter&)>;

// The device after the map is painted by QPainter and by the rows copy; whether the copy was made.
struct Painted {
    QImage byPainter, copied;
    bool made = false;
};

Painted PaintBoth(QImage::Format format, const PainterSetup& setup, const QImage& map, QPoint at) {
    Painted result{Device(format), Device(format)};
    {
        QPainter painter(&result.byPainter);
        setup(painter);
        painter.drawImage(at, map);
    }
    QPainter painter(&result.copied);
    // The same setup runs on both painters, so a difference in the images can come only from how
    // the map was put there.
    setup(painter);
    result.made = CopyRowsOnRaster(painter, map, at);
    if (!result.made) {
        // A refusal must come before the first pixel is written; a copy given up halfway would
        // show here.
        EXPECT_EQ(result.copied, Device(format)) << "nothing is copied";
    }
    return result;
}

TEST(RasterRowsCopy, GivesThePixelsOfDrawImage) {
    const QImage map = Map(QSize(520, 400));
    // The two moves of the last case add up to (3, 12), which puts the map's corner at (40, 33).
    const std::vector<std::pair<const char*, PainterSetup>> setups{
        {"as it is", [](QPainter&) {}},
        {"moved by whole pixels", [](QPainter& p) { p.translate(11, -7); }},
        {"moved twice",
         [](QPainter& p) {
             p.translate(5, 3);
             p.translate(-2, 9);
         }},
    };
    // The map stays RGB32 and opaque while the device's format changes, so no blending is called
    // for in any of the three.
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        for (const auto& [name, setup] : setups) {
            const Painted painted = PaintBoth(format, setup, map, kAt);
            EXPECT_TRUE(painted.made) << name << " in format " << format;
            EXPECT_EQ(painted.copied, painted.byPainter) << name << " in format " << format;
        }
    }
}

// What QPainter would blend, scale, clip or move by part of a pixel, and a map too small to share.
TEST(RasterRowsCopy, LeavesToThePainterWhatItWouldNotCopyAsItIs) {
    const QImage map = Map(QSize(520, 400));
    // The map is 520 x 400, so at (300, 300) it would end at (820, 700), past the 700 x 560 device
    // on both sides. At (-1, 10) only its first column falls outside.
    const std::vector<std::tuple<const char*, PainterSetup, QImage, QPoint>> cases{
        {"scaled", [](QPainter& p) { p.scale(1.5, 1.5); }, map, kAt},
        {"turned", [](QPainter& p) { p.rotate(10); }, map, kAt},
        {"moved by half a pixel", [](QPainter& p) { p.translate(0.5, 0); }, map, kAt},
        {"clipped", [](QPainter& p) { p.setClipRect(0, 0, 300, 300); }, map, kAt},
        {"half opaque", [](QPainter& p) { p.setOpacity(0.5); }, map, kAt},
        {"xor", [](QPainter& p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); },
         map, kAt},
        {"reaching out of the device", [](QPainter&) {}, map, QPoint(300, 300)},
        {"beginning before it", [](QPainter&) {}, map, QPoint(-1, 10)},
        {"with an alpha channel", [](QPainter&) {},
         Map(QSize(520, 400), QImage::Format_ARGB32_Premultiplied), kAt},
        {"small", [](QPainter&) {}, Map(QSize(100, 100)), kAt},
    };
    for (const auto& [name, setup, image, at] : cases) {
        // PaintBoth also checks that the refused device was left as it was.
        const Painted painted = PaintBoth(QImage::Format_RGB32, setup, image, at);
        EXPECT_FALSE(painted.made) << name;
    }
}

// Images share their pixels until one is written: the rows go into the device's own.
TEST(RasterRowsCopy, ImagesThatSharedTheDevicesPixelsKeepThem) {
    QImage device = Device(QImage::Format_RGB32);
    const QImage sharedBefore = device;
    QPainter painter(&device);
    const QImage sharedWhilePainting = device;
    EXPECT_TRUE(CopyRowsOnRaster(painter, Map(QSize(520, 400)), kAt));
    painter.end();
    // Shows that the rows did arrive; without it the two checks below would pass even if nothing
    // had been copied.
    EXPECT_NE(device, Device(QImage::Format_RGB32));
    EXPECT_EQ(sharedBefore, Device(QImage::Format_RGB32));
    EXPECT_EQ(sharedWhilePainting, Device(QImage::Format_RGB32));
}

// Begun, then the painter paints elsewhere while the threads copy: the same pixels as in turn.
TEST(RasterRowsCopy, CopiesWhileTheCallerPaintsAroundIt) {
    const QImage map = Map(QSize(600, 480));
    const auto paintAround = [](QPainter& p) {
        // The map takes rows 21 to 500. This fill ends at row 20 and the text's box begins at row
        // 501, so the order of painting cannot change the result.
        p.fillRect(QRect(0, 0, kDevice.width(), kAt.y()), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QRect(0, kAt.y() + 480, kDevice.width(), 40), Qt::AlignCenter,
                   QStringLiteral("around the map"));
    };
    QImage inTurn = Device(QImage::Format_RGB32), together = inTurn;
    {
        QPainter painter(&inTurn);
        paintAround(painter);
        painter.drawImage(kAt, map);
    }
    // Thread timing differs from run to run, so one pass would prove little.
    for (int run = 0; run < 20; ++run) {
        QPainter painter(&together);
        RasterRowsCopy copy;
        ASSERT_TRUE(copy.Start(painter, map, kAt));
        EXPECT_FALSE(copy.Start(painter, map, kAt)) << "one copy a batch";
        paintAround(painter);
        // Waits for the rows; comparing before this could read a map half copied.
        copy.Finish();
        painter.end();
        ASSERT_EQ(together, inTurn) << "run " << run;
        // Back to the background, or the next run could pass on the pixels this one left.
        together.fill(QColor(0x40, 0x30, 0x20));
    }
}

}  // namespace

namespace {

QPen InkPen(double width, Qt::PenJoinStyle join = Qt::MiterJoin) {
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(join);
    return pen;
}

// The frame as the figure strokes it: the rect's outline just outside it.
void StrokeFrame(QPainter& p, const QRectF& rect) {
    // The path runs half a pen's width outside the rect, so the ink's inner edge lies on the rect
    // itself. With width 3 and a left side at 10, the path is at 8.5 and the ink covers 7 to 10,
    // whole pixels.
    const double half = p.pen().widthF() / 2;
    p.drawRect(rect.adjusted(-half, -half, half, half));
}

TEST(FillFrameOnRaster, GivesThePixelsOfTheStroke) {
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const double width : {1.0, 2.0, 3.0, 5.0}) {
            // The 1 x 1 rect at (3, 3) with width 5 has its outer edge at -2, so a frame partly
            // off the device must still be filled, and cut as the stroke is.
            for (const QRectF& rect :
                 {QRectF(10, 12, 50, 40), QRectF(3, 3, 1, 1), QRectF(100, 80, 300, 200)}) {
                for (const QPoint moved : {QPoint(0, 0), QPoint(7, -2)}) {
                    QImage stroked = Device(format), filled = stroked;
                    const auto setup = [&](QPainter& p) {
                        p.translate(moved);
                        p.setPen(InkPen(width));
                        p.setBrush(Qt::NoBrush);
                    };
                    {
                        QPainter p(&stroked);
                        setup(p);
                        StrokeFrame(p, rect);
                    }
                    QPainter p(&filled);
                    setup(p);
                    ASSERT_TRUE(FillFrameOnRaster(p, rect));
                    p.end();
                    EXPECT_EQ(filled, stroked) << "width " << width << " at " << rect.x() << ", "
                                               << rect.y() << " moved " << moved.x();
                }
            }
        }
    }
}

TEST(FillFrameOnRaster, LeavesToThePainterWhatItWouldNotFillAsTheStroke) {
    const QRectF rect(10, 12, 50, 40);
    // Each case spoils one condition of a frame that the test above shows is accepted.
    const std::vector<std::tuple<const char*, PainterSetup, QRectF>> cases{
        {"smoothed", [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }, rect},
        {"scaled", [](QPainter& p) { p.scale(1.25, 1.25); }, rect},
        {"moved by half a pixel", [](QPainter& p) { p.translate(0.5, 0); }, rect},
        {"around half pixels", [](QPainter&) {}, QRectF(10.5, 12, 50, 40)},
        {"a pen of half a pixel", [](QPainter& p) { p.setPen(InkPen(1.5)); }, rect},
        {"round joins", [](QPainter& p) { p.setPen(InkPen(2, Qt::RoundJoin)); }, rect},
        {"dashed",
         [](QPainter& p) {
             QPen pen = InkPen(1);
             pen.setStyle(Qt::DashLine);
             p.setPen(pen);
         },
         rect},
        {"a cosmetic pen", [](QPainter& p) { p.setPen(QPen(Qt::black, 0)); }, rect},
    };
    for (const auto& [name, setup, frame] : cases) {
        QImage device = Device(QImage::Format_RGB32);
        QPainter p(&device);
        // Set before the case's setup, so that a case can replace the pen and the others keep one
        // that would be filled.
        p.setPen(InkPen(1));
        setup(p);
        EXPECT_FALSE(FillFrameOnRaster(p, frame)) << name;
        p.end();
        EXPECT_EQ(device, Device(QImage::Format_RGB32)) << name;
    }
}

}  // namespace
