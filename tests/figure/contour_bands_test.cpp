// Contour lines stroked in bands of rows on several threads: pixel for pixel what one stroke of
// the whole image paints, whatever the bands, the device's scale and the lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "figure/contour_bands.h"
#include "figure/contour_drawing.h"
#include "figure/figure_layout.h"
#include "tests/figure/figure_grids.h"

namespace {

using Function = std::function<double(double, double)>;

// A grid of f over -2..2 on both axes; where f is not finite, a hole.
GridResult GridOf(const Function& f, int16_t lines) {
    // Values go in column by column, x outer and y inner, so point (i, j), counted from 1, sits at
    // (i - 1) * lines + (j - 1) in both vectors.
    GridResult g;
    // Spacing divides by the gaps, not the lines, so both ends of -2..2 carry a line: 9 lines give
    // a spacing of 0.5. A count of 1 would divide by zero.
    g.settings = Grid(lines, lines, -2, 4.0 / (lines - 1), -2, 4.0 / (lines - 1));
    // The range starts inside out, so the first finite value replaces both ends. A grid of nothing
    // but holes would keep it that way.
    g.zMin = std::numeric_limits<double>::infinity();
    g.zMax = -g.zMin;
    for (int i = 1; i <= lines; ++i) {
        for (int j = 1; j <= lines; ++j) {
            const double z = f(GridCoordinate(i, g.settings.xSpacing, g.settings.xMin),
                               GridCoordinate(j, g.settings.ySpacing, g.settings.yMin));
            const bool hole = !std::isfinite(z);
            // A hole still takes an entry in each vector, which keeps their indices in step; the 0
            // stands in for a value that is not finite.
            g.gridValues.push_back(hole ? 0 : z);
            g.isHole.push_back(hole ? 1 : 0);
            if (hole) continue;
            g.zMin = std::min(g.zMin, z);
            g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}

struct Case {
    std::string name;
    Function f;
    int16_t lines;  // a coarse grid's stretches are tens of pixels tall
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"cone (closed lines)", [](double x, double y) { return std::hypot(x, y); }, 201},
        {"saddle (open lines)", [](double x, double y) { return x * y; }, 121},
        {"waves", [](double x, double y) { return std::sin(7.5 * x) * std::cos(5 * y); }, 600},
        {"ripple with a hole",
         [](double x, double y) {
             // This is the squared radius, so the hole is a disc of radius about 0.55. It also
             // covers the centre, where the quotient would be 0 / 0.
             const double r = x * x + y * y;
             return r < 0.3 ? std::numeric_limits<double>::quiet_NaN() : std::sin(3 * r) / r;
         },
         301},
        {"coarse plane", [](double x, double y) { return x + 0.7 * y; }, 9},
        {"coarse cone", [](double x, double y) { return std::hypot(x - 0.3, y); }, 15},
    };
    return cases;
}

// Something under the lines for their antialiased edges to blend with.
QImage Backdrop(QSize pixels, double ratio) {
    // Neighbouring pixels differ in colour along rows and down columns, so a stroke blended at the
    // wrong place shows up in the comparison.
    QImage image(pixels, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    // From here painters work in logical units: 800 x 725 pixels at a ratio of 1.25 are 640 x 580
    // units, which hold the whole map of LayoutOf.
    image.setDevicePixelRatio(ratio);
    return image;
}

// The map a little off the device's whole pixels, as a figure's layout puts it.
FigureLayout LayoutOf(double lineWidth) {
    FigureLayout l;
    l.map = QRectF(20.5, 10.25, 600, 560);
    l.x = {-2, 2};
    l.y = {-2, 2};
    l.lineWidth = lineWidth;
    return l;
}

// Where two images part, for a failure's message.
std::string Differences(const QImage& a, const QImage& b) {
    std::string rows;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            // Counting goes on past the twelve places listed, so the message stays short and its
            // total is still right.
            if (++count <= 12) rows += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return ": " + std::to_string(count) + " pixels differ, first at" + rows;
}

}  // namespace

TEST(ContourBands, StrokeThePixelsOfOneStroke) {
    for (const Case& c : Cases()) {
        const GridResult g = GridOf(c.f, c.lines);
        FigureContent content = MakeFigureContent(g, DistinctColors(20), QStringLiteral("f"));
        AddContours(content, g, ContourChoice{});
        // Without contours both images would stay bare backdrops and compare equal, proving
        // nothing.
        ASSERT_FALSE(content.contours.empty()) << c.name;
        for (bool labels : {false, true}) {
            // The contours are computed once per case; switching the flag changes just whether
            // they are labelled.
            content.contourLabels = labels;
            for (double lineWidth : {0.5, 1.0, 2.0}) {
                const FigureLayout l = LayoutOf(lineWidth);
                for (double ratio : {1.0, 1.25, 2.0}) {
                    const QSize pixels(static_cast<int>(std::ceil(640 * ratio)),
                                       static_cast<int>(std::ceil(580 * ratio)));
                    for (ContourStroke stroke : {ContourStroke::Exact, ContourStroke::Quick}) {
                        // One whole stroke serves as the reference for all four band counts. Its
                        // painter is closed by the inner scope before the pixels are read.
                        QImage whole = Backdrop(pixels, ratio);
                        {
                            QPainter p(&whole);
                            DrawContours(p, l, content, stroke);
                        }
                        // At a ratio of 1, 64 bands are some 9 rows each, so one stretch of a
                        // coarse grid crosses several band edges.
                        for (int bands : {1, 2, 7, 64}) {
                            QImage banded = Backdrop(pixels, ratio);
                            int stroked = 0;
                            {
                                QPainter p(&banded);
                                stroked = DrawContoursInBands(p, l, content, stroke, bands);
                            }
                            const std::string where =
                                c.name + (labels ? ", labels" : "") + ", width " +
                                std::to_string(lineWidth) + ", ratio " + std::to_string(ratio) +
                                (stroke == ContourStroke::Quick ? ", quick" : ", exact") + ", " +
                                std::to_string(bands) + " bands";
                            // Lines wider than a device pixel are stroked whole.
                            const bool thin = std::clamp(0.75 * lineWidth, 0.5, 1.0) * ratio <= 1;
                            // Widths 0.5, 1 and 2 clamp to 0.5, 0.75 and 1 before scaling. Whole
                            // strokes are thus expected for width 2 at ratio 1.25 (1.25 pixels)
                            // and for widths 1 and 2 at ratio 2 (1.5 and 2 pixels); 0.5 at ratio 2
                            // is exactly 1 and still banded. The count must match as well as the
                            // pixels, or a silent fall back to one stroke would pass.
                            EXPECT_EQ(stroked, thin ? bands : 1) << where;
                            ASSERT_TRUE(banded == whole) << where << Differences(banded, whole);
                        }
                    }
                }
            }
        }
    }
}

// A painter the bands cannot share out (clipped, turned, onto no image) strokes whole, the same.
TEST(ContourBands, StrokeWholeWhereThePainterCannotBeShifted) {
    const GridResult g = GridOf([](double x, double y) { return std::hypot(x, y); }, 101);
    FigureContent content = MakeFigureContent(g, DistinctColors(20), QStringLiteral("f"));
    AddContours(content, g, ContourChoice{});
    const FigureLayout l = LayoutOf(1);
    const std::vector<std::function<void(QPainter&)>> setups{
        [](QPainter& p) { p.setClipRect(QRect(100, 100, 300, 200)); },
        [](QPainter& p) { p.rotate(3); },
        [](QPainter& p) { p.setOpacity(0.5); },
    };
    for (size_t k = 0; k < setups.size(); ++k) {
        // The two images share one backdrop until a painter opens on either, which gives it pixels
        // of its own.
        QImage whole = Backdrop(QSize(640, 580), 1), banded = whole;
        {
            QPainter p(&whole);
            setups[k](p);
            DrawContours(p, l, content, ContourStroke::Exact);
        }
        {
            QPainter p(&banded);
            setups[k](p);
            // Seven bands are asked for; a return of 1 says the stroke was done whole.
            EXPECT_EQ(DrawContoursInBands(p, l, content, ContourStroke::Exact, 7), 1) << k;
        }
        EXPECT_TRUE(banded == whole) << k;
    }
}

TEST(ContourBands, ACopyOnTheKeptThreadsIsTheImagesCopy) {
    const QImage image = Backdrop(QSize(641, 587), 1.25);
    // The parts are the whole image, one inside it, one ending on the last row (500 + 87 = 587),
    // one reaching 59 columns past the right edge (700 against 641) and one without width.
    // QImage's own copy sets what each must give.
    for (const QRect& part : {QRect(0, 0, 641, 587), QRect(21, 11, 600, 560), QRect(3, 500, 7, 87),
                              QRect(600, 10, 100, 50), QRect(5, 5, 0, 10)}) {
        const QImage copy = CopyOnKeptThreads(image, part);
        EXPECT_TRUE(copy == image.copy(part)) << part.x() << ", " << part.y();
        // Comparing images leaves their pixel ratios out, so the ratio needs a check of its own.
        EXPECT_EQ(copy.devicePixelRatio(), image.copy(part).devicePixelRatio());
    }
}
