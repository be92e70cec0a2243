// "Copy Figure" and "Save Figure As…" of the plot's context menu: the figure of the plot on show,
// in PNG, SVG or PDF by the file's extension.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "figure_size_answerer.h"
#include "plot_menu_fixture.h"
#include "setup/embedded_setup.h"
#include "setup/setup_file.h"
#include "window/plot_menu.h"
#include "window/toolkit/picture_box.h"

namespace {

const QString kCopyFigure = QStringLiteral("Copy Figure");
const QString kSaveFigure = QStringLiteral("Save Figure As…");

class FigureMenuTest : public PlotMenuTest {
  protected:
    FigureSizeAnswerer sizes;
};

TEST_F(FigureMenuTest, FigureItemsWaitForAPlotAndTheOldItemsStay) {
    RightClickPlot({});
    for (const char* item :
         {"Copy Plot", "Save Plot As…", "Export Grid Values…", "Copy Figure", "Save Figure As…"}) {
        ASSERT_TRUE(user.enabled.count(QString::fromUtf8(item))) << item;
        EXPECT_FALSE(user.enabled[QString::fromUtf8(item)]) << item;
    }
    EXPECT_TRUE(user.enabled[QStringLiteral("Explore…")]);
    Calculate("x*y");
    RightClickPlot({});
    EXPECT_TRUE(user.enabled[kCopyFigure]);
    EXPECT_TRUE(user.enabled[kSaveFigure]);
}

// The figure keeps what the plot was drawn from: its grid, its colours, and the expression that
// was calculated, whatever the controls say afterwards.
TEST_F(FigureMenuTest, CopyGivesTheFigureOfThePlotOnShow) {
    SetGrid("-1", "1", "3", "0", "1", "2");
    Calculate("x+y");
    const std::shared_ptr<const FigureContent> figure = form->plotMenu->PlotFigure();
    ASSERT_NE(figure, nullptr);
    form->TxtExpression->SetText("x-y");
    form->PicHoleColor->SetBackColor(0xFF);
    QGuiApplication::clipboard()->clear();
    RightClickPlot(kCopyFigure);
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), kDefaultFigureSize);
    EXPECT_EQ(copied, FigureImage(*figure, kDefaultFigureSize));
    EXPECT_EQ(figure->title, QStringLiteral("x+y"));
    EXPECT_EQ(figure->map.size(), QSize(3, 2));
    EXPECT_EQ(figure->colors.holeColor, 0);
    const FigureLayout l = LayOutFigure(QRectF(QPointF(), QSizeF(kDefaultFigureSize)), *figure, {});
    // x + y at x = 1, y = 1 is the largest value: the top level's colour, top right.
    EXPECT_EQ(copied.pixel(static_cast<int>(DeviceX(l, 1)), static_cast<int>(DeviceY(l, 1))),
              ToPixel(LevelColor(form->Levels(), 100)));
}

TEST_F(FigureMenuTest, SaveWritesPngSvgOrPdfByTheExtension) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("1/x");
    RightClickPlot(kSaveFigure, InDir("figure"));
    EXPECT_TRUE(user.dialogSeen);
    EXPECT_EQ(sizes.seen, 1);
    QImageReader png(InDir("figure.png"));
    EXPECT_EQ(png.format(), "png");
    EXPECT_EQ(png.read().convertToFormat(QImage::Format_RGB32),
              FigureImage(*form->plotMenu->PlotFigure(), kDefaultFigureSize));

    RightClickPlot(kSaveFigure, InDir("figure.svg"));
    QSvgRenderer svg(InDir("figure.svg"));
    EXPECT_TRUE(svg.isValid());
    EXPECT_NE(FileText(InDir("figure.svg")).find(">1/x</text>"), std::string::npos);

    RightClickPlot(kSaveFigure, InDir("figure.PDF"));
    EXPECT_EQ(FileText(InDir("figure.PDF")).rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(messages.texts.empty());
}

// The size dialog after the file dialog: it offers 800 x 600 first, then the size last chosen;
// the figure is written at the size typed, and Copy Figure gives that size too. Cancelled, nothing
// is written.
TEST_F(FigureMenuTest, SaveWritesTheFigureAtTheSizeTheUserChooses) {
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x*y");
    sizes.typed = QSize(1024, 300);
    RightClickPlot(kSaveFigure, InDir("wide.png"));
    EXPECT_EQ(sizes.offered, kDefaultFigureSize);
    const QImage wide(InDir("wide.png"));
    EXPECT_EQ(wide.size(), QSize(1024, 300));
    EXPECT_EQ(wide.convertToFormat(QImage::Format_RGB32),
              FigureImage(*form->plotMenu->PlotFigure(), QSize(1024, 300)));

    sizes.typed.reset();
    RightClickPlot(kSaveFigure, InDir("again.svg"));
    EXPECT_EQ(sizes.offered, QSize(1024, 300));
    QSvgRenderer svg(InDir("again.svg"));
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 1024, 300));

    RightClickPlot(kCopyFigure);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1024, 300));

    sizes.cancel = true;
    RightClickPlot(kSaveFigure, InDir("cancelled.pdf"));
    EXPECT_EQ(sizes.seen, 3);
    EXPECT_FALSE(QFile::exists(InDir("cancelled.pdf")));
    EXPECT_TRUE(messages.texts.empty());
}

// Copy Figure puts the figure on the clipboard as an image and as SVG, the same figure; the SVG
// carries the setup of the plot, as a saved one does.
TEST_F(FigureMenuTest, CopyOffersTheFigureAlsoAsSvg) {
    Calculate("x-y");
    QGuiApplication::clipboard()->clear();
    RightClickPlot(kCopyFigure);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), kDefaultFigureSize));
    EXPECT_NE(svg.indexOf(">x-y</text>"), -1);
    ASSERT_TRUE(form->LastSetup());
    EXPECT_EQ(EmbeddedSetupText(svg.toStdString()), WriteSetup(*form->LastSetup()));
    RightClickPlot(kSaveFigure, InDir("saved.svg"));
    EXPECT_EQ(FileText(InDir("saved.svg")), svg.toStdString());
}

TEST_F(FigureMenuTest, AFigureThatCannotBeWrittenIsNamedInAMessage) {
    Calculate("x*y");
    QFile regular(InDir("regular"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    for (const char* name : {"regular/figure.svg", "regular/figure.pdf", "regular/figure.png"}) {
        RightClickPlot(kSaveFigure, InDir(name));
    }
    ASSERT_EQ(messages.texts.size(), 3u);
    for (const std::string& text : messages.texts) {
        EXPECT_EQ(text.rfind("Could not write \"", 0), 0u) << text;
    }
}

}  // namespace
