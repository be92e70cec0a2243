#pragma once
// A figure as a raster image, an SVG or a PDF document of a given size.
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <string_view>

#include "figure/figure_content.h"

class QIODevice;
class QPainter;
class QRectF;

inline constexpr QSize kDefaultFigureSize{800, 600};
// The largest side, in pixels, of a figure or a plot image written to a file.
inline constexpr int kLargestFigureSide = 8192;

enum class FigureFormat { Raster, Svg, Pdf };

// By the file name's extension, in any letter case; every other name is a raster image.
FigureFormat FigureFormatFor(const QString& path);

QImage FigureImage(const FigureContent& content, QSize size);

// The documents measure size in pixels of 1/96 inch. False when the device refused the writing.
// A setup's text, when given, goes into the document's metadata (setup/embedded_setup.h).
bool WriteFigureSvg(const FigureContent& content, QSize size, QIODevice* device,
                    std::string_view setupText = {});
bool WriteFigurePdf(const FigureContent& content, QSize size, QIODevice* device,
                    std::string_view setupText = {});

// Writing any figure as a document: paint draws it into the rectangle given, in the document's
// pixels. The title names the document; the setup's text as for the figures above.
using FigurePaint = std::function<void(QPainter& painter, const QRectF& area)>;
bool WriteSvgDocument(const QString& title, QSize size, QIODevice* device,
                      std::string_view setupText, const FigurePaint& paint);
bool WritePdfDocument(const QString& title, QSize size, QIODevice* device,
                      std::string_view setupText, const FigurePaint& paint);
