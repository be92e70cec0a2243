#include "plot/contours.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>

namespace {

// Where a line crosses: a node shared by the cells on both sides, so that the pieces join by
// number rather than by comparing coordinates, and its place is worked out once it is drawn.
// Point p = i * yLines + j has three nodes: 3p on the edge to (i + 1, j), 3p + 1 on the edge to
// (i, j + 1), and 3p + 2 on the point itself, for a line through a value exactly at its level.
struct Segment {
    int32_t a = 0, b = 0;
};

// In blocks rather than one growing array: the threads that scan a grid would otherwise spend
// their time growing and moving arrays, which the system serves one thread at a time.
using SegmentStore = std::deque<Segment>;

constexpr int32_t kNoEnd = -1;

class CellGrid {
  public:
    explicit CellGrid(const GridResult& grid) : grid_(grid), s_(grid.settings) {}

    int32_t Index(int i, int j) const { return i * s_.yLines + j; }
    int32_t YLines() const { return s_.yLines; }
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

// The node of edge k, whose ends are one above and one below: the upper corner when that is
// exactly at the level, otherwise the edge's own node, named after its first point in grid order.
int32_t EdgeNode(const Cell& c, int k, double level) {
    const int from = k < 2 ? k : (k + 1) % 4;  // edges 2 and 3 run from corner 3, 0 in grid order
    const int to = k < 2 ? k + 1 : k;
    const int upper = c.value[from] >= level ? from : to;
    if (c.value[upper] == level) return CornerNode(c, upper);
    return 3 * c.corner[from] + (k % 2 == 0 ? 0 : 1);
}

// A node's place: on an edge, interpolated linearly from the edge's first point.
ContourPoint NodePoint(const CellGrid& g, int32_t node, double level) {
    const int32_t p = node / 3;
    const int i = p / g.YLines(), j = p % g.YLines();
    if (node % 3 == 2) return {g.X(i), g.Y(j)};
    const int32_t q = node % 3 == 0 ? p + g.YLines() : p + 1;
    const double t = (level - g.Value(p)) / (g.Value(q) - g.Value(p));
    if (node % 3 == 0) return {g.X(i + t), g.Y(j)};
    return {g.X(i), g.Y(j + t)};
}

int CaseOf(const Cell& c, double level) {
    int bits = 0;
    for (int k = 0; k < 4; ++k) bits |= (c.value[k] >= level ? 1 : 0) << k;
    return bits;
}

// A line along edge 0 or 3 of a cell that the cell across that edge draws too (the values on the
// edge exactly at the level, every other corner of both cells below): it is left to that cell.
bool DrawnByCellBefore(const CellGrid& g, const Cell& c, const Segment& s, double level) {
    const auto isCorner = [&](int k) { return s.a == CornerNode(c, k) || s.b == CornerNode(c, k); };
    const auto below = [&](int32_t p) { return !g.Hole(p) && g.Value(p) < level; };
    if (c.j > 0 && isCorner(0) && isCorner(1)) {
        return below(g.Index(c.i, c.j - 1)) && below(g.Index(c.i + 1, c.j - 1));
    }
    if (c.i > 0 && isCorner(0) && isCorner(3)) {
        return below(g.Index(c.i - 1, c.j)) && below(g.Index(c.i - 1, c.j + 1));
    }
    return false;
}

void AddSegment(const CellGrid& g, const Cell& c, double level, const Segment& s, SegmentStore& out,
                const Segment* other) {
    if (s.a == s.b) return;  // both ends on one grid point exactly at the level
    if (other != nullptr &&
        ((s.a == other->a && s.b == other->b) || (s.a == other->b && s.b == other->a))) {
        return;
    }
    if (!DrawnByCellBefore(g, c, s, level)) out.push_back(s);
}

void CellSegments(const CellGrid& g, const Cell& c, double level, SegmentStore& out) {
    const int bits = CaseOf(c, level);
    std::array<int, 4> edges{};
    int crossed = 0;
    for (int k = 0; k < 4; ++k) {
        if (((bits >> k) & 1) != ((bits >> ((k + 1) % 4)) & 1)) edges[crossed++] = k;
    }
    const auto crossing = [&](int k) { return EdgeNode(c, k, level); };
    if (crossed == 2) {
        AddSegment(g, c, level, {crossing(edges[0]), crossing(edges[1])}, out, nullptr);
        return;
    }
    if (crossed != 4) return;
    // Opposite corners above: the centre decides whether the upper corners join (the lines cut
    // off corners 1 and 3 in case 5) or the lower ones do.
    const double centre = (c.value[0] + c.value[1] + c.value[2] + c.value[3]) / 4;
    const bool cutOneAndThree = (bits == 5) == (centre >= level);
    const Segment first =
        cutOneAndThree ? Segment{crossing(0), crossing(1)} : Segment{crossing(3), crossing(0)};
    const Segment second =
        cutOneAndThree ? Segment{crossing(2), crossing(3)} : Segment{crossing(1), crossing(2)};
    AddSegment(g, c, level, first, out, nullptr);
    AddSegment(g, c, level, second, out, &first);
}

using LevelSegments = std::vector<SegmentStore>;

// A value's band: how many levels are at or below it, so that a value is above level k when its
// band is beyond k. A hole's band is kHoleBand, beyond any (the levels are at most
// kMostContourLevels).
constexpr uint16_t kHoleBand = 0xFFFF;

// From the band of a neighbouring value, which along a line of a smooth function is most often
// the same or next to it.
uint16_t BandNear(double value, const std::vector<double>& levels, uint16_t band) {
    const uint16_t count = static_cast<uint16_t>(levels.size());
    if (band > count) band = 0;
    while (band < count && levels[band] <= value) ++band;
    while (band > 0 && levels[band - 1] > value) --band;
    return band;
}

void BandsOf(const CellGrid& g, int i, int yLines, const std::vector<double>& levels,
             std::vector<uint16_t>& bands) {
    uint16_t band = 0;
    for (int j = 0; j < yLines; ++j) {
        const int32_t p = g.Index(i, j);
        if (g.Hole(p)) {
            bands[static_cast<size_t>(j)] = kHoleBand;
        } else {
            band = BandNear(g.Value(p), levels, band);
            bands[static_cast<size_t>(j)] = band;
        }
    }
}

size_t SegmentCount(const LevelSegments& segments) {
    size_t count = 0;
    for (const SegmentStore& level : segments) count += level.size();
    return count;
}

// Segments of every level counted together, by every share, to stop at kMostContourSegments.
using SegmentCounter = std::atomic<size_t>;

// Cells taken together where the bands of their corners all agree (or all are holes): crossed
// cells are few, and comparing four bands at once passes over the rest.
constexpr size_t kCellsAtOnce = 4;

uint64_t FourBands(const std::vector<uint16_t>& bands, size_t j) {
    uint64_t four = 0;
    std::memcpy(&four, bands.data() + j, sizeof four);
    return four;
}

// Every corner of cells j .. j + 3 in one band; false where the line has fewer cells left.
bool SameBands(const std::vector<uint16_t>& left, const std::vector<uint16_t>& right, size_t j) {
    if (j + kCellsAtOnce >= left.size()) return false;
    const uint64_t first = FourBands(left, j);
    return first == FourBands(left, j + 1) && first == FourBands(right, j) &&
           first == FourBands(right, j + 1);
}

// The cells of x lines first..last - 1 (and the next), each once: a cell is crossed by the levels
// from its lowest corner's band up to below its highest corner's, none where a corner is a hole.
void ScanLines(const GridResult& grid, const std::vector<double>& levels, int first, int last,
               LevelSegments& out, SegmentCounter& counted) {
    const CellGrid g(grid);
    const int yLines = grid.settings.yLines;
    std::vector<uint16_t> left(static_cast<size_t>(yLines)), right(left.size());
    BandsOf(g, first, yLines, levels, left);
    Cell c;
    size_t before = 0;
    for (c.i = first; c.i < last && counted <= kMostContourSegments; ++c.i) {
        BandsOf(g, c.i + 1, yLines, levels, right);
        for (c.j = 0; c.j + 1 < yLines; ++c.j) {
            const size_t j = static_cast<size_t>(c.j);
            if (SameBands(left, right, j)) {
                c.j += kCellsAtOnce - 1;
                continue;
            }
            const auto [low, high] = std::minmax({left[j], right[j], right[j + 1], left[j + 1]});
            if (low == high || high == kHoleBand) continue;
            for (int k = 0; k < 4; ++k) {
                c.corner[k] = g.Index(c.i + kCornerDi[k], c.j + kCornerDj[k]);
                c.value[k] = g.Value(c.corner[k]);
            }
            for (uint16_t k = low; k < high; ++k) CellSegments(g, c, levels[k], out[k]);
        }
        const size_t now = SegmentCount(out);
        counted += now - before;
        before = now;
        std::swap(left, right);
    }
}

// Fewer x lines than this to a share are not worth a thread's start.
constexpr int kLinesPerShare = 16;

// The segments of every level from each share of the x lines, scanned on its own: in the order
// of the cells when the shares are put end to end, whatever the number of threads. None when
// there are more than kMostContourSegments in all.
std::vector<LevelSegments> SharedSegments(const GridResult& grid, const std::vector<double>& levels,
                                          int threads) {
    const int cells = grid.settings.xLines - 1;
    const int shares = std::max(1, cells / kLinesPerShare);
    std::vector<LevelSegments> parts(static_cast<size_t>(shares), LevelSegments(levels.size()));
    SegmentCounter counted{0};
    RunOnKeptThreads(shares, threads, [&](int k) {
        ScanLines(grid, levels, cells * k / shares, cells * (k + 1) / shares,
                  parts[static_cast<size_t>(k)], counted);
    });
    if (counted > kMostContourSegments) parts.clear();
    return parts;
}

std::vector<Segment> SegmentsOfLevel(const std::vector<LevelSegments>& parts, size_t level) {
    size_t count = 0;
    for (const LevelSegments& part : parts) count += part[level].size();
    std::vector<Segment> segments;
    segments.reserve(count);
    for (const LevelSegments& part : parts) {
        segments.insert(segments.end(), part[level].begin(), part[level].end());
    }
    return segments;
}

// For each node of one level's segments, its last segment end (2 * segment + side): open
// addressing over twice as many slots as ends, so that it grows with the lines, not the grid.
class NodeHeads {
  public:
    explicit NodeHeads(size_t ends) {
        while ((size_t{1} << bits_) < 2 * ends) ++bits_;
        nodes_.assign(size_t{1} << bits_, kNoEnd);
        heads_.assign(nodes_.size(), kNoEnd);
        mask_ = nodes_.size() - 1;
    }
    int32_t& operator[](int32_t node) {
        // The high bits of a Fibonacci hash: nodes next to each other on a line land far apart.
        size_t slot = (static_cast<uint64_t>(node) * 0x9E3779B97F4A7C15u) >> (64 - bits_);
        while (nodes_[slot] != node && nodes_[slot] != kNoEnd) slot = (slot + 1) & mask_;
        nodes_[slot] = node;
        return heads_[slot];
    }

