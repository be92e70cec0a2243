#include "plot/contours_joining.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

// The pieces of one share joined where they meet within it: each chain from the piece with the
// lowest number not yet on one, forward from its end b, and unless it comes back, backward from
// its end a, as the lines of the whole grid are; where the lines leave the share, its ends wait
// for the chains of the next share and the one before.
// What joining a share's pieces works in, kept by each thread from one share to the next.
struct ChainScratch {
    std::vector<uint8_t> used;
    std::vector<ContourPoint> before, after;
};

class ShareChains {
  public:
    ShareChains(LevelPieces& pieces, ChainScratch& scratch)
        : p_(pieces), used_(scratch.used), before_(scratch.before), after_(scratch.after) {
        used_.assign(pieces.ends.size() / 2, 0);
    }

    void Join() {
        for (size_t s = 0; s < used_.size(); ++s) {
            if (!used_[s]) Add(static_cast<int32_t>(s));
        }
        for (OpenEnd& open : p_.firstLine) open.chainEnd = End(open.end).chainEnd;
        for (OpenEnd& open : p_.lineBefore) open.chainEnd = End(open.end).chainEnd;
    }

  private:
    PieceEnd& End(int32_t end) { return p_.ends[static_cast<size_t>(end)]; }

    // The other end at end's node, within the share and not on a chain yet, taking its piece.
    int32_t TakeEndAt(int32_t end) {
        const int32_t link = End(end).link;
        if (link < 0 || used_[static_cast<size_t>(link >> 1)]) return kNoEnd;
        used_[static_cast<size_t>(link >> 1)] = 1;
        return link;
    }

    // From end on until the chain ends or comes back to stop; true when it came back. end
    // becomes the last end reached.
    bool Follow(int32_t& end, int32_t stop, std::vector<ContourPoint>& points) {
        for (int32_t e = TakeEndAt(end); e != kNoEnd; e = TakeEndAt(end)) {
            end = e ^ 1;
            if (stop != kNoEnd && End(end).link == stop) return true;
            points.push_back(End(end).point);
        }
        return false;
    }

    void Add(int32_t s) {
        used_[static_cast<size_t>(s)] = 1;
        int32_t head = 2 * s, tail = head + 1;
        const ContourPoint a = End(head).point, b = End(tail).point;
        after_.clear();
        before_.clear();
        Chain chain;
        chain.closed = Follow(tail, head, after_);
        if (!chain.closed) Follow(head, kNoEnd, before_);
        std::vector<ContourPoint>& points = p_.chainPoints;
        chain.first = static_cast<uint32_t>(points.size());
        chain.start = static_cast<uint32_t>(before_.size());
        chain.count = static_cast<uint32_t>(before_.size() + 2 + after_.size());
        points.insert(points.end(), before_.rbegin(), before_.rend());
        points.push_back(a);
        points.push_back(b);
        points.insert(points.end(), after_.begin(), after_.end());
        if (!chain.closed) {
            const int32_t id = static_cast<int32_t>(p_.chains.size());
            End(head).chainEnd = 2 * id;
            End(tail).chainEnd = 2 * id + 1;
        }
        p_.chains.push_back(chain);
    }

    LevelPieces& p_;
    std::vector<uint8_t>& used_;
    std::vector<ContourPoint>& before_;
    std::vector<ContourPoint>& after_;
};

// One level's pieces of every share put end to end, their ends joined across the shares'
// borders and at the points exactly at the level.
class LevelEnds {
  public:
    LevelEnds(const std::vector<SharePieces>& parts, size_t level) {
        std::vector<int32_t> offsets;
        size_t count = 0;
        for (const SharePieces& part : parts) {
            offsets.push_back(static_cast<int32_t>(count));
            count += part[level].ends.size();
        }
        ends_.reserve(count);
        std::vector<OpenEnd> atPoints;
        for (size_t k = 0; k < parts.size(); ++k) {
            const LevelPieces& pieces = parts[k][level];
            const int32_t offset = offsets[k];
            for (PieceEnd end : pieces.ends) {
                if (end.link >= 0) end.link += offset;
                ends_.push_back(end);
            }
            for (const OpenEnd& open : pieces.atPoints) {
                atPoints.push_back({open.node, open.end + offset});
            }
            if (k > 0)
                JoinBorder(parts[k - 1][level].lineBefore, offsets[k - 1], pieces.firstLine,
                           offset);
        }
        GroupAtPoints(atPoints);
    }

    size_t Pieces() const { return ends_.size() / 2; }
    const ContourPoint& Point(int32_t end) const { return ends_[static_cast<size_t>(end)].point; }
    int32_t Link(int32_t end) const { return ends_[static_cast<size_t>(end)].link; }
    // The ends at the g-th point at the level, the last found first.
    std::span<const int32_t> AtPoint(int32_t link) const {
        const size_t g = static_cast<size_t>(kFirstPointNode - link);
        return std::span(pointEnds_)
            .subspan(pointStarts_[g], pointStarts_[g + 1] - pointStarts_[g]);
    }

