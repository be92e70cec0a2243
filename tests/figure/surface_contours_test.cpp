// Contour lines on the surface figure: cut by cell, hidden by nearer faces, and on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "figure/surface_contours.h"
#include "figure/surface_output.h"
#include "tests/figure/figure_grids.h"
#include "tests/figure/surface_meshes.h"

namespace {

constexpr QSize kSize{640, 480};

SurfaceOptions View(double azimuth, double elevation, bool contours) {
    SurfaceOptions o;
    o.view = {azimuth, elevation, 1};
    o.lit = false;
    o.contoursOnSurface = o.contoursOnFloor = contours;
    return o;
}

TEST(SurfaceContours, EveryPieceLiesInTheCellItIsDrawnWith) {
    SurfaceContent content =
        MakeSurfaceContent(MeshOf(9, [](int i, int j) { return std::hypot(i - 4.0, j - 4.0); }),
                           DistinctColors(50), QStringLiteral("rings"));
    AddSurfaceContours(content, {1.5, 2.5, 3.5});
    const SurfaceBox box = SurfaceBoxOf(content);
    const SurfaceContourPieces pieces = ContourPiecesOf(content, box);
    ASSERT_GT(pieces.pieces.size(), 30u);
    ASSERT_EQ(pieces.first.size(), 8u * 8u + 1);
    for (size_t cell = 0; cell < 64; ++cell) {
        const double i = static_cast<double>(cell / 8), j = static_cast<double>(cell % 8);
        for (size_t k = pieces.first[cell]; k < pieces.first[cell + 1]; ++k) {
            const SurfaceContourPiece& p = pieces.pieces[k];
            EXPECT_EQ(p.cell, cell);
            for (const UnitPoint& u : {p.from, p.to}) {
                EXPECT_GE(u.x * 8, i - 1e-9);
                EXPECT_LE(u.x * 8, i + 1 + 1e-9);
                EXPECT_GE(u.y * 8, j - 1e-9);
                EXPECT_LE(u.y * 8, j + 1 + 1e-9);
                EXPECT_DOUBLE_EQ(u.z * box.z.high, content.figure.contours[p.set].level);
            }
        }
    }
}

// A high wall near the front hides a pit behind it, and the contour line round the pit with it:
// seen from the front, the line changes nothing; seen from above, it shows. (No other face
// crosses the line's level.)
TEST(SurfaceContours, ALineBehindANearerFaceIsHidden) {
    SurfaceContent content = MakeSurfaceContent(MeshOf(8,
                                                       [](int i, int j) {
                                                           if (j == 1 || j == 2) return 10.0;
                                                           const bool pit =
                                                               j == 5 && (i == 3 || i == 4);
                                                           return pit ? 2.0 : 3.5;
                                                       }),
                                                DistinctColors(50), QStringLiteral("wall"));
    AddSurfaceContours(content, {3});
    ASSERT_FALSE(content.figure.contours.empty());
    SurfaceOptions front = View(-90, 20, true);
    front.contoursOnFloor = false;
    EXPECT_EQ(SurfaceImage(content, kSize, front),
              SurfaceImage(content, kSize, View(-90, 20, false)));
    SurfaceOptions above = View(-90, 90, true);
    above.contoursOnFloor = false;
    EXPECT_NE(SurfaceImage(content, kSize, above),
              SurfaceImage(content, kSize, View(-90, 90, false)));
}

TEST(SurfaceContours, FloorLinesAreDrawnUnderTheSurface) {
    SurfaceContent content =
        MakeSurfaceContent(MeshOf(9, [](int i, int j) { return std::hypot(i - 4.0, j - 4.0); }),
                           DistinctColors(50), QStringLiteral("rings"));
    AddSurfaceContours(content, {2.5});
    SurfaceOptions floor = View(-60, 30, false);
    floor.contoursOnFloor = true;
    EXPECT_NE(SurfaceImage(content, kSize, floor),
              SurfaceImage(content, kSize, View(-60, 30, false)));
}

// The pieces are cut once with the lines and kept: the frames of a turn paint those kept, as
// they would paint pieces cut anew, and a copy of the content keeps them too.
TEST(SurfaceContours, PiecesAreKeptWithTheLines) {
    SurfaceContent content =
        MakeSurfaceContent(MeshOf(9, [](int i, int j) { return std::hypot(i - 4.0, j - 4.0); }),
                           DistinctColors(50), QStringLiteral("rings"));
    AddSurfaceContours(content, {1.5, 2.5, 3.5});
    ASSERT_TRUE(content.contourPieces);
    EXPECT_EQ(content.contourPieces->pieces.size(),
              ContourPiecesOf(content, SurfaceBoxOf(content)).pieces.size());
    const SurfaceOptions o = View(-60, 30, true);
    SurfaceContent cutEachTime = content;
    cutEachTime.contourPieces.reset();
    EXPECT_EQ(SurfaceImage(content, kSize, o), SurfaceImage(cutEachTime, kSize, o));
    // Kept pieces of no lines: nothing is cut again, so no line is drawn.
    SurfaceContent keptNone = content;
    keptNone.contourPieces = std::make_shared<const SurfaceContourPieces>();
    EXPECT_EQ(SurfaceImage(keptNone, kSize, o), SurfaceImage(content, kSize, View(-60, 30, false)));
    EXPECT_NE(SurfaceImage(content, kSize, o), SurfaceImage(keptNone, kSize, o));
}

}  // namespace
