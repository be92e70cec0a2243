// "Copy Figure" and "Save Figure As…" of the plot's context menu: the figure of the plot on show,
// in PNG, SVG or PDF by the file's extension.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QSvgRenderer>

#include "figure/figure_layout.h"
#include "figure/figure_output.h"
#include "plot_menu_fixture.h"
#include "window/plot_menu.h"
#include "window/toolkit/picture_box.h"

namespace {

const QString kCopyFigure = QStringLiteral("Copy Figure");
const QString kSaveFigure = QStringLiteral("Save Figure As…");

using FigureMenuTest = PlotMenuTest;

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
