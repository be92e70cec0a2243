// The surface's projection and picking, and its mesh: plain arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure/surface_mesh.h"
#include "figure/surface_projection.h"
#include "tests/figure/surface_meshes.h"
#include "tests/plot/test_grids.h"

namespace {

// Checks where points of the unit box land on the device and how deep they lie, which grid point a
// pixel picks, and how the mesh is laid out, sampled and thinned. Picking is tested as a round
// trip: a mesh point is normalised by BoxOf's ranges, projected to a pixel, and handed back to
// PickSurface with the same projection, box and mesh. The tests share only the constants for the
// target and its centre, so they can run in any order.
constexpr DeviceRect kTarget{10, 20, 400, 300};
// The middle of kTarget: 10 + 400 / 2 = 210 and 20 + 300 / 2 = 170. Both must change with kTarget,
// as FromCentre measures from them.
constexpr double kCentreX = 210, kCentreY = 170;

struct Offset {
    double dx, dy;
};

// Device y grows downward, so a point drawn above the centre has a negative dy.
Offset FromCentre(const SurfaceProjection& p, UnitPoint u) {
    const ProjectedPoint at = p.Project(u);
    return {at.x - kCentreX, at.y - kCentreY};
}

// The view turns about the middle of the box, so that point stays put on the device and its depth
// is the eye's distance at each angle. Elevations of -90 and 90 are included because the line of
// sight is then parallel to the z axis, and the two alone give no sideways direction.
TEST(SurfaceProjection, BoxCentreLandsAtTheTargetsCentreFromEveryAngle) {
    for (double azimuth : {-180.0, -60.0, 0.0, 45.0, 135.0}) {
        for (double elevation : {-90.0, -30.0, 0.0, 30.0, 90.0}) {
            const SurfaceProjection p({azimuth, elevation, 1}, kTarget);
            const ProjectedPoint c = p.Project({0.5, 0.5, 0.5});
            EXPECT_NEAR(c.x, kCentreX, 1e-9) << azimuth << " " << elevation;
            EXPECT_NEAR(c.y, kCentreY, 1e-9) << azimuth << " " << elevation;
            EXPECT_NEAR(c.depth, kSurfaceEyeDistance, 1e-12);
        }
    }
}

// From straight above at azimuth -90 the surface reads as the map: x to the right, y upward, the
// floor's sides of equal length.
TEST(SurfaceProjection, FromAboveXRunsRightAndYUp) {
    const SurfaceProjection p({-90, 90, 1}, kTarget);
    const Offset right = FromCentre(p, {1, 0.5, 0.5}), up = FromCentre(p, {0.5, 1, 0.5});
    EXPECT_GT(right.dx, 50);
    EXPECT_NEAR(right.dy, 0, 1e-9);
    EXPECT_NEAR(up.dx, 0, 1e-9);
    // Both points lie at z 0.5, equally deep from above, so perspective scales them alike and the
    // lengths agree to rounding. The sign turns because device y grows downward.
    EXPECT_NEAR(up.dy, -right.dx, 1e-9);
}

// From the side (azimuth 0, on the x axis, level with the box's centre) y runs right and z up,
// the box kSurfaceBoxHeight as tall as it is wide.
TEST(SurfaceProjection, FromTheSideTheBoxIsThreeQuartersAsTallAsWide) {
    const SurfaceProjection p({0, 0, 1}, kTarget);
    const Offset right = FromCentre(p, {0.5, 1, 0.5}), top = FromCentre(p, {0.5, 0.5, 1});
    EXPECT_GT(right.dx, 50);
    EXPECT_NEAR(right.dy, 0, 1e-9);
    EXPECT_NEAR(top.dx, 0, 1e-9);
    // Both points have x 0.5, so they are equally deep and the ratio is the box's own, untouched
    // by perspective.
    EXPECT_NEAR(-top.dy, kSurfaceBoxHeight * right.dx, 1e-9);
    // In perspective the nearer of two equal edges is drawn longer.
    const Offset nearTop = FromCentre(p, {1, 0.5, 1}), farTop = FromCentre(p, {0, 0.5, 1});
    // Both offsets are negative, so the smaller one is the edge drawn higher, farther from the
    // centre: the edge at x 1, on the eye's side.
    EXPECT_LT(nearTop.dy, farTop.dy);
    EXPECT_LT(p.Project({1, 0.5, 0.5}).depth, p.Project({0, 0.5, 0.5}).depth);
}

TEST(SurfaceProjection, DefaultViewSeesTheCornerOfHighXAndLowYNearest) {
    const SurfaceProjection p(SurfaceView{}, kTarget);
    // The eye is given in the box's unit coordinates, where 0 to 1 is inside: here it is past high
    // x, before low y and above the top.
    const UnitPoint eye = p.Eye();
    EXPECT_GT(eye.x, 1);
    EXPECT_LT(eye.y, 0);
    EXPECT_GT(eye.z, 1);
    EXPECT_LT(p.Project({1, 0, 0}).depth, p.Project({0, 1, 0}).depth);
    // x grows to the right along the front edge, y to the right and into the picture.
    EXPECT_GT(p.Project({1, 0, 0}).x, p.Project({0, 0, 0}).x);
    EXPECT_GT(p.Project({0, 1, 0}).x, p.Project({0, 0, 0}).x);
    EXPECT_LT(p.Project({0, 1, 0}).y, p.Project({0, 0, 0}).y);
}

// Doubling the zoom must double each offset exactly, near and far corners alike. That holds only
// if zoom scales the drawn picture; moving the eye closer would change the perspective too.
TEST(SurfaceProjection, EveryCornerStaysInsideTheTargetAtZoomOneAndZoomScalesFromTheCentre) {
    for (double azimuth = -180; azimuth < 180; azimuth += 15) {
        for (double elevation = -90; elevation <= 90; elevation += 15) {
            const SurfaceProjection p({azimuth, elevation, 1}, kTarget);
            const SurfaceProjection twice({azimuth, elevation, 2}, kTarget);
            for (int c = 0; c < 8; ++c) {
                // The three bits of c are x, y and z, so 0 to 7 gives the eight corners: c = 5 is
                // (1, 0, 1).
                const UnitPoint u{static_cast<double>(c & 1), static_cast<double>((c >> 1) & 1),
                                  static_cast<double>((c >> 2) & 1)};
                const ProjectedPoint at = p.Project(u);
                EXPECT_GE(at.x, kTarget.left);
                EXPECT_LE(at.x, kTarget.left + kTarget.width);
                EXPECT_GE(at.y, kTarget.top);
                EXPECT_LE(at.y, kTarget.top + kTarget.height) << azimuth << " " << elevation;
                const Offset one = FromCentre(p, u), two = FromCentre(twice, u);
                EXPECT_NEAR(two.dx, 2 * one.dx, 1e-9);
                EXPECT_NEAR(two.dy, 2 * one.dy, 1e-9);
            }
        }
    }
}

TEST(SurfaceProjection, TidiedBringsAnglesAndZoomIntoRange) {
    struct Case {
        SurfaceView given, tidy;
    };
    const double nan = std::nan("");
    // Azimuth wraps into the range above -180 up to 180 (540 - 360 = 180, -190 + 360 = 170, and
    // -180 becomes 180), while elevation and zoom are clamped. A value that isn't finite falls
    // back by itself: the infinite azimuth becomes -60 but its elevation of 20 is kept.
    const std::vector<Case> cases = {
        {{540, 30, 1}, {180, 30, 1}},
        {{-190, 30, 1}, {170, 30, 1}},
        {{-180, 30, 1}, {180, 30, 1}},
        {{10, 120, 1}, {10, 90, 1}},
        {{10, -95, 1}, {10, -90, 1}},
        {{10, 20, 100}, {10, 20, kMostSurfaceZoom}},
        {{10, 20, 0}, {10, 20, kLeastSurfaceZoom}},
        {{nan, nan, nan}, {-60, 30, 1}},
        {{INFINITY, 20, 1}, {-60, 20, 1}},
    };
    for (const Case& c : cases) {
        const SurfaceView t = Tidied(c.given);
        EXPECT_EQ(t.azimuth, c.tidy.azimuth) << c.given.azimuth;
        EXPECT_EQ(t.elevation, c.tidy.elevation) << c.given.elevation;
        EXPECT_EQ(t.zoom, c.tidy.zoom) << c.given.zoom;
    }
}

// Fits meshes from MeshOf, whose points start at 0 with spacing 1: 5 lines span 0 to 4. The z
// range is the one the samples reached.
SurfaceBox BoxOf(const GridResult& g) {
    return {{0, g.settings.xLines - 1.0}, {0, g.settings.yLines - 1.0}, {g.zMin, g.zMax}};
}

TEST(SurfacePick, FromAboveGivesThePointDrawnAtAPixelAndNoneBesideTheSurface) {
    const GridResult mesh = MeshOf(5, [](int i, int j) { return i + 0.1 * j; });
    const SurfaceBox box = BoxOf(mesh);
    const SurfaceProjection p({-90, 90, 1}, kTarget);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The pixel is then moved by one towards the middle: right except on the last x line,
            // and up (a smaller device y) except on the last y line. The pick must still give the
            // grid point's exact coordinates and value, not those interpolated at the moved pixel.
            const ProjectedPoint at = p.Project(Normalised(box, i, j, i + 0.1 * j));
            // A little inside the surface, so that a pixel on its edge is still on it.
            const std::optional<SurfacePick> pick =
                PickSurface(p, box, mesh, at.x + (i < 4 ? 1 : -1), at.y + (j < 4 ? -1 : 1));
            ASSERT_TRUE(pick) << i << " " << j;
            EXPECT_EQ(pick->i, i);
            EXPECT_EQ(pick->j, j);
            EXPECT_EQ(pick->x, i);
            EXPECT_EQ(pick->y, j);
            EXPECT_EQ(pick->f, i + 0.1 * j);
        }
    }
    EXPECT_FALSE(PickSurface(p, box, mesh, kTarget.left + 1, kTarget.top + 1));
}

