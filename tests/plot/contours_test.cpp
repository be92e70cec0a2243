#include "plot/contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "plot/levels.h"
#include "test_grids.h"

namespace {

using Function = std::function<double(double x, double y)>;
using HoleAt = std::function<bool(int i, int j)>;

// The grid as SampleGrid would leave it for f, with holes where hole says (lines from 0).
GridResult Sampled(const GridSettings& s, const Function& f, const HoleAt& hole = nullptr) {
    GridResult g;
    g.settings = s;
    for (int i = 0; i < s.xLines; ++i) {
        for (int j = 0; j < s.yLines; ++j) {
            const bool isHole = hole && hole(i, j);
            const double z = f(GridCoordinate(i + 1, s.xSpacing, s.xMin),
                               GridCoordinate(j + 1, s.ySpacing, s.yMin));
            g.gridValues.push_back(isHole ? std::nan("") : z);
            g.isHole.push_back(isHole ? 1 : 0);
            if (!isHole) g.zMin = std::min(g.zMin, z), g.zMax = std::max(g.zMax, z);
        }
    }
    return g;
}

std::vector<ContourLine> LinesAt(const GridResult& g, double level) {
    const std::vector<ContourSet> sets = ContourLines(g, {level});
    EXPECT_EQ(sets.size(), 1u);
    return sets.empty() ? std::vector<ContourLine>{} : sets[0].lines;
}

using Stretch = std::pair<std::pair<double, double>, std::pair<double, double>>;

// Every stretch of every line, its ends in order, each expected once and of some length.
void ExpectEachStretchOnceAndOfSomeLength(const std::vector<ContourLine>& lines,
                                          const std::string& what) {
    std::set<Stretch> seen;
    for (const ContourLine& line : lines) {
        const size_t n = line.points.size();
        ASSERT_GE(n, 2u) << what;
        for (size_t k = 0; k + 1 < n || (line.closed && k < n); ++k) {
            const ContourPoint& a = line.points[k];
            const ContourPoint& b = line.points[(k + 1) % n];
            EXPECT_FALSE(a.x == b.x && a.y == b.y)
                << what << ": a stretch of length 0 at " << a.x << ", " << a.y;
            std::pair<double, double> p{a.x, a.y}, q{b.x, b.y};
            if (q < p) std::swap(p, q);
            EXPECT_TRUE(seen.insert({p, q}).second)
                << what << ": stretch drawn twice from " << a.x << ", " << a.y;
        }
    }
}

TEST(ContourLines, APlaneGivesAStraightLineAcrossTheGrid) {
    // z = x on x 0..10, y 0..5: the line at 2.5 runs up the grid at x = 2.5, one point per y line.
    const GridResult g = Sampled(Grid(11, 6, 0, 1, 0, 1), [](double x, double) { return x; });
    const std::vector<ContourLine> lines = LinesAt(g, 2.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 6u);
    std::set<double> ys;
    for (const ContourPoint& p : lines[0].points) {
        EXPECT_DOUBLE_EQ(p.x, 2.5);
        ys.insert(p.y);
    }
    EXPECT_EQ(ys, (std::set<double>{0, 1, 2, 3, 4, 5}));
}

TEST(ContourLines, ASlopedPlaneGivesItsLinesInterpolatedAlongTheEdges) {
    // z = x + 2y: every point of the line at 3.3 lies on x + 2y = 3.3, in order along it.
    const GridResult g =
        Sampled(Grid(21, 21, -1, 0.25, -1, 0.25), [](double x, double y) { return x + 2 * y; });
    for (double level : {3.3, -0.7, 0.01}) {
        const std::vector<ContourLine> lines = LinesAt(g, level);
        ASSERT_EQ(lines.size(), 1u) << level;
        EXPECT_FALSE(lines[0].closed);
        double previousY = -1e9;
        bool rising = true, falling = true;
        for (const ContourPoint& p : lines[0].points) {
            EXPECT_NEAR(p.x + 2 * p.y, level, 1e-12) << level;
            rising = rising && p.y >= previousY;
            falling = falling && (previousY == -1e9 || p.y <= previousY);
            previousY = p.y;
        }
        EXPECT_TRUE(rising || falling) << "the points are not in order along the line";
    }
}

TEST(ContourLines, AConeGivesClosedCirclesOfTheLevelsRadius) {
    const GridResult g = Sampled(Grid(81, 81, -2, 0.05, -2, 0.05),
                                 [](double x, double y) { return std::hypot(x, y); });
    for (double radius : {0.5, 1.0, 1.7}) {
        const std::vector<ContourLine> lines = LinesAt(g, radius);
        ASSERT_EQ(lines.size(), 1u) << radius;
        EXPECT_TRUE(lines[0].closed) << radius;
        // About a point for each of the 8 r / h grid lines' crossings (fewer where it touches one).
        EXPECT_GT(lines[0].points.size(), static_cast<size_t>(0.9 * 8 * radius / 0.05)) << radius;
        for (const ContourPoint& p : lines[0].points) {
            // Linear interpolation of the cone along an edge: off by at most h^2 / (8 r) or so.
            EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-3) << radius;
        }
        ExpectEachStretchOnceAndOfSomeLength(lines, "cone");
    }
}

