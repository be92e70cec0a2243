#include "window/file_export.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "plot/grid_csv.h"

namespace {

const QByteArray kPng = QByteArrayLiteral("png");

// After the last "." of the name's last part; empty when there is none or the part only begins
// with one (".profile").
QByteArray ExtensionOf(const QByteArray& fileName) {
    const QByteArray base = fileName.mid(fileName.lastIndexOf('/') + 1);
    const qsizetype dot = base.lastIndexOf('.');
    return dot > 0 ? base.mid(dot + 1) : QByteArray();
}

// The reason of the first failing step, or nullopt once the file has replaced the target.
std::optional<QString> Commit(QSaveFile& file) {
    if (file.commit()) return std::nullopt;
    return file.errorString();
}

}  // namespace

QByteArray ImageFormatFor(const QString& path) {
    return WritableImageFormat(QFile::encodeName(path)).value_or(kPng);
}

std::optional<QByteArray> WritableImageFormat(const QByteArray& fileName) {
    const QByteArray extension = ExtensionOf(fileName).toLower();
    // PNG is built in: asking for the list would load every image plugin.
    if (extension.isEmpty() || extension == kPng) return kPng;
    if (QImageWriter::supportedImageFormats().contains(extension)) return extension;
    return std::nullopt;
}

std::string WritableImageExtensions() {
    return QImageWriter::supportedImageFormats().join(", ").toStdString();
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

QString WriteFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Could not write \"%1\": %2").arg(path, reason);
}
