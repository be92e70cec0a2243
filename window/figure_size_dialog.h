#pragma once
// The size a figure is written at, asked once its file is named: width and height in pixels (of
// 1/96 inch in an SVG or PDF), offered as suggested — the window's last figure size, or the
// exploring view's own.
#include <QSize>
#include <optional>

#include "figure/figure_output.h"

class QWidget;

// The dialog's name, and its spin boxes' names, by which a test finds them.
inline constexpr const char* kFigureSizeDialogName = "figureSizeDialog";
inline constexpr const char* kFigureWidthName = "figureWidth";
inline constexpr const char* kFigureHeightName = "figureHeight";


// nullopt when the user cancels.
std::optional<QSize> ChooseFigureSize(QWidget* parent, QSize suggested);