// Seen low from the front (low y), a wall along the front hides the low floor behind it.
TEST(SurfacePick, TheNearestFaceCoveringThePixelIsPicked) {
    const GridResult mesh = MeshOf(6, [](int, int j) { return j == 1 ? 10.0 : 0.0; });
    const SurfaceBox box = BoxOf(mesh);
    const SurfaceProjection p({-90, 5, 1}, kTarget);
    // The middle of the back: behind the wall, whose top is drawn over it.
    const ProjectedPoint back = p.Project(Normalised(box, 2.5, 4.5, 0));
    const ProjectedPoint top = p.Project(Normalised(box, 2.5, 1, 10));
    // A smaller device y is higher, so this shows that the wall reaches above the back point.
    // Without it the pick below would not prove that the nearer face wins.
    ASSERT_LT(top.y, back.y) << "the wall is drawn over the back";
    const std::optional<SurfacePick> pick = PickSurface(p, box, mesh, back.x, back.y);
    ASSERT_TRUE(pick);
    EXPECT_LE(pick->faceJ, 1) << "a face of the wall, not the floor behind it";
}

TEST(SurfacePick, FacesWithAHoleAtACornerAreNotThere) {
    GridResult mesh = MeshOf(3, [](int i, int j) { return i + j; });
    mesh.isHole[1 * 3 + 1] = 1;  // the middle point: every face has it as a corner
    const SurfaceProjection p({-90, 90, 1}, kTarget);
    const ProjectedPoint middle = p.Project(Normalised(BoxOf(mesh), 0.5, 0.5, 1));
    EXPECT_FALSE(PickSurface(p, BoxOf(mesh), mesh, middle.x, middle.y));
    EXPECT_FALSE(PickSurface(p, BoxOf(mesh), GridResult{}, middle.x, middle.y));
}