TEST(ContourLines, ASaddleCellIsSplitAsItsCentreIs) {
    // One cell, corners counter-clockwise from (0, 0): high, low, high, low.
    const auto cell = [](double high, double low) {
        return Sampled(Grid(2, 2, 0, 1, 0, 1),
                       [=](double x, double y) { return (x == 0) == (y == 0) ? high : low; });
    };
    const auto lineNear = [](const std::vector<ContourLine>& lines, ContourPoint corner) {
        for (const ContourLine& line : lines) {
            double mx = 0, my = 0;
            for (const ContourPoint& p : line.points) mx += p.x / 2, my += p.y / 2;
            if (std::abs(mx - corner.x) < 0.5 && std::abs(my - corner.y) < 0.5) return true;
        }
        return false;
    };
    // Centre 0, at the level, counts as above: the high corners join, the lines cut off the low
    // corners (1, 0) and (0, 1), each crossing its edges half way.
    std::vector<ContourLine> joined = LinesAt(cell(1, -1), 0);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_TRUE(lineNear(joined, {1, 0}) && lineNear(joined, {0, 1}));
    for (const ContourLine& line : joined) {
        ASSERT_EQ(line.points.size(), 2u);
        EXPECT_FALSE(line.closed);
    }
    // Centre below: the lines cut off the high corners instead.
    std::vector<ContourLine> apart = LinesAt(cell(1, -2), 0);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_TRUE(lineNear(apart, {0, 0}) && lineNear(apart, {1, 1}));
    for (const ContourLine& line : apart) {
        for (const ContourPoint& p : line.points) {
            // 1 to -2 crosses 0 a third of the way.
            const double along = p.x == 0 || p.x == 1 ? p.y : p.x;
            EXPECT_NEAR(std::min(along, 1 - along), 1.0 / 3, 1e-12);
        }
    }
}

TEST(ContourLines, TheHyperbolasOfXTimesY) {
    const GridResult g =
        Sampled(Grid(41, 41, -1, 0.05, -1, 0.05), [](double x, double y) { return x * y; });
    const std::vector<ContourLine> lines = LinesAt(g, 0.25);
    ASSERT_EQ(lines.size(), 2u);
    for (const ContourLine& line : lines) {
        EXPECT_FALSE(line.closed);
        for (const ContourPoint& p : line.points) EXPECT_NEAR(p.x * p.y, 0.25, 2e-3);
    }
}

TEST(ContourLines, AHoleEndsALine) {
    // z = x with y line 3 all holes: the line at x = 2.5 stops at y = 2 and starts again at y = 4.
    const GridResult g = Sampled(
        Grid(11, 7, 0, 1, 0, 1), [](double x, double) { return x; },
        [](int, int j) { return j == 3; });
    const std::vector<ContourLine> lines = LinesAt(g, 2.5);
    ASSERT_EQ(lines.size(), 2u);
    std::set<std::pair<double, double>> ends;
    for (const ContourLine& line : lines) {
        EXPECT_FALSE(line.closed);
        ends.insert(std::minmax(line.points.front().y, line.points.back().y));
    }
    EXPECT_EQ(ends, (std::set<std::pair<double, double>>{{0, 2}, {4, 6}}));
}

