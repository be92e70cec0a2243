#pragma once
// Writing the plot image and the grid values to a file or to standard output. A file is written
// whole or not at all, a device or a FIFO in place (see FileTarget).
#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "setup/setup.h"

class QImage;
class QIODevice;
class QMimeData;
struct FigureContent;
struct GridResult;

// Where to write: a file name as the system takes it (its bytes, in whatever encoding), or
// standard output.
struct OutputFile {
    std::string name;
    bool standardOutput = false;

    static OutputFile Named(const QString& path);
    static OutputFile StandardOutput() { return {"-", true}; }
};

// The format QImageWriter offers for the file name's extension; PNG for any other name.
QByteArray ImageFormatFor(const QString& path);

// The format named by the extension of the file name (its bytes), PNG for a name without one;
// nullopt for an extension that no image writer takes.
std::optional<QByteArray> WritableImageFormat(const QByteArray& fileName);

// "bmp, jpg, png, ...": the extensions WritableImageFormat takes, lower case.
std::string WritableImageExtensions();

// nullopt when written, else the reason it was not. The image format follows the name. A PNG,
// SVG or PDF carries the setup given, the one that drew it (setup/embedded_setup.h); the CSV
// stays plain for the programs that read it.
std::optional<QString> SaveImageFile(const QImage& image, const OutputFile& target,
                                     const std::optional<Setup>& setup = std::nullopt);
std::optional<QString> SaveGridCsvFile(const GridResult& grid, const OutputFile& target);
std::optional<QString> SaveImageFile(const QImage& image, const QString& path,
                                     const std::optional<Setup>& setup = std::nullopt);
std::optional<QString> SaveGridCsvFile(const GridResult& grid, const QString& path);
// The figure as SVG, PDF or, for any other extension, the image format ImageFormatFor chooses.
std::optional<QString> SaveFigureFile(const FigureContent& content, QSize size,
                                      const OutputFile& target,
                                      const std::optional<Setup>& setup = std::nullopt);

// Any kind of figure, drawn for each format: as an image, and written as SVG or PDF with the
// setup's text in the document.
struct FigureWriters {
    std::function<QImage(QSize size)> image;
    std::function<bool(QSize size, QIODevice*device, std::string_view setupText)> svg, pdf;
};
// The map's figure; the writers hold it by reference, so they live no longer than it.
FigureWriters MapFigureWriters(const FigureContent& content);
std::optional<QString> SaveFigureFile(const FigureWriters& writers, QSize size,
                                      const OutputFile& target,
                                      const std::optional<Setup>& setup = std::nullopt);
std::unique_ptr<QMimeData> FigureMimeData(const FigureWriters& writers, QSize size,
                                          const std::optional<Setup>& setup = std::nullopt);

// The figure for the clipboard: as an image, and as SVG (image/svg+xml) for programs that take
// vectors, carrying the setup as a saved SVG does.
std::unique_ptr<QMimeData> FigureMimeData(const FigureContent& content, QSize size,
                                          const std::optional<Setup>& setup = std::nullopt);
inline constexpr const char* kSvgMimeType = "image/svg+xml";

// The setup's file (docs/SETUP.md).
std::optional<QString> SaveSetupFile(const Setup& setup, const OutputFile& target);

// The one-line report of a failed write, naming the file and the reason.
QString WriteFailureText(const QString& path, const QString& reason);
// The same with the name's own bytes, or for standard output.
std::string WriteFailureText(const OutputFile& target, const QString& reason);
