/*
 * Turns images, figures, grids and setups into bytes and writes them to a named file or to
 * standard output, or puts a figure on the clipboard's data object. Images, figures and setups are
 * encoded fully in memory and written in one piece, while a grid goes out as CSV piece by piece.
 * The overloads taking a path or a FigureContent only convert their argument and forward to the
 * general one. Each save returns nullopt on success and otherwise the reason, which
 * WriteFailureText makes into a message.
 */
#include "window/file_export.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>

#include "figure/figure_output.h"
#include "figure/png_encoding.h"
#include "plot/grid_csv.h"
#include "setup/embedded_setup.h"
#include "setup/setup_file.h"
#include "window/file_target.h"

namespace {

const QByteArray kPng = QByteArrayLiteral("png");

// For an image with alpha, which our encoder leaves out: QImageWriter turns a PNG quality q into
// zlib level (100 - q) * 9 / 91, and 80 gives level 1, the fastest that still compresses.
constexpr int kPngQualityForFastestCompression = 80;

// After the last "." of the name's last part; empty when there is none or the part only begins
// with one (".profile").
QByteArray ExtensionOf(const QByteArray& fileName) {
    // Cutting at the last "/" first keeps a dot in a folder name from counting: "run.v2/map" has
    // no extension, and "a.tar.gz" gives "gz".
    const QByteArray base = fileName.mid(fileName.lastIndexOf('/') + 1);
    const qsizetype dot = base.lastIndexOf('.');
    return dot > 0 ? base.mid(dot + 1) : QByteArray();
}

FileTarget OpenTarget(const OutputFile& target) {
    return target.standardOutput ? FileTarget() : FileTarget(target.name);
}

// Call this once, after the last write: success or failure of the whole output is taken from
// Finish here, not from the single writes.
std::optional<QString> Finished(FileTarget& file) {
    if (const std::optional<std::string> reason = file.Finish()) {
        return QString::fromLocal8Bit(reason->c_str());
    }
    return std::nullopt;
}

// What was made in memory, so that a failing file reports the system's reason and the encoder
// never meets a failing device.
std::optional<QString> WriteBytes(std::string_view bytes, const OutputFile& target) {
    FileTarget file = OpenTarget(target);
    file.Write(bytes);
    return Finished(file);
}

std::optional<QString> WriteBytes(const QByteArray& bytes, const OutputFile& target) {
    // The size is passed along because encoded images contain zero bytes, at which a view made
    // from the pointer alone would end.
    return WriteBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                      target);
}

// Without a setup the SVG and PDF writers get an empty text.
std::string SetupTextOf(const std::optional<Setup>& setup) {
    return setup ? WriteSetup(*setup) : std::string();
}

}  // namespace

// The three functions hold a reference to the content, so it must outlive the returned writers.
// The callers in this file use them up within a single call.
FigureWriters MapFigureWriters(const FigureContent& content) {
    return {[&content](QSize size) { return FigureImage(content, size); },
            [&content](QSize size, QIODevice* device, std::string_view setupText) {
                return WriteFigureSvg(content, size, device, setupText);
            },
            [&content](QSize size, QIODevice* device, std::string_view setupText) {
                return WriteFigurePdf(content, size, device, setupText);
            }};
}

OutputFile OutputFile::Named(const QString& path) {
    // The name is kept as bytes in the file system's encoding; SaveFigureFile decodes it again to
    // choose the format.
    return {QFile::encodeName(path).toStdString(), false};
}

QByteArray ImageFormatFor(const QString& path) {
    return WritableImageFormat(QFile::encodeName(path)).value_or(kPng);
}

// Case does not matter: "map.PNG" and a bare "map" both give png. Only an extension that Qt has no
// writer for gives nullopt.
std::optional<QByteArray> WritableImageFormat(const QByteArray& fileName) {
    const QByteArray extension = ExtensionOf(fileName).toLower();
    // PNG needs no plugin: asking for the list loads every image plugin, a tenth of a run's time.
    if (extension.isEmpty() || extension == kPng) return kPng;
    if (QImageWriter::supportedImageFormats().contains(extension)) return extension;
    return std::nullopt;
}

std::string WritableImageExtensions() {
    return QImageWriter::supportedImageFormats().join(", ").toStdString();
}