TEST(ContourLines, AHoleOnACircleOpensIt) {
    // One point next to the circle of radius 1 a hole: the four cells around it have no line.
    const GridResult g = Sampled(
        Grid(41, 41, -2, 0.1, -2, 0.1), [](double x, double y) { return std::hypot(x, y); },
        [](int i, int j) { return i == 30 && j == 20; });  // the point (1, 0)
    const std::vector<ContourLine> lines = LinesAt(g, 0.95);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].closed);
    for (const ContourPoint& end : {lines[0].points.front(), lines[0].points.back()}) {
        EXPECT_NEAR(end.x, 0.95, 0.06);
        EXPECT_NEAR(std::abs(end.y), 0.1, 1e-9);
    }
    // A grid of holes only, and a stopped run, have no lines.
    const GridResult holes = Sampled(
        Grid(5, 5, 0, 1, 0, 1), [](double x, double) { return x; }, [](int, int) { return true; });
    EXPECT_TRUE(LinesAt(holes, 2.5).empty());
    GridResult stopped = Sampled(Grid(5, 5, 0, 1, 0, 1), [](double x, double) { return x; });
    stopped.stopped = true;
    EXPECT_TRUE(LinesAt(stopped, 2.5).empty());
}

TEST(ContourLines, LevelsExactlyAtGridValues) {
    // A value at the level counts as above: z = x at 2 gives one line on the grid line x = 2.
    const GridResult plane = Sampled(Grid(5, 4, 0, 1, 0, 1), [](double x, double) { return x; });
    std::vector<ContourLine> lines = LinesAt(plane, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.size(), 4u);
    for (const ContourPoint& p : lines[0].points) EXPECT_EQ(p.x, 2);
    // A ridge at the level, below on both sides: both cells beside it meet it; drawn once.
    const GridResult ridge =
        Sampled(Grid(5, 4, 0, 1, 0, 1), [](double x, double) { return -std::abs(x - 2); });
    lines = LinesAt(ridge, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points.size(), 4u);
    ExpectEachStretchOnceAndOfSomeLength(lines, "ridge");
    // A valley or a single peak at the level bounds nothing of length: no line.
    EXPECT_TRUE(
        LinesAt(Sampled(Grid(5, 4, 0, 1, 0, 1), [](double x, double) { return std::abs(x - 2); }),
                0)
            .empty());
    EXPECT_TRUE(LinesAt(Sampled(Grid(5, 5, -2, 1, -2, 1),
                                [](double x, double y) { return -std::hypot(x, y); }),
                        0)
                    .empty());
    // A square pyramid at 1: the ring of points at 1 is above, its centre below; the line is the
    // closed diamond through the four points next to the centre.
    const GridResult pyramid = Sampled(Grid(5, 5, -2, 1, -2, 1), [](double x, double y) {
        return std::max(std::abs(x), std::abs(y));
    });
    lines = LinesAt(pyramid, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].closed);
    ASSERT_EQ(lines[0].points.size(), 4u);
    for (const ContourPoint& p : lines[0].points) EXPECT_EQ(std::abs(p.x) + std::abs(p.y), 1);
}

TEST(ContourLines, ManyValuesAtTheLevelsStillGiveEachStretchOnce) {
    // Small whole numbers, contoured at whole numbers: ties at nearly every cell, saddles among
    // them.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> digit(0, 3);
    std::vector<double> values;
    for (int k = 0; k < 30 * 30; ++k) values.push_back(digit(random));
    size_t next = 0;
    const GridResult g =
        Sampled(Grid(30, 30, 0, 1, 0, 1), [&](double, double) { return values[next++]; });
    for (const ContourSet& set : ContourLines(g, {0, 1, 2, 3, 1.5})) {
        ExpectEachStretchOnceAndOfSomeLength(set.lines, "level " + std::to_string(set.level));
    }
    // x * y on whole numbers crosses 0 along both axes, through a grid point.
    const GridResult saddle =
        Sampled(Grid(5, 5, -2, 1, -2, 1), [](double x, double y) { return x * y; });
    ExpectEachStretchOnceAndOfSomeLength(LinesAt(saddle, 0), "x * y");
    EXPECT_FALSE(LinesAt(saddle, 0).empty());
}

