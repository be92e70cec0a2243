#pragma once
// The surface figure of the plot on show, and its writers for files and the clipboard.
#include <optional>
#include <string>

#include "figure/surface_figure.h"
#include "figure/surface_mesh.h"
#include "plot/parameters.h"
#include "window/file_export.h"

// The expression's text, with these parameters' values, sampled over the range of the plot's grid
// at lines x lines, in the plot figure's colours (levels, hole colour, colour range), under its
// title, with contour lines at the levels of its own. None when the text does not compile.
std::optional<SurfaceContent> SurfaceOfPlot(const std::string& text, const ParameterSet& parameters,
                                            const GridResult& plotGrid,
                                            const FigureContent& plotFigure,
                                            int lines = kDefaultSurfaceLines);

// The writers hold content by reference: they live no longer than it.
FigureWriters SurfaceFigureWriters(const SurfaceContent& content, const SurfaceOptions& options);

// The setup a surface file carries: the plot's, with the angles it was drawn from.
std::optional<Setup> WithSurfaceAngles(std::optional<Setup> setup, const SurfaceView& view);