TEST(SurfaceMesh, CoversTheRangeEndToEndWithinTheLineLimits) {
    const ViewRange range{{-2, 3}, {10, 20}};
    const GridSettings s = SurfaceMeshGrid(range, kDefaultSurfaceLines, false);
    EXPECT_EQ(s.xLines, 100);
    EXPECT_EQ(s.yLines, 100);
    // GridCoordinate counts from 1, so the first line is the low end exactly. The last is reached
    // by 99 steps of 5 / 99 and may be off by rounding.
    EXPECT_EQ(GridCoordinate(1, s.xSpacing, s.xMin), -2);
    EXPECT_NEAR(GridCoordinate(100, s.xSpacing, s.xMin), 3, 1e-12);
    EXPECT_EQ(GridCoordinate(1, s.ySpacing, s.yMin), 10);
    EXPECT_NEAR(GridCoordinate(100, s.ySpacing, s.yMin), 20, 1e-12);
    // Line counts out of range are brought to the nearest limit, not refused.
    EXPECT_EQ(SurfaceMeshGrid(range, 1000, false).xLines, kMostSurfaceLines);
    EXPECT_EQ(SurfaceMeshGrid(range, 1, false).yLines, kFewestSurfaceLines);
    EXPECT_TRUE(SurfaceMeshGrid(range, 50, true).logScale);
}

