#include "figure/figure_content.h"

#include <array>

#include "figure/view_range.h"
#include "plot/levels.h"
#include "plot/raster.h"

namespace {

constexpr int kTableLevels = 200;
// A level the tables do not hold is not drawn: the plot's cleared white shows there.
constexpr uint32_t kUndrawnPixel = 0xFFFFFFFF;

// Image column of x line i (from 0) and row of y line j: negative spacings are mirrored so that
// the picture always grows to the right and upward.
int ColumnOf(int i, const GridSettings& s) {
    return s.xSpacing < 0 ? s.xLines - 1 - i : i;
}
int RowOf(int j, const GridSettings& s) {
    return s.ySpacing < 0 ? j : s.yLines - 1 - j;
}

}  // namespace

QImage MapImage(const GridResult& grid, const FigureColors& colors) {
    const GridSettings& s = grid.settings;
    const size_t points = s.xLines > 0 && s.yLines > 0
                              ? static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines)
                              : 0;
    if (points == 0 || grid.gridValues.size() != points || grid.isHole.size() != points) return {};
    std::array<uint32_t, kTableLevels + 1> levelPixels{};
    for (int16_t level = 1; level <= kTableLevels; ++level) {
        levelPixels[level] = ToPixel(LevelColor(colors.levels, level));
    }
    const uint32_t holePixel = ToPixel(colors.holeColor);
    QImage image(s.xLines, s.yLines, QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(uint32_t));
    int16_t level = 0;
    size_t index = 0;
    for (int i = 0; i < s.xLines; ++i) {
        uint32_t* column = pixels + ColumnOf(i, s);
        for (int j = 0; j < s.yLines; ++j, ++index) {
            level = LevelOf(grid.gridValues[index], grid.zMin, grid.zMax, colors.levelCount, level);
            uint32_t pixel = kUndrawnPixel;
            if (grid.isHole[index]) {
                pixel = holePixel;
            } else if (level >= 1 && level <= kTableLevels) {
                pixel = levelPixels[level];
            }
            column[RowOf(j, s) * stride] = pixel;
        }
    }
    return image;
}

FigureContent MakeFigureContent(const GridResult& grid, const FigureColors& colors,
                                const QString& title) {
    FigureContent content;
    const GridSettings& s = grid.settings;
    content.x = CellSpan(s.xLines, s.xSpacing, s.xMin);
    content.y = CellSpan(s.yLines, s.ySpacing, s.yMin);
    content.zMin = grid.zMin;
    content.zMax = grid.zMax;
    content.hasValues = HasAnyValue(grid);
    for (uint8_t hole : grid.isHole) {
        if (hole) {
            content.hasHoles = true;
            break;
        }
    }
    content.logScale = s.logScale;
    content.title = title;
    Recolor(content, grid, colors);
    return content;
}

void Recolor(FigureContent& content, const GridResult& grid, const FigureColors& colors) {
    content.colors = colors;
    content.map = MapImage(grid, colors);
}
