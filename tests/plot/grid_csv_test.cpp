/*
 * Checks the text that WriteGridCsv makes of a grid, from small grids compared with literal text
 * to a large one read back number by number. The writer passes its text to a sink in pieces; Csv
 * joins them, Lines splits the result and Parse turns a field back into a double. The grids are
 * filled by hand or sampled from an expression that must first be accepted with error code 0.
 */
#include "plot/grid_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plot/test_grids.h"

namespace {

std::string Csv(const GridResult& g, size_t* pieces = nullptr) {
    std::string text;
    const bool written = WriteGridCsv(g, [&](std::string_view piece) {
        text.append(piece);
        if (pieces) ++*pieces;
        return true;
    });
    EXPECT_TRUE(written);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

double Parse(const std::string& text) {
    // from_chars leaves v alone on failure, so a field that is not a number stays NaN and fails
    // the caller's equality check.
    double v = std::numeric_limits<double>::quiet_NaN();
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return v;
}

TEST(GridCsv, HeaderThenOnePointPerLineYFastestHolesWithEmptyZ) {
    GridResult g;
    g.settings = Grid(2, 3, -1, 0.5, 10, 0.1);
    g.gridValues = {1, 0.1, std::nan(""), -2.5, 1e20, 1.0 / 3};
    g.isHole = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Csv(g),
              "x,y,z\n"
              "-1,10,1\n"
              "-1,10.1,0.1\n"
              "-1,10.2,\n"
              "-0.5,10,-2.5\n"
              "-0.5,10.1,1e+20\n"
              "-0.5,10.2,0.3333333333333333\n");
}

TEST(GridCsv, AGridWithoutPointsGivesTheHeaderAlone) {
    GridResult refusedOrEmpty;
    refusedOrEmpty.settings = Grid(0, 5, 0, 1, 0, 1);
    EXPECT_EQ(Csv(refusedOrEmpty), "x,y,z\n");
    GridResult inconsistent;  // counts that promise points the result does not hold
    inconsistent.settings = Grid(3, 3, 0, 1, 0, 1);
    inconsistent.gridValues = {1, 2};
    inconsistent.isHole = {0, 0};
    EXPECT_EQ(Csv(inconsistent), "x,y,z\n");
}

// Under Log Scale the sampled values are log10(z), and the header says so.
TEST(GridCsv, LogScaleHeaderNamesTheLog10Values) {
    CExpression engine;
    engine.SetExpression("x");
    ASSERT_EQ(engine.ErrorCode(), 0);
    const GridResult g = SampleGrid(engine, Grid(2, 1, 10, 90, 0, 1, true), nullptr);
    EXPECT_EQ(Csv(g),
              "x,y,log10(z)\n"
              "10,0,1\n"
              "100,0,2\n");
}

// The numbers read back bit for bit, and their coordinates are the ones the engine was given.
TEST(GridCsv, NumbersReadBackExactlyAndCoordinatesMatchTheSampling) {
    CExpression engine;
    engine.SetExpression("x * 1000 + y / 7");
    ASSERT_EQ(engine.ErrorCode(), 0);
    const GridResult g = SampleGrid(engine, Grid(300, 400, -2.3, 0.0137, 1e-7, 3.1e5), nullptr);
    size_t pieces = 0;
    const std::vector<std::string> lines = Lines(Csv(g, &pieces));
    EXPECT_GT(pieces, 1u);  // large enough to cross the writer's buffer
    ASSERT_EQ(lines.size(), g.gridValues.size() + 1);
    for (size_t k = 0; k < g.gridValues.size(); ++k) {
        const std::string& line = lines[k + 1];
        // A row with fewer than two commas gives equal positions, npos included, and stops the
        // test.
        const size_t c1 = line.find(','), c2 = line.rfind(',');
        ASSERT_NE(c1, c2) << line;
        const double x = Parse(line.substr(0, c1)), y = Parse(line.substr(c1 + 1, c2 - c1 - 1));
        ASSERT_EQ(Parse(line.substr(c2 + 1)), g.gridValues[k]) << line;
        // Repeats the expression on the parsed x and y, so a coordinate that lost digits in the
        // text can show up as a different z.
        ASSERT_EQ(x * 1000 + y / 7, g.gridValues[k]) << line;
    }
}

TEST(GridCsv, ARefusingSinkStopsTheWriting) {
    GridResult g;
    g.settings = Grid(1000, 100, 0, 1, 0, 1);
    g.gridValues.assign(100000, 123456.789);
    g.isHole.assign(100000, 0);
    int calls = 0;
    // The sink accepts the first piece and refuses the second; a count of 2 shows that no third
    // call follows. The grid must be big enough to need at least two pieces.
    EXPECT_FALSE(WriteGridCsv(g, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
