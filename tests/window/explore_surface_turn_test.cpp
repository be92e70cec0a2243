// The surface's turning and zooming as plain arithmetic: a drag turns the way the pointer goes,
// the angles stay in range, the zoom stays within its bounds, Home's view is the figure's default.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "window/explore_surface_turn.h"

namespace {

TEST(SurfaceTurn, DragTurnsByHalfADegreeAPixelTheWayThePointerGoes) {
    const SurfaceView start{-60, 30, 1};
    struct Case {
        double dx, dy;
        double azimuth, elevation;
    };
    for (const Case& c : {
             Case{0, 0, -60, 30},
             Case{40, 0, -80, 30},   // right: the near side follows to the right
             Case{-40, 0, -40, 30},  // left
             Case{0, 20, -60, 40},   // down: the near side goes down, the top comes into sight
             Case{0, -20, -60, 20},  // up
             Case{10, -10, -65, 25},
         }) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
        const SurfaceView turned = TurnedByDrag(start, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(turned.azimuth, c.azimuth);
        EXPECT_DOUBLE_EQ(turned.elevation, c.elevation);
        EXPECT_DOUBLE_EQ(turned.zoom, 1);
    }
}

TEST(SurfaceTurn, AnglesStayInRangeHoweverFarTheDrag) {
    struct Case {
        double azimuth, elevation, byAzimuth, byElevation;
        double expectedAzimuth, expectedElevation;
    };
    for (const Case& c : {
             Case{170, 0, 20, 0, -170, 0},  // past 180 comes round from -180
             Case{-170, 0, -20, 0, 170, 0},
             Case{0, 0, 720, 0, 0, 0},
             Case{0, 80, 0, 30, 0, 90},  // straight from above at most
             Case{0, -80, 0, -30, 0, -90},
         }) {
        SCOPED_TRACE(testing::Message() << c.azimuth << " + " << c.byAzimuth << ", " << c.elevation
                                        << " + " << c.byElevation);
        const SurfaceView turned =
            TurnedBy({c.azimuth, c.elevation, 1}, c.byAzimuth, c.byElevation);
        EXPECT_NEAR(turned.azimuth, c.expectedAzimuth, 1e-12);
        EXPECT_DOUBLE_EQ(turned.elevation, c.expectedElevation);
    }
    // A drag begun at the top and carried back comes down again at once, as the pointer shows.
    const SurfaceView top = TurnedByDrag({0, 30, 1}, 0, 400);
    EXPECT_DOUBLE_EQ(top.elevation, 90);
    EXPECT_DOUBLE_EQ(TurnedByDrag(top, 0, -20).elevation, 80);
}

TEST(SurfaceTurn, WheelNotchesZoomByAQuarterWithinTheBounds) {
    const SurfaceView start{-60, 30, 1};
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, 1).zoom, 1.25);
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, -1).zoom, 0.8);
    EXPECT_DOUBLE_EQ(ZoomedByNotches(ZoomedByNotches(start, 1), -1).zoom, 1);
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, 0.5).zoom, std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, 100).zoom, kMostSurfaceZoom);
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, -100).zoom, kLeastSurfaceZoom);
    // Zooming keeps the angles.
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, 3).azimuth, -60);
    EXPECT_DOUBLE_EQ(ZoomedByNotches(start, 3).elevation, 30);
}

TEST(SurfaceTurn, NothingNotFiniteGetsIntoTheView) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SurfaceView standard = DefaultSurfaceView();
    const SurfaceView turned = TurnedByDrag(standard, nan, inf);
    EXPECT_TRUE(std::isfinite(turned.azimuth));
    EXPECT_TRUE(std::isfinite(turned.elevation));
    EXPECT_TRUE(std::isfinite(ZoomedByNotches(standard, inf).zoom));
    EXPECT_TRUE(std::isfinite(ZoomedByNotches(standard, nan).zoom));
}

TEST(SurfaceTurn, HomeIsTheFiguresDefaultView) {
    const SurfaceView home = DefaultSurfaceView();
    const SurfaceView figure;
    EXPECT_EQ(home.azimuth, figure.azimuth);
    EXPECT_EQ(home.elevation, figure.elevation);
    EXPECT_EQ(home.zoom, figure.zoom);
}

}  // namespace
