#include "plot/contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Where a line crosses: a node shared by the cells on both sides, so that the pieces join by
// number rather than by comparing coordinates. Point p = i * yLines + j has three nodes: 3p on the
// edge to (i + 1, j), 3p + 1 on the edge to (i, j + 1), and 3p + 2 on the point itself, for a line
// through a value exactly at its level.
struct Crossing {
    int32_t node = 0;
    ContourPoint point;
};

struct Segment {
    Crossing a, b;
};

constexpr int32_t kNoEnd = -1;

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

Crossing CornerCrossing(const CellGrid& g, const Cell& c, int k) {
    return {3 * c.corner[k] + 2, {g.X(c.i + kCornerDi[k]), g.Y(c.j + kCornerDj[k])}};
}

// The crossing on edge k, whose ends are one above and one below: at the upper corner when that
// is exactly at the level, otherwise interpolated from the edge's first point in grid order, so
// that both cells of an edge place it alike.
Crossing EdgeCrossing(const CellGrid& g, const Cell& c, int k, double level) {
    const int from = k < 2 ? k : (k + 1) % 4;  // edges 2 and 3 run from corner 3, 0 in grid order
    const int to = k < 2 ? k + 1 : k;
    const int upper = c.value[from] >= level ? from : to;
    if (c.value[upper] == level) return CornerCrossing(g, c, upper);
    const double t = (level - c.value[from]) / (c.value[to] - c.value[from]);
    const int32_t firstPoint = c.corner[from];
    if (k % 2 == 0) {
        const int i = c.i + kCornerDi[from];
        return {3 * firstPoint, {g.X(i + t), g.Y(c.j + kCornerDj[from])}};
    }
    const int j = c.j + kCornerDj[from];
    return {3 * firstPoint + 1, {g.X(c.i + kCornerDi[from]), g.Y(j + t)}};
}

int CaseOf(const Cell& c, double level) {
    int bits = 0;
    for (int k = 0; k < 4; ++k) bits |= (c.value[k] >= level ? 1 : 0) << k;
    return bits;
}

