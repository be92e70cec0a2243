#include "plot/contours_pieces.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include "plot/contours_joining.h"
#include "plot/worker_pool.h"

namespace {

class CellGrid {
  public:
    explicit CellGrid(const GridResult& grid) : grid_(grid), s_(grid.settings) {}

    int32_t Index(int i, int j) const { return i * s_.yLines + j; }
    double Value(int32_t p) const { return grid_.gridValues[static_cast<size_t>(p)]; }
    bool Hole(int32_t p) const { return grid_.isHole[static_cast<size_t>(p)] != 0; }
    double X(double line) const { return line * s_.xSpacing + s_.xMin; }
    double Y(double line) const { return line * s_.ySpacing + s_.yMin; }

  private:
    const GridResult& grid_;
    const GridSettings& s_;
};

// A cell's corners counter-clockwise from (i, j); edge k runs from corner k to corner k + 1.
struct Cell {
    int i = 0, j = 0;
    std::array<int32_t, 4> corner{};
    std::array<double, 4> value{};
};

constexpr std::array<int, 4> kCornerDi{0, 1, 1, 0};
constexpr std::array<int, 4> kCornerDj{0, 0, 1, 1};

int32_t CornerNode(const Cell& c, int k) {
    return 3 * c.corner[k] + 2;
}

// Where a piece ends: its node, the cell's edge it lies on, or -1 for a point at the level.
struct Crossing {
    int32_t node = 0;
    int edge = -1;
    int corner = 0;
};

// The crossing of edge k, whose ends are one above and one below: the upper corner when that is
// exactly at the level, otherwise the edge's own node, named after its first point in grid order.
Crossing EdgeCrossing(const Cell& c, int k, double level) {
    const int from = k < 2 ? k : (k + 1) % 4;  // edges 2 and 3 run from corner 3, 0 in grid order
    const int to = k < 2 ? k + 1 : k;
    const int upper = c.value[from] >= level ? from : to;
    if (c.value[upper] == level) return {CornerNode(c, upper), -1, upper};
    return {3 * c.corner[from] + (k % 2 == 0 ? 0 : 1), k, from};
}

// A crossing's place: on an edge, interpolated linearly from the edge's first point in grid order.
ContourPoint CrossingPoint(const CellGrid& g, const Cell& c, const Crossing& x, double level) {
    const double i = c.i + kCornerDi[x.corner], j = c.j + kCornerDj[x.corner];
    if (x.edge < 0) return {g.X(i), g.Y(j)};
    const int to = x.edge < 2 ? x.edge + 1 : x.edge;
    const double from = c.value[x.corner];
    const double t = (level - from) / (c.value[to] - from);
    if (x.edge % 2 == 0) return {g.X(i + t), g.Y(j)};
    return {g.X(i), g.Y(j + t)};
}

int CaseOf(const Cell& c, double level) {
    int bits = 0;
    for (int k = 0; k < 4; ++k) bits |= (c.value[k] >= level ? 1 : 0) << k;
    return bits;
}

struct Segment {
    Crossing a, b;
};

// A line along edge 0 or 3 of a cell that the cell across that edge draws too (the values on the
// edge exactly at the level, every other corner of both cells below): it is left to that cell.
bool DrawnByCellBefore(const CellGrid& g, const Cell& c, const Segment& s, double level) {
    const auto isCorner = [&](int k) {
        return s.a.node == CornerNode(c, k) || s.b.node == CornerNode(c, k);
    };
    const auto below = [&](int32_t p) { return !g.Hole(p) && g.Value(p) < level; };
    if (c.j > 0 && isCorner(0) && isCorner(1)) {
        return below(g.Index(c.i, c.j - 1)) && below(g.Index(c.i + 1, c.j - 1));
    }
    if (c.i > 0 && isCorner(0) && isCorner(3)) {
        return below(g.Index(c.i - 1, c.j)) && below(g.Index(c.i - 1, c.j + 1));
    }
    return false;
}

// The edges a case crosses (bit k set for corner k above), in order; four for a saddle.
struct CaseEdges {
    int count = 0;
    std::array<int, 2> edge{};
};

constexpr std::array<CaseEdges, 16> MakeCaseEdges() {
    std::array<CaseEdges, 16> cases{};
    for (int bits = 0; bits < 16; ++bits) {
        for (int k = 0; k < 4; ++k) {
            if (((bits >> k) & 1) == ((bits >> ((k + 1) % 4)) & 1)) continue;
            if (cases[bits].count < 2) cases[bits].edge[cases[bits].count] = k;
            ++cases[bits].count;
        }
    }
    return cases;
}

constexpr std::array<CaseEdges, 16> kCaseEdges = MakeCaseEdges();

class PieceScan {
  public:
    PieceScan(const CellGrid& g, int firstLine) : g_(g), firstLine_(firstLine) {}