TEST(ContourLines, TheLevelsComeAscendingEachOnceAndFinite) {
    const GridResult g = Sampled(Grid(11, 6, 0, 1, 0, 1), [](double x, double) { return x; });
    const std::vector<ContourSet> sets =
        ContourLines(g, {7.5, 2.5, std::nan(""), 2.5, INFINITY, 20, -3});
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].level, -3);
    EXPECT_EQ(sets[1].level, 2.5);
    EXPECT_EQ(sets[2].level, 7.5);
    EXPECT_EQ(sets[3].level, 20);
    EXPECT_TRUE(sets[0].lines.empty() && sets[3].lines.empty());
    EXPECT_EQ(sets[1].lines.size(), 1u);
    EXPECT_EQ(sets[2].lines.size(), 1u);
    // Values that do not match the settings: no lines, but the levels still listed.
    GridResult broken = g;
    broken.gridValues.pop_back();
    EXPECT_TRUE(ContourLines(broken, {2.5})[0].lines.empty());
}

void ExpectSameLines(const std::vector<ContourSet>& one, const std::vector<ContourSet>& many,
                     const std::string& what) {
    ASSERT_EQ(many.size(), one.size()) << what;
    for (size_t k = 0; k < one.size(); ++k) {
        ASSERT_EQ(many[k].lines.size(), one[k].lines.size()) << what << ", level " << k;
        for (size_t n = 0; n < one[k].lines.size(); ++n) {
            const ContourLine &a = one[k].lines[n], &b = many[k].lines[n];
            ASSERT_EQ(a.closed, b.closed) << what;
            ASSERT_EQ(a.points.size(), b.points.size()) << what;
            for (size_t p = 0; p < a.points.size(); ++p) {
                ASSERT_EQ(a.points[p].x, b.points[p].x) << what;
                ASSERT_EQ(a.points[p].y, b.points[p].y) << what;
            }
        }
    }
}

size_t PointCount(const std::vector<ContourSet>& sets) {
    size_t points = 0;
    for (const ContourSet& set : sets) {
        for (const ContourLine& line : set.lines) points += line.points.size();
    }
    return points;
}

TEST(ContourLines, AnyNumberOfThreadsGivesTheSameLines) {
    // Rings, and random whole numbers with holes: values exactly at the levels, saddles and
    // lines ending at holes everywhere, and across the shares' borders.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> value(0, 4), holeChance(0, 19);
    std::vector<int> values(157 * 91), holes(values.size());
    for (size_t k = 0; k < values.size(); ++k) {
        values[k] = value(random);
        holes[k] = holeChance(random) == 0;
    }
    const auto at = [](int i, int j) { return static_cast<size_t>(i) * 91 + j; };
    const std::vector<std::pair<GridResult, std::vector<double>>> cases{
        {Sampled(
             Grid(400, 300, -5, 0.025, -4, 0.027),
             [](double x, double y) { return std::sin(x * x + y * y) / (x * x + y * y + 0.1); }),
         NiceLevels(-0.3, 1, 12)},
        {Sampled(
             Grid(157, 91, 0, 1, 0, 1),
             [&](double x, double y) { return values[at(std::lround(x), std::lround(y))]; },
             [&](int i, int j) { return holes[at(i, j)] != 0; }),
         {0.5, 1, 1.5, 2, 3, 4}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<ContourSet> one = ContourLines(cases[c].first, cases[c].second, 1);
        EXPECT_GT(PointCount(one), 1000u);
        for (int threads : {0, 2, 3, 7, 64}) {
            ExpectSameLines(one, ContourLines(cases[c].first, cases[c].second, threads),
                            "case " + std::to_string(c) + ", threads " + std::to_string(threads));
        }
    }
}

TEST(ContourLines, LinesAcrossManySharesComeAsWhereValuesLieExactlyAtTheLevel) {
    // Lines that cross many shares of the x lines are joined share by share, except at a level
    // some grid value lies exactly at, whose pieces are joined one by one. A small patch in a
    // corner, far from the rings, puts a line through values exactly at 0.3: the rings' lines
    // must come the same, in the same order and from the same first point, either way.
    const GridSettings s = Grid(400, 300, -5, 0.025, -4, 0.027);
    const Function rings = [](double x, double y) {
        return std::sin(x * x + y * y) / (x * x + y * y + 0.1);
    };
    const GridResult plain = Sampled(s, rings);
    GridResult patched = plain;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) patched.gridValues[i * s.yLines + j] = 0.3 + (i - 2) * 0.1;
    }
    const std::vector<double> levels{-0.1, 0.05, 0.3};
    const std::vector<ContourSet> expected = ContourLines(plain, levels);
    std::vector<ContourSet> found = ContourLines(patched, levels);
    ASSERT_EQ(found.size(), 3u);
    // The patch's own lines, around it at every level.
    const double patchEnd = GridCoordinate(6, s.xSpacing, s.xMin);
    const size_t before = found[2].lines.size();
    for (ContourSet& set : found) {
        std::erase_if(set.lines, [&](const ContourLine& line) {
            return std::all_of(line.points.begin(), line.points.end(),
                               [&](const ContourPoint& p) { return p.x < patchEnd && p.y < 0; });
        });
    }
    EXPECT_EQ(found[2].lines.size() + 1, before) << "the line through the values at 0.3";
    size_t closed = 0;
    for (const ContourLine& line : expected[2].lines) closed += line.closed ? 1 : 0;
    EXPECT_GT(closed, 0u);
    ExpectSameLines(expected, found, "the rings with and without the patch");
}