  private:
    // The ends the share before left on its last x line's edges, and those the next share's
    // first cells found there, both in the order of their nodes.
    void JoinBorder(const std::vector<OpenEnd>& before, int32_t beforeOffset,
                    const std::vector<OpenEnd>& after, int32_t afterOffset) {
        size_t k = 0;
        for (const OpenEnd& open : after) {
            while (k < before.size() && before[k].node < open.node) ++k;
            if (k == before.size() || before[k].node != open.node) continue;
            const int32_t a = open.end + afterOffset, b = before[k].end + beforeOffset;
            ends_[static_cast<size_t>(a)].link = b;
            ends_[static_cast<size_t>(b)].link = a;
        }
    }

    void GroupAtPoints(std::vector<OpenEnd>& atPoints) {
        std::sort(atPoints.begin(), atPoints.end(), [](const OpenEnd& a, const OpenEnd& b) {
            return a.node != b.node ? a.node < b.node : a.end > b.end;
        });
        pointEnds_.reserve(atPoints.size());
        for (size_t k = 0; k < atPoints.size(); ++k) {
            if (k == 0 || atPoints[k].node != atPoints[k - 1].node) {
                pointStarts_.push_back(pointEnds_.size());
            }
            const int32_t group = static_cast<int32_t>(pointStarts_.size() - 1);
            ends_[static_cast<size_t>(atPoints[k].end)].link = kFirstPointNode - group;
            pointEnds_.push_back(atPoints[k].end);
        }
        pointStarts_.push_back(pointEnds_.size());
    }

    std::vector<PieceEnd> ends_;
    std::vector<int32_t> pointEnds_;
    std::vector<size_t> pointStarts_;
};

// The pieces of one level joined at their shared ends: each line from the first piece not yet on
// a line, forward from its end b, and unless it comes back, backward from its end a; where more
// than two ends meet, at a point at the level, the last piece found there goes on first.
class Joiner {
  public:
    explicit Joiner(const LevelEnds& ends) : ends_(ends), used_(ends.Pieces()) {}

    std::vector<ContourLine> Lines() {
        std::vector<ContourLine> lines;
        for (size_t s = 0; s < used_.size(); ++s) {
            if (!used_[s]) lines.push_back(LineFrom(static_cast<int32_t>(s)));
        }
        return lines;
    }

  private:
    bool Used(int32_t end) const { return used_[static_cast<size_t>(end >> 1)] != 0; }
    int32_t Take(int32_t end) {
        used_[static_cast<size_t>(end >> 1)] = 1;
        return end;
    }

    // An end of a piece not on a line yet at the node of end, taking its piece; kNoEnd for none.
    int32_t TakeEndAt(int32_t end) {
        const int32_t link = ends_.Link(end);
        if (link >= 0) return Used(link) ? kNoEnd : Take(link);
        if (link == kNoEnd) return kNoEnd;
        for (int32_t other : ends_.AtPoint(link)) {
            if (!Used(other)) return Take(other);
        }
        return kNoEnd;
    }

    bool SameNode(int32_t end, int32_t other) const {
        if (other == kNoEnd) return false;
        const int32_t link = ends_.Link(end);
        return link >= 0 ? link == other : link != kNoEnd && link == ends_.Link(other);
    }

    // From end on until the line ends or comes back to stop; true when it came back.
    bool Follow(int32_t end, int32_t stop, std::vector<ContourPoint>& points) {
        for (int32_t e = TakeEndAt(end); e != kNoEnd; e = TakeEndAt(end)) {
            end = e ^ 1;
            if (SameNode(end, stop)) return true;
            points.push_back(ends_.Point(end));
        }
        return false;
    }

    ContourLine LineFrom(int32_t s) {
        const int32_t a = Take(2 * s), b = a + 1;
        ContourLine line;
        line.points = {ends_.Point(a), ends_.Point(b)};
        line.closed = Follow(b, a, line.points);
        if (line.closed) return line;
        before_.clear();
        Follow(a, kNoEnd, before_);
        line.points.insert(line.points.begin(), before_.rbegin(), before_.rend());
        return line;
    }

    const LevelEnds& ends_;
    std::vector<uint8_t> used_;
    std::vector<ContourPoint> before_;
};

// One level's chains of every share put end to end and joined across the shares' borders, as the
// lines of the pieces would be: the first chain not on a line yet holds the line's lowest piece,
// the line runs forward from that chain's last point, and unless it comes back, backward from its
// first; a line that comes back starts at the lowest piece's end a.
class ChainJoiner {
  public:
    ChainJoiner(const std::vector<SharePieces>& parts, size_t level) {
        std::vector<int32_t> offsets;
        for (const SharePieces& part : parts) {
            const LevelPieces& pieces = part[level];
            offsets.push_back(static_cast<int32_t>(chains_.size()));
            for (const Chain& chain : pieces.chains) {
                chains_.push_back({pieces.chainPoints.data() + chain.first, chain});
            }
        }
        links_.assign(2 * chains_.size(), kNoEnd);
        used_.assign(chains_.size(), 0);
        for (size_t k = 1; k < parts.size(); ++k) {
            JoinBorder(parts[k - 1][level].lineBefore, offsets[k - 1], parts[k][level].firstLine,
                       offsets[k]);
        }
    }