    void CellPieces(const Cell& c, double level, LevelPieces& out) const;

  private:
    void Add(const Cell& c, double level, const Segment& s, LevelPieces& out,
             const Segment* other) const;
    void End(const Cell& c, const Crossing& x, double level, int32_t end, LevelPieces& out) const;

    const CellGrid& g_;
    const int firstLine_;
};

// The end's other at its node, found before: the same place, worked out once.
void Link(LevelPieces& out, int32_t end, int32_t other) {
    PieceEnd& first = out.ends[static_cast<size_t>(other)];
    first.link = end;
    out.ends[static_cast<size_t>(end)] = {first.point, other};
}

// The end's place, and the end already found at its node met, or waiting for the cell across its
// edge.
void PieceScan::End(const Cell& c, const Crossing& x, double level, int32_t end,
                    LevelPieces& out) const {
    const OpenEnd open{x.node, end};
    PieceEnd& piece = out.ends[static_cast<size_t>(end)];
    switch (x.edge) {
        case -1:
            piece = {CrossingPoint(g_, c, x, level), kFirstPointNode};
            out.atPoints.push_back(open);
            return;
        case 0:
            if (out.above.node == x.node) return Link(out, end, out.above.end);
            break;
        case 1:
            out.lineNext.push_back(open);
            break;
        case 2:
            out.above = open;
            break;
        default:
            if (c.i == firstLine_) {
                out.firstLine.push_back(open);
                break;
            }
            // Edge 3: the ends of the line before come in the order of their cells too.
            while (out.meetsBefore < out.lineBefore.size() &&
                   out.lineBefore[out.meetsBefore].node < x.node) {
                ++out.meetsBefore;
            }
            if (out.meetsBefore < out.lineBefore.size() &&
                out.lineBefore[out.meetsBefore].node == x.node) {
                return Link(out, end, out.lineBefore[out.meetsBefore].end);
            }
    }
    piece = {CrossingPoint(g_, c, x, level), kNoEnd};
}

void PieceScan::Add(const Cell& c, double level, const Segment& s, LevelPieces& out,
                    const Segment* other) const {
    if (s.a.node == s.b.node) return;  // both ends on one grid point exactly at the level
    if (other != nullptr && ((s.a.node == other->a.node && s.b.node == other->b.node) ||
                             (s.a.node == other->b.node && s.b.node == other->a.node))) {
        return;
    }
    if ((s.a.edge < 0 || s.b.edge < 0) && DrawnByCellBefore(g_, c, s, level)) return;
    const int32_t a = static_cast<int32_t>(out.ends.size());
    out.ends.resize(out.ends.size() + 2);
    End(c, s.a, level, a, out);
    End(c, s.b, level, a + 1, out);
}

void PieceScan::CellPieces(const Cell& c, double level, LevelPieces& out) const {
    const int bits = CaseOf(c, level);
    const CaseEdges& edges = kCaseEdges[static_cast<size_t>(bits)];
    const auto crossing = [&](int k) { return EdgeCrossing(c, k, level); };
    if (edges.count == 2) {
        Add(c, level, {crossing(edges.edge[0]), crossing(edges.edge[1])}, out, nullptr);
        return;
    }
    if (edges.count != 4) return;
    // Opposite corners above: the centre decides whether the upper corners join (the lines cut
    // off corners 1 and 3 in case 5) or the lower ones do.
    const double centre = (c.value[0] + c.value[1] + c.value[2] + c.value[3]) / 4;
    const bool cutOneAndThree = (bits == 5) == (centre >= level);
    const Segment first =
        cutOneAndThree ? Segment{crossing(0), crossing(1)} : Segment{crossing(3), crossing(0)};
    const Segment second =
        cutOneAndThree ? Segment{crossing(2), crossing(3)} : Segment{crossing(1), crossing(2)};
    Add(c, level, first, out, nullptr);
    Add(c, level, second, out, &first);
}

// A value's band: how many levels are at or below it, so that a value is above level k when its
// band is beyond k. A hole's band is kHoleBand, beyond any (the levels are at most
// kMostContourLevels).
using Band = uint8_t;
constexpr Band kHoleBand = 0xFF;
static_assert(kMostContourLevels < kHoleBand);

// The levels with a sentinel beyond each end: band b holds the values from below[b] up to
// above[b], so that the band of a value next to one of the same band is found by two comparisons.
class Bands {
  public:
    explicit Bands(const std::vector<double>& levels)
        : levels_(levels), count_(static_cast<Band>(levels.size())) {
        bounds_.push_back(-INFINITY);
        bounds_.insert(bounds_.end(), levels.begin(), levels.end());
        bounds_.push_back(INFINITY);
    }

