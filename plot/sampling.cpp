#include "plot/sampling.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "plot/number_reading.h"
#include "plot/point_variables.h"

namespace {

// The value a point stores, or nullopt for a hole.
std::optional<double> PointValue(CExpression& engine, const PointVariables& vars, double x,
                                 double y, bool logScale) {
    DynValue result = ValueAtPoint(engine, vars, DynValue(x), DynValue(y));
    if (engine.ErrorCode() != 0) {
        engine.ClearError();
        return std::nullopt;
    }
    // Nearly every result is a double; the general conversion is for the rest.
    std::optional<double> z =
        result.Kind() == DynKind::Double ? std::optional(result.AsDouble()) : result.ToDouble();
    if (!z || std::isnan(*z)) return std::nullopt;
    if (!logScale) return z;
    if (!(*z > 0)) return std::nullopt;
    return std::log(*z) / std::log(10.0);
}

// Stores the value, clamped to the bound, and widens the range with it.
void Track(double& entry, double& zMin, double& zMax) {
    if (entry < zMin) {
        if (entry > -kClampBound) {
            zMin = entry;
        } else {
            entry = -kClampBound;
            zMin = -kClampBound;
        }
    }
    if (entry > zMax) {
        if (entry < kClampBound) {
            zMax = entry;
        } else {
            entry = kClampBound;
            zMax = kClampBound;
        }
    }
}

}  // namespace

bool ExceedsPointLimit(int16_t xLines, int16_t yLines) {
    return static_cast<int32_t>(xLines) * yLines > kMaxGridPoints;
}

int ProgressPercent(int line, int lines) {
    if (lines <= 0) return 0;
    return static_cast<int>(RoundHalfEven(static_cast<double>(line) / lines * 100));
}

bool HasAnyValue(const GridResult& grid) {
    for (uint8_t hole : grid.isHole) {
        if (!hole) return true;
    }
    return false;
}

GridResult SampleGrid(CExpression& engine, const GridSettings& s,
                      const std::function<void(int percent)>& onXLine) {
    SamplingControl control;
    control.onXLine = onXLine;
    return SampleGrid(engine, s, control);
}

GridResult SampleGrid(CExpression& engine, const GridSettings& s, const SamplingControl& control) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kWaitInterval = std::chrono::milliseconds(50);
    auto lastWait = Clock::now();
    GridResult g;
    g.settings = s;
    if (s.xLines <= 0 || s.yLines <= 0 || ExceedsPointLimit(s.xLines, s.yLines)) return g;

    size_t points = static_cast<size_t>(s.xLines) * static_cast<size_t>(s.yLines);
    g.gridValues.resize(points);
    g.isHole.resize(points);
    const PointVariables vars(engine);
    size_t index = 0;
    for (int i = 1; i <= s.xLines; ++i) {
        double x = (i - 1) * s.xSpacing + s.xMin;
        if (control.onXLine) control.onXLine(ProgressPercent(i, s.xLines));
        for (int j = 1; j <= s.yLines; ++j, ++index) {
            if (control.onWait && Clock::now() - lastWait >= kWaitInterval) {
                control.onWait();
                lastWait = Clock::now();
            }
            if (control.stop != nullptr && control.stop->load(std::memory_order_relaxed)) {
                g.stopped = true;
                return g;
            }
            double y = (j - 1) * s.ySpacing + s.yMin;
            std::optional<double> value = PointValue(engine, vars, x, y, s.logScale);
            if (!value) {
                g.gridValues[index] = std::numeric_limits<double>::quiet_NaN();
                g.isHole[index] = 1;
                continue;
            }
            g.gridValues[index] = *value;
            Track(g.gridValues[index], g.zMin, g.zMax);
        }
    }
    return g;
}