// The square root is undefined outside the unit circle, so the square's corners must be holes: at
// (-1, -1) the inside is 1 - 1 - 1 = -1.
TEST(SurfaceMesh, SamplesEveryPointExactlyWithItsHoles) {
    CExpression engine;
    engine.SetExpression("SQR(1 - x * x - y * y)");
    const GridResult mesh = SampleSurfaceMesh(engine, {{-1, 1}, {-1, 1}}, 21, false);
    ASSERT_EQ(mesh.gridValues.size(), 21u * 21u);
    size_t holes = 0;
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 21; ++j) {
            const double x = GridCoordinate(i + 1, mesh.settings.xSpacing, -1);
            const double y = GridCoordinate(j + 1, mesh.settings.ySpacing, -1);
            // Samples are stored with y running fastest, so a step in x skips 21 values.
            const size_t k = static_cast<size_t>(i) * 21 + j;
            const double inside = 1 - x * x - y * y;
            EXPECT_EQ(mesh.isHole[k] != 0, inside < 0) << x << " " << y;
            if (inside >= 0) {
                // Exact equality needs the same order of operations here as in the expression
                // given to the engine.
                EXPECT_EQ(mesh.gridValues[k], std::sqrt(inside));
            }
            holes += mesh.isHole[k];
        }
    }
    // Guards against a range that lies wholly inside the circle, which would leave the hole check
    // untried.
    EXPECT_GT(holes, 0u);
}

TEST(SurfaceMesh, KeptLinesTakeEveryStepAndTheLast) {
    // The last line is added only when the steps miss it: 9 is already reached from 10 lines,
    // while 11 lines need 10 added. That keeps the far edge without a duplicate.
    EXPECT_EQ(KeptLines(10, 3), (std::vector<int>{0, 3, 6, 9}));
    EXPECT_EQ(KeptLines(11, 3), (std::vector<int>{0, 3, 6, 9, 10}));
    EXPECT_EQ(KeptLines(4, 1), (std::vector<int>{0, 1, 2, 3}));
    // A step of 0 acts as 1, so thinning can't stall.
    EXPECT_EQ(KeptLines(4, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(KeptLines(1, 5), (std::vector<int>{0}));
    EXPECT_TRUE(KeptLines(0, 5).empty());
    GridResult mesh;
    // Only the settings are filled in, as the step follows from the line counts. A step of 6 keeps
    // 0 to 294 and then 299, 51 of 300 lines; 40 lines are kept whole.
    mesh.settings = Grid(300, 300, 0, 1);
    EXPECT_EQ(TurningStep(mesh), 6);
    mesh.settings = Grid(100, 100, 0, 1);
    EXPECT_EQ(TurningStep(mesh), 2);
    mesh.settings = Grid(40, 40, 0, 1);
    EXPECT_EQ(TurningStep(mesh), 1);
}

}  // namespace