    // The bands of x line i (the vectors' places held apart from the bands written, which may
    // alias anything). Most runs of a few values lie in the band of the value before them.
    void OfLine(const GridResult& grid, int i, std::vector<Band>& bands) const {
        const size_t n = bands.size(), from = static_cast<size_t>(i) * n;
        const double* values = grid.gridValues.data() + from;
        const uint8_t* holes = grid.isHole.data() + from;
        Band* out = bands.data();
        Band band = 0;
        size_t j = 0;
        for (; j + kRun <= n; j += kRun) {
            if (RunInBand(values + j, holes + j, band)) {
                std::memset(out + j, band, kRun);
            } else {
                for (size_t k = j; k < j + kRun; ++k) out[k] = BandAt(values[k], holes[k], band);
            }
        }
        for (; j < n; ++j) out[j] = BandAt(values[j], holes[j], band);
    }

  private:
    static constexpr size_t kRun = 8;

    // Every value of the run in band (not one that is not a number), and none a hole: tested all
    // at once, two values to a vector, the width every x86-64 and ARM64 processor has.
    bool RunInBand(const double* values, const uint8_t* holes, Band band) const {
        uint64_t anyHole = 0;
        std::memcpy(&anyHole, holes, sizeof anyHole);
        if (anyHole != 0) return false;
        using Two = double __attribute__((vector_size(16)));
        using TwoFlags = int64_t __attribute__((vector_size(16)));
        const double low = bounds_[band], high = bounds_[band + 1];
        const Two lows{low, low}, highs{high, high};
        TwoFlags inside{-1, -1};
        for (size_t k = 0; k < kRun; k += 2) {
            Two two;
            std::memcpy(&two, values + k, sizeof two);
            inside &= (two >= lows) & (two < highs);
        }
        return (inside[0] & inside[1]) != 0;
    }

    // A hole's band, or a value's from band, the one of the value before it, which it becomes.
    Band BandAt(double value, uint8_t hole, Band& band) const {
        if (hole != 0) return kHoleBand;
        if (!(value < bounds_[band + 1]) || bounds_[band] > value) band = Near(value, band);
        return band;
    }

    // From the band of a neighbouring value, which along a line of a smooth function is most often
    // the same or next to it.
    Band Near(double value, Band band) const {
        while (band < count_ && levels_[band] <= value) ++band;
        while (band > 0 && levels_[band - 1] > value) --band;
        return band;
    }

