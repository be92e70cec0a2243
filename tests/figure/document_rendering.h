#pragma once
// SVG and PDF documents rendered by the programs others read them with (librsvg, poppler), for the
// tests to look at their pixels.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string_view>

#include "figure/figure_content.h"

// The figure as a document: written by WriteFigureSvg or WriteFigurePdf into memory.
inline QByteArray FigureDocument(const FigureContent& content, QSize size,
                                 bool (*write)(const FigureContent&, QSize, QIODevice*,
                                               std::string_view),
                                 std::string_view setupText = {}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(write(content, size, &buffer, setupText));
    return buffer.data();
}

// The document written to a file and rendered by a program of the system into a PNG; a null
// image where the program is not installed.
inline QImage RenderedBy(
    const QString& program, const QByteArray& document, const QString& suffix,
    const std::function<QStringList(const QString&, const QString&)>& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return {};
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("figure.") + suffix);
    const QString output = dir.filePath(QStringLiteral("figure"));
    QFile file(input);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document);
    file.close();
    QProcess process;
    process.start(path, arguments(input, output));
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QImage image(output + QStringLiteral(".png"));
    if (image.isNull()) image.load(output + QStringLiteral("-1.png"));  // pdftoppm's page name
    EXPECT_FALSE(image.isNull()) << program.toStdString();
    return image;
}

inline QImage RenderedByRsvg(const QByteArray& svg) {
    return RenderedBy(
        QStringLiteral("rsvg-convert"), svg, QStringLiteral("svg"),
        [](const QString& in, const QString& out) {
            return QStringList{in, QStringLiteral("-o"), out + QStringLiteral(".png")};
        });
}

inline QImage RenderedByPdftoppm(const QByteArray& pdf) {
    return RenderedBy(QStringLiteral("pdftoppm"), pdf, QStringLiteral("pdf"),
                      [](const QString& in, const QString& out) {
                          return QStringList{QStringLiteral("-r"), QStringLiteral("96"),
                                             QStringLiteral("-png"), in, out};
                      });
}