  private:
    int bits_ = 4;
    std::vector<int32_t> nodes_, heads_;
    size_t mask_ = 0;
};

// The segments of one level joined at their shared nodes.
class Joiner {
  public:
    Joiner(const GridResult& grid, double level, const std::vector<Segment>& segments)
        : grid_(grid),
          level_(level),
          segments_(segments),
          heads_(2 * segments.size()),
          next_(2 * segments.size()),
          used_(segments.size()) {
        for (size_t e = 0; e < next_.size(); ++e) {
            int32_t& head = heads_[NodeOf(static_cast<int32_t>(e))];
            next_[e] = head;
            head = static_cast<int32_t>(e);
        }
    }

    std::vector<ContourLine> Lines() {
        std::vector<ContourLine> lines;
        for (size_t s = 0; s < segments_.size(); ++s) {
            if (!used_[s]) lines.push_back(LineFrom(static_cast<int32_t>(s)));
        }
        return lines;
    }

  private:
    int32_t NodeOf(int32_t e) const {
        const Segment& s = segments_[static_cast<size_t>(e / 2)];
        return e % 2 == 0 ? s.a : s.b;
    }
    ContourPoint PointOf(int32_t node) const { return NodePoint(grid_, node, level_); }

    // An unused segment end at node, marking its segment used; kNoEnd for none.
    int32_t TakeEndAt(int32_t node) {
        int32_t e = heads_[node];
        while (e != kNoEnd && used_[static_cast<size_t>(e / 2)]) e = next_[static_cast<size_t>(e)];
        if (e != kNoEnd) used_[static_cast<size_t>(e / 2)] = 1;
        return e;
    }

