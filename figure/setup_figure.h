#pragma once
// The figure of a grid as a setup draws it: in the setup's level colours, hole colour and colour
// range, titled with its expression, with its contour lines; the same for the plot's menu, the
// command line's figures and anything else that draws a setup's figure.
#include "figure/figure_content.h"
#include "setup/setup.h"

FigureColors SetupColors(const Setup& setup);

FigureContent SetupFigure(const GridResult& grid, const Setup& setup);
