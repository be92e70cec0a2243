#pragma once
// The size a figure is written at, asked once its file is named: width and height in pixels (of
// 1/96 inch in an SVG or PDF), offered as suggested — the window's last figure size, or the
// exploring view's own.
#include <QSize>
#include <optional>

class QWidget;

// The dialog's name, and its spin boxes' names, by which a test finds them.
inline constexpr const char* kFigureSizeDialogName = "figureSizeDialog";
inline constexpr const char* kFigureWidthName = "figureWidth";
inline constexpr const char* kFigureHeightName = "figureHeight";

// Each side from 1 to this, as on the command line.
inline constexpr int kLargestFigureSide = 8192;

// nullopt when the user cancels.
std::optional<QSize> ChooseFigureSize(QWidget* parent, QSize suggested);
