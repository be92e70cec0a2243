#pragma once
// The grid of one Calculate as comma-separated values: the header "x,y,z" ("x,y,log10(z)" under
// Log Scale, whose grid holds log10 of the values), then one line per point in sampling order. A
// hole has an empty z. Numbers are written in their shortest form that reads back to the same
// double.
#include <functional>
#include <string_view>

#include "plot/sampling.h"

// Receives the text piece by piece; returning false stops the writing (a full disk, say).
using CsvSink = std::function<bool(std::string_view piece)>;

// False when the sink refused a piece. A grid that holds no points (nothing was sampled) gives
// the header alone.
bool WriteGridCsv(const GridResult& grid, const CsvSink& sink);
