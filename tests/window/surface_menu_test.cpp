// "Copy Surface" and "Save Surface As…" of the plot's context menu: the surface of the plot on
// show, in PNG, SVG or PDF by the file's extension.
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QSvgRenderer>

#include "figure/figure_output.h"
#include "figure/surface_mesh.h"
#include "figure/surface_output.h"
#include "figure_size_answerer.h"
#include "plot_menu_fixture.h"
#include "setup/embedded_setup.h"
#include "setup/setup_file.h"
#include "window/plot_menu.h"

namespace {

// The tests look items up in user.enabled by these captions, so they must match the menu's text
// exactly, down to the single ellipsis character.
const QString kCopySurface = QStringLiteral("Copy Surface");
const QString kSaveSurface = QStringLiteral("Save Surface As…");

class SurfaceMenuTest : public PlotMenuTest {
  protected:
    // Answers the size question a save asks: a test sets typed before the click, and seen counts
    // the questions.
    FigureSizeAnswerer sizes;
};

TEST_F(SurfaceMenuTest, SurfaceItemsWaitForAPlot) {
    RightClickPlot({});
    // Presence is asserted first because operator[] would add a missing caption as false, and the
    // disabled checks would then pass without the item being in the menu.
    ASSERT_TRUE(user.enabled.count(kCopySurface));
    ASSERT_TRUE(user.enabled.count(kSaveSurface));
    EXPECT_FALSE(user.enabled[kCopySurface]);
    EXPECT_FALSE(user.enabled[kSaveSurface]);
    Calculate("x*y");
    RightClickPlot({});
    EXPECT_TRUE(user.enabled[kCopySurface]);
    EXPECT_TRUE(user.enabled[kSaveSurface]);
}

// The surface is sampled over the plot's range from the expression that was calculated, in the
// plot's colours, whatever the controls say afterwards.
TEST_F(SurfaceMenuTest, CopyGivesTheSurfaceOfThePlotOnShowAsImageAndSvg) {
    // With x from -1 to 2 and y from 0 to 3, x+y runs from -1 + 0 = -1 to 2 + 3 = 5, the z range
    // expected below. The x-y typed later would give -4 to 2 instead.
    SetGrid("-1", "2", "4", "0", "3", "5");
    Calculate("x+y");
    form->TxtExpression->SetText("x-y");
    form->PicHoleColor->SetBackColor(0xFF);
    // Emptied so that what is found below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    RightClickPlot(kCopySurface);
    const std::shared_ptr<const SurfaceContent> surface = form->plotMenu->PlotSurface();
    ASSERT_NE(surface, nullptr);
    const GridSettings& mesh = surface->mesh.settings;
    EXPECT_EQ(mesh.xLines, kDefaultSurfaceLines);
    // Lines count from 1. The first lies on the minimum itself and is compared exactly; the last
    // is reached through the spacing, so it gets a tolerance for rounding.
    EXPECT_EQ(GridCoordinate(1, mesh.xSpacing, mesh.xMin), -1);
    EXPECT_NEAR(GridCoordinate(mesh.xLines, mesh.xSpacing, mesh.xMin), 2, 1e-12);
    EXPECT_NEAR(GridCoordinate(mesh.yLines, mesh.ySpacing, mesh.yMin), 3, 1e-12);
    EXPECT_EQ(surface->mesh.zMin, -1);
    EXPECT_NEAR(surface->mesh.zMax, 5, 1e-12);
    EXPECT_EQ(surface->figure.title, QStringLiteral("x+y"));
    EXPECT_EQ(surface->figure.colors.levels.levelRed, form->Levels().levelRed);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Images of different pixel formats compare as unequal, so the clipboard's image is brought to
    // RGB32 first.
    const QImage copied =
        qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied,
              SurfaceImage(*surface, kDefaultFigureSize, form->plotMenu->PlotSurfaceOptions()));
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.isValid());
}

TEST_F(SurfaceMenuTest, SaveWritesEachFormatAtTheSizeChosenCarryingTheSetup) {
    SetGrid("-3", "3", "31", "-3", "3", "31");
    Calculate("SIN(x)*y");
    sizes.typed = QSize(500, 400);
    // The path has no extension, yet the file is read back as surface.png: a bare name is saved as
    // PNG.
    RightClickPlot(kSaveSurface, InDir("surface"));
    EXPECT_TRUE(user.dialogSeen);
    EXPECT_EQ(user.suggestedName, QStringLiteral("surface.png"));
    EXPECT_EQ(sizes.seen, 1);
    QImageReader png(InDir("surface.png"));
    EXPECT_EQ(png.format(), "png");
    EXPECT_EQ(png.read().convertToFormat(QImage::Format_RGB32),
              SurfaceImage(*form->plotMenu->PlotSurface(), QSize(500, 400),
                           form->plotMenu->PlotSurfaceOptions()));
    // The setup travels inside the picture file, so the raw bytes are read again and given to the
    // setup reader.
    QFile written(InDir("surface.png"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const SetupReading carried = ReadSetupOrCarried(written.readAll().toStdString());
    ASSERT_TRUE(carried.setup) << carried.problem;
    EXPECT_EQ(carried.setup->expression, "SIN(x)*y");

    RightClickPlot(kSaveSurface, InDir("surface.svg"));
    QSvgRenderer svg(InDir("surface.svg"));
    EXPECT_TRUE(svg.isValid());
    // sizes.typed still holds 500 by 400 from the first save.
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 500, 400));
    RightClickPlot(kSaveSurface, InDir("surface.pdf"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(FileText(InDir("surface.pdf")).rfind("%PDF-", 0), 0u);
    // Checked last, so that it covers all three saves.
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
