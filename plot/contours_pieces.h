#pragma once
// The pieces of contour lines that the cells of a grid cut, found by shares of the grid's x lines
// on threads of their own and joined within each share as far as they go. No Qt.
#include <cstdint>
#include <vector>

#include "plot/contours.h"

// Where a line crosses: a node shared by the cells on both sides. Point p = i * yLines + j has
// three nodes: 3p on the edge to (i + 1, j), 3p + 1 on the edge to (i, j + 1), and 3p + 2 on the
// point itself, for a line through a value exactly at its level. The cells on both sides of an
// edge are scanned close together, so that the ends of their pieces are joined while scanning
// rather than looked up by node once all are found; only the ends at points exactly at the
// level, where more than two may meet, are matched by node afterwards.
constexpr int32_t kNoEnd = -1;
// An end's link that is neither another end nor none: -2 - g, the g-th node of points at the level.
constexpr int32_t kFirstPointNode = -2;

// An end of a piece (end e of piece e / 2, a then b): its place, and the other end at its node.
struct PieceEnd {
    ContourPoint point;
    int32_t link = kNoEnd;
    // Of an end that ends a chain (see LevelPieces): 2 * chain, + 1 at the chain's last point.
    int32_t chainEnd = kNoEnd;
};

// An end still to meet the other at its node.
struct OpenEnd {
    int32_t node = 0, end = 0;
    int32_t chainEnd = kNoEnd;
};

// Pieces of one share joined into a line as far as they go within the share: its points
// chainPoints[first, first + count), from its piece with the lowest number, which runs forward
// from point start; closed when it comes back, and then a whole line.
struct Chain {
    uint32_t first = 0, count = 0, start = 0;
    bool closed = false;
};

// One level's pieces of one share of the x lines, in the order of their cells, and the ends not
// joined yet: those at points at the level, and those on the share's first x line, which the
// cells of the share before meet; while scanning, those waiting for the cell across their edge.
struct LevelPieces {
    std::vector<PieceEnd> ends;
    std::vector<OpenEnd> atPoints;
    std::vector<OpenEnd> firstLine;
    // Ends on the edges along y of the x line being scanned, from the line before (meetsBefore
    // of them passed), and of the next x line, from this one; on the edge along x above the last
    // cell.
    std::vector<OpenEnd> lineBefore, lineNext;
    size_t meetsBefore = 0;
    OpenEnd above{-1, 0};
    // Once scanned: the pieces joined within the share, in the order of their lowest pieces.
    std::vector<Chain> chains;
    std::vector<ContourPoint> chainPoints;
};

using SharePieces = std::vector<LevelPieces>;

// The pieces of every level from each share of the x lines, scanned on its own: in the order
// of the cells when the shares are put end to end, whatever the number of threads. None when
// there are more than kMostContourSegments in all.
std::vector<SharePieces> ScanShares(const GridResult& grid, const std::vector<double>& levels,
                                    int threads);
