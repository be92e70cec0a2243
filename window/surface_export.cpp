/*
 * Builds a surface figure by compiling the expression again and sampling a fresh mesh; the plot
 * already drawn gives only the range, the log-scale flag, the styling and the contour levels. The
 * writers then render that content at whatever size they are called with.
 */
#include "window/surface_export.h"

#include <utility>
#include <vector>

#include "figure/surface_contours.h"
#include "figure/surface_output.h"
#include "figure/view_range.h"
#include "rules/expression_refusal.h"

std::optional<SurfaceContent> SurfaceOfPlot(const std::string& text, const ParameterSet& parameters,
                                            const GridResult& plotGrid,
                                            const FigureContent& plotFigure, int lines) {
    CExpression engine;
    // A result that tests true is a refusal, so nothing is sampled.
    if (CompileText(engine, text)) return std::nullopt;
    ApplyParameters(engine, parameters);
    const GridSettings& s = plotGrid.settings;
    GridResult mesh = SampleSurfaceMesh(engine, PointRange(s), lines, s.logScale);
    SurfaceContent content =
        MakeSurfaceContent(std::move(mesh), plotFigure.colors, plotFigure.title);
    content.figure.subtitle = plotFigure.subtitle;
    // Only the levels are taken over from the plot's contours; a plot without contours leaves the
    // surface without them too.
    if (!plotFigure.contours.empty()) {
        std::vector<double> levels;
        for (const ContourSet& set : plotFigure.contours) levels.push_back(set.level);
        AddSurfaceContours(content, levels);
    }
    return content;
}

FigureWriters SurfaceFigureWriters(const SurfaceContent& content, const SurfaceOptions& options) {
    // Each writer keeps its own copy of options, so the caller's may go away at once, unlike
    // content.
    return {[&content, options](QSize size) { return SurfaceImage(content, size, options); },
            [&content, options](QSize size, QIODevice* device, std::string_view setupText) {
                return WriteSurfaceSvg(content, size, device, options, setupText);
            },
            [&content, options](QSize size, QIODevice* device, std::string_view setupText) {
                return WriteSurfacePdf(content, size, device, options, setupText);
            }};
}

std::optional<Setup> WithSurfaceAngles(std::optional<Setup> setup, const SurfaceView& view) {
    // An absent setup stays absent: angles alone do not make one.
    if (setup) setup->surface = SurfaceAnglesOf(view);
    return setup;
}