TEST(ThinnedGrid, KeepsEveryStepthLineWithItsValuesAndHoles) {
    const Function f = [](double x, double y) { return x * x - 2 * y; };
    const HoleAt hole = [](int i, int j) { return (i + 2 * j) % 7 == 0; };
    const GridResult g = Sampled(Grid(10, 8, -1, 0.5, 2, 0.25), f, hole);
    for (int step : {1, 3, 4, 20}) {
        // Lines 0, step, ... of the grid: the grid sampled at step times the spacing.
        const int xLines = 9 / step + 1, yLines = 7 / step + 1;
        const GridResult expected = Sampled(Grid(xLines, yLines, -1, 0.5 * step, 2, 0.25 * step), f,
                                            [&](int i, int j) { return hole(i * step, j * step); });
        const GridResult thin = ThinnedGrid(g, step);
        const GridSettings &t = thin.settings, &e = expected.settings;
        EXPECT_EQ(t.xLines, e.xLines) << step;
        EXPECT_EQ(t.yLines, e.yLines) << step;
        EXPECT_EQ(t.xSpacing, e.xSpacing) << step;
        EXPECT_EQ(t.ySpacing, e.ySpacing) << step;
        EXPECT_EQ(t.xMin, e.xMin) << step;
        EXPECT_EQ(t.yMin, e.yMin) << step;
        ASSERT_EQ(thin.gridValues.size(), expected.gridValues.size()) << step;
        for (size_t k = 0; k < thin.gridValues.size(); ++k) {
            ASSERT_EQ(thin.isHole[k], expected.isHole[k]) << step << ", " << k;
            if (!thin.isHole[k]) {
                ASSERT_EQ(thin.gridValues[k], expected.gridValues[k]) << step << ", " << k;
            }
        }
        EXPECT_EQ(thin.zMin, g.zMin);
        EXPECT_EQ(thin.zMax, g.zMax);
    }
}

TEST(ContourLines, NoiseTooDenseToDrawHasNoLines) {
    // A million points of noise crossed by 50 levels: tens of millions of pieces, none kept.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> noise(0, 1);
    const GridResult g =
        Sampled(Grid(1000, 1000, 0, 1, 0, 1), [&](double, double) { return noise(random); });
    for (const ContourSet& set : ContourLines(g, NiceLevels(0, 1, 50))) {
        EXPECT_TRUE(set.lines.empty()) << set.level;
    }
    // The same noise on a grid small enough keeps its lines.
    const GridResult small =
        Sampled(Grid(100, 100, 0, 1, 0, 1), [&](double, double) { return noise(random); });
    EXPECT_FALSE(ContourLines(small, {0.5})[0].lines.empty());
}
}  // namespace