    const std::vector<double>& levels_;
    const Band count_;
    std::vector<double> bounds_;
};

// Segments of every level counted together, by every share, to stop at kMostContourSegments.
using SegmentCounter = std::atomic<size_t>;

// Cells taken eight together, where most have the bands of their corners all alike (or all
// holes): the crossed ones are few.
constexpr size_t kCellsAtOnce = 8;

uint64_t EightBands(const Band* bands) {
    uint64_t eight = 0;
    std::memcpy(&eight, bands, sizeof eight);
    if constexpr (std::endian::native == std::endian::big) eight = __builtin_bswap64(eight);
    return eight;
}

// A bit for each of cells j .. j + 7 whose corners' bands differ, the lowest for cell j.
uint64_t MixedCells(const Band* left, const Band* right, size_t j) {
    const uint64_t first = EightBands(left + j);
    const uint64_t differ = (first ^ EightBands(left + j + 1)) | (first ^ EightBands(right + j)) |
                            (first ^ EightBands(right + j + 1));
    // The top bit of each byte that is not zero.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    return (((differ & kLow7) + kLow7) | differ) & ~kLow7;
}

// The ends waiting on the next x line's edges become those the next line's cells meet.
void NextLine(SharePieces& out) {
    for (LevelPieces& level : out) {
        std::swap(level.lineBefore, level.lineNext);
        level.lineNext.clear();
        level.meetsBefore = 0;
    }
}

size_t PieceCount(const SharePieces& pieces) {
    size_t count = 0;
    for (const LevelPieces& level : pieces) count += level.ends.size() / 2;
    return count;
}

// The pieces of cell (c.i, j) at the levels from its lowest corner's band up to below its
// highest corner's, none where a corner is a hole.
void ScanCell(const CellGrid& g, const PieceScan& scan, const std::vector<double>& levels,
              const Band* left, const Band* right, Cell& c, int j, SharePieces& out) {
    const size_t k = static_cast<size_t>(j);
    const auto [low, high] = std::minmax({left[k], right[k], right[k + 1], left[k + 1]});
    if (low == high || high == kHoleBand) return;
    c.j = j;
    for (int n = 0; n < 4; ++n) {
        c.corner[n] = g.Index(c.i + kCornerDi[n], c.j + kCornerDj[n]);
        c.value[n] = g.Value(c.corner[n]);
    }
    for (Band level = low; level < high; ++level) scan.CellPieces(c, levels[level], out[level]);
}

// The cells of x lines first..last - 1 (and the next), each once, in order.
void ScanLines(const GridResult& grid, const std::vector<double>& levels, int first, int last,
               SharePieces& out, SegmentCounter& counted) {
    const CellGrid g(grid);
    const PieceScan scan(g, first);
    const size_t yLines = static_cast<size_t>(grid.settings.yLines);
    const Bands bands(levels);
    std::vector<Band> left(yLines), right(yLines);
    bands.OfLine(grid, first, left);
    Cell c;
    size_t before = 0;
    for (c.i = first; c.i < last && counted <= kMostContourSegments; ++c.i) {
        bands.OfLine(grid, c.i + 1, right);
        size_t j = 0;
        for (; j + kCellsAtOnce < yLines; j += kCellsAtOnce) {
            for (uint64_t mixed = MixedCells(left.data(), right.data(), j); mixed != 0;
                 mixed &= mixed - 1) {
                const int cell = static_cast<int>(j) + std::countr_zero(mixed) / 8;
                ScanCell(g, scan, levels, left.data(), right.data(), c, cell, out);
            }
        }
        for (; j + 1 < yLines; ++j) {
            ScanCell(g, scan, levels, left.data(), right.data(), c, static_cast<int>(j), out);
        }
        const size_t now = PieceCount(out);
        counted += now - before;
        before = now;
        NextLine(out);
        std::swap(left, right);
    }
    // Lines too many to draw are not joined; a level with values exactly at it is joined from its
    // pieces (see LevelEnds).
    if (counted > kMostContourSegments) return;
    for (LevelPieces& level : out) {
        if (level.atPoints.empty()) JoinWithinShare(level);
    }
}

// Fewer x lines than this to a share are not worth a thread's start.
constexpr int kLinesPerShare = 16;

}  // namespace

std::vector<SharePieces> ScanShares(const GridResult& grid, const std::vector<double>& levels,
                                    int threads) {
    const int cells = grid.settings.xLines - 1;
    const int shares = std::max(1, cells / kLinesPerShare);
    std::vector<SharePieces> parts(static_cast<size_t>(shares), SharePieces(levels.size()));
    SegmentCounter counted{0};
    RunOnKeptThreads(shares, threads, [&](int k) {
        ScanLines(grid, levels, cells * k / shares, cells * (k + 1) / shares,
                  parts[static_cast<size_t>(k)], counted);
    });
    if (counted > kMostContourSegments) parts.clear();
    return parts;
}
