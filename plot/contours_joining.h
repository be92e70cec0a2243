#pragma once
// The pieces of one level's contour lines joined into lines: within a share of the grid's x lines
// while it is scanned, and then across the shares. No Qt.
#include <cstddef>
#include <vector>

#include "plot/contours_pieces.h"

// Joins the share's pieces of one level where they meet within the share, into pieces.chains.
void JoinWithinShare(LevelPieces& pieces);

// The lines of one level from the pieces of every share: each line from the piece with the lowest
// number not yet on a line, forward from its end b, and unless it comes back, backward from its
// end a; where more than two ends meet, at a point exactly at the level, the last piece found
// there goes on first. Whatever the shares, the same lines in the same order.
std::vector<ContourLine> JoinedLines(const std::vector<SharePieces>& parts, size_t level);