std::optional<QString> SaveImageFile(const QImage& image, const OutputFile& target,
                                     const std::optional<Setup>& setup) {
    const QByteArray name = QByteArray::fromStdString(target.name);
    // The name chooses the format even when the bytes go to standard output. An extension that
    // cannot be written falls back to PNG, though the file keeps its name.
    const QByteArray format = WritableImageFormat(name).value_or(kPng);
    // An opaque PNG takes our own encoder; images with alpha and the other formats go through
    // QImageWriter below.
    if (format == kPng && !image.hasAlphaChannel()) {
        std::optional<std::string> png = PngOfImage(image);
        if (!png) return QStringLiteral("the image could not be encoded as PNG");
        if (setup) png = PngWithSetup(*png, WriteSetup(*setup));
        return WriteBytes(*png, target);
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == kPng) writer.setQuality(kPngQualityForFastestCompression);
    if (!writer.write(image)) return writer.errorString();
    // Only a PNG carries the setup; for the other raster formats it is dropped without an error.
    // It is added to the finished PNG bytes, so this must follow the write.
    if (format == kPng && setup) {
        encoded =
            QByteArray::fromStdString(PngWithSetup(encoded.toStdString(), WriteSetup(*setup)));
    }
    return WriteBytes(encoded, target);
}

std::optional<QString> SaveGridCsvFile(const GridResult& grid, const OutputFile& target) {
    FileTarget file = OpenTarget(target);
    // The result of each write goes back to the CSV writer, and Finished reports the failure.
    WriteGridCsv(grid, [&file](std::string_view piece) { return file.Write(piece); });
    return Finished(file);
}

std::optional<QString> SaveImageFile(const QImage& image, const QString& path,
                                     const std::optional<Setup>& setup) {
    return SaveImageFile(image, OutputFile::Named(path), setup);
}

std::optional<QString> SaveGridCsvFile(const GridResult& grid, const QString& path) {
    return SaveGridCsvFile(grid, OutputFile::Named(path));
}

std::optional<QString> SaveFigureFile(const FigureWriters& writers, QSize size,
                                      const OutputFile& target, const std::optional<Setup>& setup) {
    const FigureFormat format = FigureFormatFor(QFile::decodeName(target.name.c_str()));
    if (format == FigureFormat::Raster) return SaveImageFile(writers.image(size), target, setup);
    // The writers receive only a view of this text, so it has to live until they return.
    const std::string setupText = SetupTextOf(setup);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    const bool drawn = format == FigureFormat::Svg ? writers.svg(size, &buffer, setupText)
                                                   : writers.pdf(size, &buffer, setupText);
    // No target is opened before this point, so a figure that fails to draw writes nothing.
    if (!drawn) return QStringLiteral("the figure was not drawn");
    return WriteBytes(encoded, target);
}

std::optional<QString> SaveFigureFile(const FigureContent& content, QSize size,
                                      const OutputFile& target, const std::optional<Setup>& setup) {
    return SaveFigureFile(MapFigureWriters(content), size, target, setup);
}

std::unique_ptr<QMimeData> FigureMimeData(const FigureWriters& writers, QSize size,
                                          const std::optional<Setup>& setup) {
    auto data = std::make_unique<QMimeData>();
    data->setImageData(writers.image(size));
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    // The image is set in either case; the SVG joins it only if drawing succeeded, so a failure
    // leaves the raster form alone. Only the SVG is given the setup.
    if (writers.svg(size, &buffer, SetupTextOf(setup))) {
        data->setData(QString::fromLatin1(kSvgMimeType), svg);
    }
    return data;
}

std::unique_ptr<QMimeData> FigureMimeData(const FigureContent& content, QSize size,
                                          const std::optional<Setup>& setup) {
    return FigureMimeData(MapFigureWriters(content), size, setup);
}

std::optional<QString> SaveSetupFile(const Setup& setup, const OutputFile& target) {
    return WriteBytes(QByteArray::fromStdString(WriteSetup(setup)), target);
}

QString WriteFailureText(const QString& path, const QString& reason) {
    // Both values go into one arg call, which replaces them in a single pass: a path containing
    // "%2" stays as it is, where chained calls would put the reason into it.
    return QStringLiteral("Could not write \"%1\": %2").arg(path, reason);
}

std::string WriteFailureText(const OutputFile& target, const QString& reason) {
    if (target.standardOutput) return "Could not write to standard output: " + reason.toStdString();
    return "Could not write \"" + target.name + "\": " + reason.toStdString();
}