    // From node on until the line ends or comes back to stop; true when it came back.
    bool Follow(int32_t node, int32_t stop, std::vector<ContourPoint>& points) {
        for (int32_t e = TakeEndAt(node); e != kNoEnd; e = TakeEndAt(node)) {
            node = NodeOf(e ^ 1);
            if (node == stop) return true;
            points.push_back(PointOf(node));
        }
        return false;
    }

    ContourLine LineFrom(int32_t s) {
        used_[static_cast<size_t>(s)] = 1;
        const Segment& first = segments_[static_cast<size_t>(s)];
        ContourLine line;
        line.points = {PointOf(first.a), PointOf(first.b)};
        line.closed = Follow(first.b, first.a, line.points);
        if (line.closed) return line;
        std::vector<ContourPoint> before;
        Follow(first.a, kNoEnd, before);
        line.points.insert(line.points.begin(), before.rbegin(), before.rend());
        return line;
    }

    const CellGrid grid_;
    const double level_;
    const std::vector<Segment>& segments_;
    NodeHeads heads_;
    std::vector<int32_t> next_;
    std::vector<uint8_t> used_;
};

bool HasLines(const GridResult& grid) {
    const GridSettings& s = grid.settings;
    if (grid.stopped || s.xLines < 2 || s.yLines < 2) return false;
    const size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    return grid.gridValues.size() == points && grid.isHole.size() == points;
}

std::vector<double> UsableLevels(std::vector<double> levels) {
    std::erase_if(levels, [](double v) { return !std::isfinite(v); });
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (levels.size() > kMostContourLevels) levels.resize(kMostContourLevels);
    return levels;
}

}  // namespace

std::vector<ContourSet> ContourLines(const GridResult& grid, std::vector<double> levels,
                                     int threads) {
    levels = UsableLevels(std::move(levels));
    std::vector<ContourSet> sets(levels.size());
    for (size_t k = 0; k < levels.size(); ++k) sets[k].level = levels[k];
    if (!HasLines(grid) || levels.empty()) return sets;
    if (threads < 1) {
        const int64_t cells = int64_t{grid.settings.xLines - 1} * (grid.settings.yLines - 1);
        threads = static_cast<int>(
            std::clamp<int64_t>(cells / kContourCellsPerThread, 1, DefaultSamplingThreads()));
    }
    std::vector<LevelSegments> parts = SharedSegments(grid, levels, threads);
    if (parts.empty()) return sets;
    RunOnKeptThreads(static_cast<int>(levels.size()), threads, [&](int k) {
        const size_t level = static_cast<size_t>(k);
        const std::vector<Segment> segments = SegmentsOfLevel(parts, level);
        sets[level].lines = Joiner(grid, levels[level], segments).Lines();
    });
    return sets;
}

GridResult ThinnedGrid(const GridResult& grid, int step) {
    GridResult thin;
    thin.zMin = grid.zMin;
    thin.zMax = grid.zMax;
    thin.stopped = grid.stopped;
    thin.settings = grid.settings;
    if (!HasLines(grid) || step < 1) return thin;
    const GridSettings& s = grid.settings;
    GridSettings& t = thin.settings;
    t.xLines = static_cast<int16_t>((s.xLines - 1) / step + 1);
    t.yLines = static_cast<int16_t>((s.yLines - 1) / step + 1);
    t.xSpacing = s.xSpacing * step;
    t.ySpacing = s.ySpacing * step;
    const size_t points = static_cast<size_t>(t.xLines) * static_cast<size_t>(t.yLines);
    thin.gridValues.resize(points);
    thin.isHole.resize(points);
    size_t to = 0;
    for (int i = 0; i < s.xLines; i += step) {
        const size_t line = static_cast<size_t>(i) * static_cast<size_t>(s.yLines);
        for (int j = 0; j < s.yLines; j += step, ++to) {
            thin.gridValues[to] = grid.gridValues[line + static_cast<size_t>(j)];
            thin.isHole[to] = grid.isHole[line + static_cast<size_t>(j)];
        }
    }
    return thin;
}