// A line along edge 0 or 3 of a cell that the cell across that edge draws too (the values on the
// edge exactly at the level, every other corner of both cells below): it is left to that cell.
bool DrawnByCellBefore(const CellGrid& g, const Cell& c, const Segment& s, double level) {
    const auto isCorner = [&](int k) {
        const int32_t node = 3 * c.corner[k] + 2;
        return s.a.node == node || s.b.node == node;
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

void AddSegment(const CellGrid& g, const Cell& c, double level, const Segment& s,
                std::vector<Segment>& out, const Segment* other) {
    if (s.a.node == s.b.node) return;  // both ends on one grid point exactly at the level
    if (other != nullptr && ((s.a.node == other->a.node && s.b.node == other->b.node) ||
                             (s.a.node == other->b.node && s.b.node == other->a.node))) {
        return;
    }
    if (!DrawnByCellBefore(g, c, s, level)) out.push_back(s);
}

void CellSegments(const CellGrid& g, const Cell& c, double level, std::vector<Segment>& out) {
    const int bits = CaseOf(c, level);
    std::array<int, 4> edges{};
    int crossed = 0;
    for (int k = 0; k < 4; ++k) {
        if (((bits >> k) & 1) != ((bits >> ((k + 1) % 4)) & 1)) edges[crossed++] = k;
    }
    const auto crossing = [&](int k) { return EdgeCrossing(g, c, k, level); };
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

// Every cell once, the levels it spans found by their order: a cell is crossed by the levels
// above its lowest corner and not above its highest.
std::vector<std::vector<Segment>> AllSegments(const GridResult& grid,
                                              const std::vector<double>& levels) {
    std::vector<std::vector<Segment>> segments(levels.size());
    const CellGrid g(grid);
    const GridSettings& s = grid.settings;
    Cell c;
    for (c.i = 0; c.i + 1 < s.xLines; ++c.i) {
        for (c.j = 0; c.j + 1 < s.yLines; ++c.j) {
            bool hole = false;
            for (int k = 0; k < 4; ++k) {
                c.corner[k] = g.Index(c.i + kCornerDi[k], c.j + kCornerDj[k]);
                hole = hole || g.Hole(c.corner[k]);
                c.value[k] = g.Value(c.corner[k]);
            }
            if (hole) continue;
            const auto [low, high] = std::minmax({c.value[0], c.value[1], c.value[2], c.value[3]});
            auto at = std::upper_bound(levels.begin(), levels.end(), low);
            for (; at != levels.end() && *at <= high; ++at) {
                CellSegments(g, c, *at, segments[static_cast<size_t>(at - levels.begin())]);
            }
        }
    }
    return segments;
}

// The segments of one level joined at their shared nodes. head holds, for each node, its last
// segment end (2 * segment + side), kNoEnd for none, and is left as it was found.
class Joiner {
  public:
    Joiner(const std::vector<Segment>& segments, std::vector<int32_t>& head)
        : segments_(segments), head_(head), next_(2 * segments.size()), used_(segments.size()) {
        for (size_t e = 0; e < next_.size(); ++e) {
            const int32_t node = NodeOf(static_cast<int32_t>(e));
            next_[e] = head_[static_cast<size_t>(node)];
            head_[static_cast<size_t>(node)] = static_cast<int32_t>(e);
        }
    }
    ~Joiner() {
        for (size_t e = 0; e < next_.size(); ++e) {
            head_[static_cast<size_t>(NodeOf(static_cast<int32_t>(e)))] = kNoEnd;
        }
    }
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

    std::vector<ContourLine> Lines() {
        std::vector<ContourLine> lines;
        for (size_t s = 0; s < segments_.size(); ++s) {
            if (!used_[s]) lines.push_back(LineFrom(static_cast<int32_t>(s)));
        }
        return lines;
    }

  private:
    const Crossing& End(int32_t e) const {
        const Segment& s = segments_[static_cast<size_t>(e / 2)];
        return e % 2 == 0 ? s.a : s.b;
    }
    int32_t NodeOf(int32_t e) const { return End(e).node; }

    // An unused segment end at node, marking its segment used; kNoEnd for none.
    int32_t TakeEndAt(int32_t node) {
        int32_t e = head_[static_cast<size_t>(node)];
        while (e != kNoEnd && used_[static_cast<size_t>(e / 2)]) e = next_[static_cast<size_t>(e)];
        if (e != kNoEnd) used_[static_cast<size_t>(e / 2)] = 1;
        return e;
    }

    // From node on until the line ends or comes back to stop; true when it came back.
    bool Follow(int32_t node, int32_t stop, std::vector<ContourPoint>& points) {
        for (int32_t e = TakeEndAt(node); e != kNoEnd; e = TakeEndAt(node)) {
            const Crossing& far = End(e ^ 1);
            if (far.node == stop) return true;
            points.push_back(far.point);
            node = far.node;
        }
        return false;
    }

    ContourLine LineFrom(int32_t s) {
        used_[static_cast<size_t>(s)] = 1;
        const Segment& first = segments_[static_cast<size_t>(s)];
        ContourLine line;
        line.points = {first.a.point, first.b.point};
        line.closed = Follow(first.b.node, first.a.node, line.points);
        if (line.closed) return line;
        std::vector<ContourPoint> before;
        Follow(first.a.node, kNoEnd, before);
        line.points.insert(line.points.begin(), before.rbegin(), before.rend());
        return line;
    }

    const std::vector<Segment>& segments_;
    std::vector<int32_t>& head_;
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

bool IsUsableRange(double low, double high) {
    return std::isfinite(low) && std::isfinite(high) && low < high && std::isfinite(high - low);
}

// k * factor * 10^exponent, divided rather than multiplied by a power below 1, so that 3 * 0.1
// comes out as 0.3.
double Multiple(double k, double factor, int exponent) {
    return exponent < 0 ? k * factor / std::pow(10.0, -exponent)
                        : k * factor * std::pow(10.0, exponent);
}

}  // namespace

std::vector<ContourSet> ContourLines(const GridResult& grid, std::vector<double> levels) {
    levels = UsableLevels(std::move(levels));
    std::vector<ContourSet> sets(levels.size());
    for (size_t k = 0; k < levels.size(); ++k) sets[k].level = levels[k];
    if (!HasLines(grid) || levels.empty()) return sets;
    const std::vector<std::vector<Segment>> segments = AllSegments(grid, levels);
    std::vector<int32_t> head(3 * grid.gridValues.size(), kNoEnd);
    for (size_t k = 0; k < levels.size(); ++k) sets[k].lines = Joiner(segments[k], head).Lines();
    return sets;
}

std::vector<double> BandEdgeLevels(double low, double high, int16_t levelCount, int most) {
    std::vector<double> edges;
    if (levelCount < 2 || most < 1 || !IsUsableRange(low, high)) return edges;
    const int count = levelCount - 1;
    const int every = (count + most - 1) / most;
    const double range = high - low;
    for (int k = every; k <= count; k += every)
        edges.push_back(low + (k + 0.5) / levelCount * range);
    return edges;
}

std::vector<double> NiceLevels(double low, double high, int count) {
    std::vector<double> levels;
    if (count < 1 || !IsUsableRange(low, high)) return levels;
    count = std::min(count, kMostContourLevels);
    constexpr std::array<double, 3> kFactors{1, 2, 5};
    // A decade below any step that could keep within count, so that going up finds the smallest.
    int exponent = static_cast<int>(std::floor(std::log10(high - low) - std::log10(count))) - 1;
    for (size_t f = 0;; f = (f + 1) % kFactors.size(), exponent += f == 0 ? 1 : 0) {
        const double step = Multiple(1, kFactors[f], exponent);
        const double first = std::floor(low / step) + 1, last = std::ceil(high / step) - 1;
        if (!(step > 0) || !std::isfinite(first) || !std::isfinite(last)) continue;
        if (last - first + 1 > count) continue;
        // Counted apart from k: next to a large k a double may not tell k from k + 1.
        for (int n = 0; n <= static_cast<int>(last - first); ++n) {
            const double value = Multiple(first + n, kFactors[f], exponent);
            if (value > low && value < high && (levels.empty() || value > levels.back())) {
                levels.push_back(value);
            }
        }
        return levels;
    }
}
