/*
 * Maps a setup onto the figure's builder, then adds contour lines to the finished content if the
 * setup asks for them.
 */
#include "figure/setup_figure.h"

#include "setup/setup_plot.h"

FigureColors SetupColors(const Setup& setup) {
    return {LevelTablesOf(setup), ChooseLevelCount(setup.levels).count, setup.holeColor,
            setup.figure.colorRange};
}

FigureContent SetupFigure(const GridResult& grid, const Setup& setup) {
    FigureContent content =
        MakeFigureContent(grid, SetupColors(setup), QString::fromStdString(setup.expression));
    // Without contours, contourLabels keeps the value MakeFigureContent left.
    if (setup.figure.contours) {
        AddContours(content, grid, *setup.figure.contours);
        content.contourLabels = setup.figure.contourLabels;
    }
    return content;
}
