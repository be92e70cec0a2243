#include "window/file_export.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "figure/figure_output.h"
#include "plot/grid_csv.h"

namespace {

// The reason of the first failing step, or nullopt once the file has replaced the target.
std::optional<QString> Commit(QSaveFile& file) {
    if (file.commit()) return std::nullopt;
    return file.errorString();
}

}  // namespace

QByteArray ImageFormatFor(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)) return suffix;
    return QByteArrayLiteral("png");
}

std::optional<QString> SaveImageFile(const QImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QImageWriter writer(&file, ImageFormatFor(path));
    if (!writer.write(image)) {
        // A failing device says more (a full disk) than the writer's own message.
        return file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    }
    return Commit(file);
}

std::optional<QString> SaveGridCsvFile(const GridResult& grid, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const bool written = WriteGridCsv(grid, [&file](std::string_view piece) {
        const auto size = static_cast<qint64>(piece.size());
        return file.write(piece.data(), size) == size;
    });
    if (!written) return file.errorString();
    return Commit(file);
}

std::optional<QString> SaveFigureFile(const FigureContent& content, QSize size,
                                      const QString& path) {
    const FigureFormat format = FigureFormatFor(path);
    if (format == FigureFormat::Raster) return SaveImageFile(FigureImage(content, size), path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const bool written = format == FigureFormat::Svg ? WriteFigureSvg(content, size, &file)
                                                     : WriteFigurePdf(content, size, &file);
    if (!written || file.error() != QFileDevice::NoError) {
        return file.error() != QFileDevice::NoError ? file.errorString()
                                                    : QStringLiteral("the figure was not drawn");
    }
    return Commit(file);
}

QString WriteFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Could not write \"%1\": %2").arg(path, reason);
}
