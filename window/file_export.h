#pragma once
// Writing the plot image and the grid values to files, whole or not at all: the text goes to a
// temporary file in the same folder, which replaces the target only once everything is written.
#include <QString>
#include <optional>

#include <QSize>

class QImage;
struct FigureContent;
struct GridResult;

// The format QImageWriter offers for the file name's extension; PNG for any other name.
QByteArray ImageFormatFor(const QString& path);

// nullopt when written, else the reason it was not.
std::optional<QString> SaveImageFile(const QImage& image, const QString& path);
std::optional<QString> SaveGridCsvFile(const GridResult& grid, const QString& path);
// The figure as SVG, PDF or, for any other extension, the image format ImageFormatFor chooses.
std::optional<QString> SaveFigureFile(const FigureContent& content, QSize size,
                                      const QString& path);

// The one-line report of a failed write, naming the file and the reason.
QString WriteFailureText(const QString& path, const QString& reason);
