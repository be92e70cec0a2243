#pragma once
// Writing the plot image and the grid values to files, whole or not at all: the text goes to a
// temporary file in the same folder, which replaces the target only once everything is written.
#include <QString>
#include <optional>
#include <string>

class QImage;
struct GridResult;

// The format QImageWriter offers for the file name's extension; PNG for any other name.
QByteArray ImageFormatFor(const QString& path);

// The format named by the extension of the file name (its bytes), PNG for a name without one;
// nullopt for an extension that no image writer takes.
std::optional<QByteArray> WritableImageFormat(const QByteArray& fileName);

// "bmp, jpg, png, ...": the extensions WritableImageFormat takes, lower case.
std::string WritableImageExtensions();

// nullopt when written, else the reason it was not.
std::optional<QString> SaveImageFile(const QImage& image, const QString& path);
std::optional<QString> SaveGridCsvFile(const GridResult& grid, const QString& path);

// The one-line report of a failed write, naming the file and the reason.
QString WriteFailureText(const QString& path, const QString& reason);