    std::vector<ContourLine> Lines() {
        std::vector<ContourLine> lines;
        for (size_t c = 0; c < chains_.size(); ++c) {
            if (!used_[c]) lines.push_back(LineFrom(static_cast<int32_t>(c)));
        }
        return lines;
    }

  private:
    struct Placed {
        const ContourPoint* points;
        Chain chain;
    };

    void JoinBorder(const std::vector<OpenEnd>& before, int32_t beforeOffset,
                    const std::vector<OpenEnd>& after, int32_t afterOffset) {
        size_t k = 0;
        for (const OpenEnd& open : after) {
            while (k < before.size() && before[k].node < open.node) ++k;
            if (k == before.size() || before[k].node != open.node) continue;
            const int32_t a = open.chainEnd + 2 * afterOffset;
            const int32_t b = before[k].chainEnd + 2 * beforeOffset;
            links_[static_cast<size_t>(a)] = b;
            links_[static_cast<size_t>(b)] = a;
        }
    }

    // The chains from chain end on (2 * chain, + 1 at its last point), each by the end it is
    // come to, until the line ends or comes back to stop; true when it came back.
    bool Follow(int32_t end, int32_t stop, std::vector<int32_t>& route) {
        for (;;) {
            const int32_t next = links_[static_cast<size_t>(end)];
            if (next == kNoEnd || used_[static_cast<size_t>(next >> 1)]) return false;
            used_[static_cast<size_t>(next >> 1)] = 1;
            route.push_back(next);
            end = next ^ 1;
            if (stop != kNoEnd && links_[static_cast<size_t>(end)] == stop) return true;
        }
    }

    // The points of the chain from its side at end to the other, with or without the first and
    // the last: where it meets the chain before, or the line's start, the point is on it already.
    void AddPoints(int32_t end, bool withFirst, bool withLast,
                   std::vector<ContourPoint>& points) const {
        const Placed& placed = chains_[static_cast<size_t>(end >> 1)];
        const uint32_t from = withFirst ? 0 : 1, to = placed.chain.count - (withLast ? 0 : 1);
        if ((end & 1) == 0) {
            points.insert(points.end(), placed.points + from, placed.points + to);
        } else {
            const uint32_t last = placed.chain.count - 1;
            for (uint32_t k = from; k < to; ++k) points.push_back(placed.points[last - k]);
        }
    }

    size_t PointsOf(const std::vector<int32_t>& route) const {
        size_t count = 0;
        for (int32_t end : route) count += chains_[static_cast<size_t>(end >> 1)].chain.count - 1;
        return count;
    }

    // The line's chains found first, then its points put in, each once.
    ContourLine LineFrom(int32_t c) {
        used_[static_cast<size_t>(c)] = 1;
        const Placed& placed = chains_[static_cast<size_t>(c)];
        const ContourPoint* points = placed.points;
        const uint32_t count = placed.chain.count, start = placed.chain.start;
        ContourLine line;
        forward_.clear();
        backward_.clear();
        line.closed = placed.chain.closed || Follow(2 * c + 1, 2 * c, forward_);
        if (!line.closed) Follow(2 * c, kNoEnd, backward_);
        line.points.reserve(count + PointsOf(forward_) + PointsOf(backward_));
        // A line that comes back starts at its lowest piece; one that does not, at its far end
        // behind it.
        for (size_t k = backward_.size(); k-- > 0;) {
            AddPoints(backward_[k] ^ 1, true, false, line.points);
        }
        line.points.insert(line.points.end(), points + (line.closed ? start : 0), points + count);
        for (size_t k = 0; k < forward_.size(); ++k) {
            AddPoints(forward_[k], false, !line.closed || k + 1 < forward_.size(), line.points);
        }
        if (line.closed) line.points.insert(line.points.end(), points, points + start);
        return line;
    }

    std::vector<Placed> chains_;
    std::vector<int32_t> links_;
    std::vector<uint8_t> used_;
    std::vector<int32_t> forward_, backward_;
};

}  // namespace

void JoinWithinShare(LevelPieces& pieces) {
    thread_local ChainScratch scratch;
    ShareChains(pieces, scratch).Join();
}

std::vector<ContourLine> JoinedLines(const std::vector<SharePieces>& parts, size_t level) {
    const bool atPoints = std::any_of(parts.begin(), parts.end(), [&](const SharePieces& part) {
        return !part[level].atPoints.empty();
    });
    if (!atPoints) return ChainJoiner(parts, level).Lines();
    const LevelEnds ends(parts, level);
    return Joiner(ends).Lines();
}
