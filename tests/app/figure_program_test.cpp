// --figure without a display in each format, its size and title, and --explore opening the
// exploring view with the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/apply_options.h"
#include "app/command_line.h"
#include "app/run_modes.h"
#include "figure/figure_output.h"
#include "plot/color_scale.h"
#include "plot/raster.h"
#include "program_runner.h"
#include "window/explore_evaluator.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"

namespace {

// The text that `--equation 4` stands for. It has no character that XML escapes, so the tests can
// look for it in an SVG as it is.
const QString kEquation4 = QStringLiteral("COS(4*(SIN(X) + COS(Y)))");

// An unreadable file gives "(missing)" instead of stopping, so the caller's own search or prefix
// check fails and the marker turns up in no real output.
std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
}

// Reports a parse error through EXPECT, since ASSERT can't be used in a function that returns a
// value. The message dereferences the error only when the check fails, that is, when there is one.
CommandLineOptions Options(std::vector<std::string_view> arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_FALSE(parsed.error) << *parsed.error;
    return parsed.options;
}

TEST(FigureProgram, WritesEachFormatWithoutADisplay) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        // Kept apart from the file's suffix because the two can differ: plot.jpg is read back as
        // "jpeg".
        QByteArray readAs;  // the image format read back; empty for SVG and PDF
    };
    for (const Case& c : {Case{"plot.png", "png"}, Case{"plot.svg", {}}, Case{"plot.pdf", {}},
                          Case{"plot.bmp", "bmp"}, Case{"plot.jpg", "jpeg"}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        const ProgramRun run = RunZephyl(
            {QStringLiteral("--figure"), path, QStringLiteral("--equation"), QStringLiteral("4")});
        // ASSERT leaves the whole test, so the formats after an unfinished run are not tried.
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (!c.readAs.isEmpty()) {
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), c.readAs);
            EXPECT_EQ(reader.size(), kDefaultFigureSize);
        }
    }
    QSvgRenderer svg(dir.filePath(QStringLiteral("plot.svg")));
    EXPECT_TRUE(svg.isValid());
    // Finding the equation whole between the tags shows that the title is written as one text
    // element, not as outlines of its letters.
    EXPECT_NE(FileText(dir.filePath(QStringLiteral("plot.svg")))
                  .find(">" + kEquation4.toStdString() + "</text>"),
              std::string::npos);
    const std::string pdf = FileText(dir.filePath(QStringLiteral("plot.pdf")));
    // With a start of 0, rfind can match only at the beginning: 0 means the file starts with the
    // PDF signature, npos that it doesn't.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
}

TEST(FigureProgram, SizeAndTitleApply) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("f.png"));
    const QString svg = dir.filePath(QStringLiteral("f.svg"));
    for (const QString& path : {png, svg}) {
        // The size is taller than wide, so a mix-up of width and height would show, and the title
        // holds characters that are special in XML.
        const ProgramRun run = RunZephyl(
            {QStringLiteral("--equation"), QStringLiteral("9"), QStringLiteral("--figure"), path,
             QStringLiteral("--size"), QStringLiteral("400x900"), QStringLiteral("--title"),
             QStringLiteral("Waves & <more>")});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    // A file that can't be loaded gives a null image of size 0x0, so this also checks that the PNG
    // was written.
    EXPECT_EQ(QImage(png).size(), QSize(400, 900));
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    const std::string text = FileText(svg);
    EXPECT_NE(text.find(">Waves &amp; &lt;more&gt;</text>"), std::string::npos);
    // The given title takes the place of the equation's text and isn't drawn beside it.
    EXPECT_EQ(text.find(">SIN(X*Y)</text>"), std::string::npos);
}

TEST(FigureProgram, FigureIsTheWindowsFigureOfTheSameCalculate) {
    QTemporaryDir dir;
    // Held in a named string because the arguments are string_views: a temporary would leave the
    // view dangling.
    const std::string path = dir.filePath(QStringLiteral("figure.png")).toStdString();
    FrmZephyl form;
    const CommandLineOptions o =
        Options({"--equation", "3", "--scheme", "Marine", "--levels", "30", "--figure", path});
    ApplyOptions(form, o);
    EXPECT_EQ(RenderToFiles(form, o), 0);
    // Taken from the same form after rendering, so file and window are compared on one
    // calculation.
    const std::shared_ptr<const FigureContent> figure = form.plotMenu->PlotFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->title, QStringLiteral("((Y*Y <=1) + (X*X >1)) * SIN(X-Y)"));
    EXPECT_EQ(figure->colors.levelCount, 30);
    // QImage's comparison also looks at the pixel format, which a loaded PNG need not share with
    // the drawn image, hence the conversion. PNG is lossless, so the pixels can be compared
    // exactly.
    EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32),
              FigureImage(*figure, kDefaultFigureSize));
}

// Through a pole of TAN, the robust range: the SVG's bar ends in a triangle at each end.
TEST(FigureProgram, ColourRangeExtendsTheBarOfTheFigure) {
    QTemporaryDir dir;
    // Runs the program over one range, or with no `--zrange` when it is empty, and counts the
    // triangles in the SVG. Each call overwrites the same file.
    const auto triangles = [&](const QString& range) {
        const QString path = dir.filePath(QStringLiteral("f.svg"));
        // TAN has poles near -1.571 and 1.571, both inside -3..3, so some samples are far larger
        // than the rest.
        QStringList arguments = {QStringLiteral("--expression"), QStringLiteral("TAN(X)*Y"),
                                 QStringLiteral("--x=-3:3:200"), QStringLiteral("--figure"), path};
        if (!range.isEmpty()) arguments << QStringLiteral("--zrange") << range;
        const ProgramRun run = RunZephyl(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string svg = FileText(path);
        // A triangle is a path of one start and three L segments, the last one leading back, with
        // no Z. A fourth L or a Z before the closing quote rules a path out.
        static const std::regex triangle("<path[^>]* d=\"M[^\"LZ]*L[^\"LZ]*L[^\"LZ]*L[^\"LZ]*\"");
        return std::distance(std::sregex_iterator(svg.begin(), svg.end(), triangle),
                             std::sregex_iterator());
    };
    EXPECT_EQ(triangles({}), 0);
    EXPECT_EQ(triangles(QStringLiteral("robust")), 2);
    // Giving a range is not enough to add the triangles; this one leaves the bar's ends plain.
    EXPECT_EQ(triangles(QStringLiteral("symmetric")), 0);
}

// --render paints the plot over the range: a value above it takes the top level's colour.
TEST(FigureProgram, ColourRangeRepaintsTheRenderedPlot) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.png")).toStdString();
    QImage images[2];
    int32_t top = 0;
    // The first pass has no range, the second 0:5. Each has its own form, so nothing set in one
    // carries over to the other.
    for (int ranged = 0; ranged < 2; ++ranged) {
        FrmZephyl form;
        std::vector<std::string_view> arguments = {"--expression", "X",  "--x=0:10:11", "--y=0:1:2",
                                                   "--render",     path, "--size",      "110x20"};
        if (ranged) arguments.insert(arguments.end(), {"--zrange", "0:5"});
        const CommandLineOptions o = Options(arguments);
        ApplyOptions(form, o);
        ASSERT_EQ(RenderToFiles(form, o), 0);
        images[ranged] = QImage(QString::fromStdString(path));
        top = LevelColor(form.Levels(), 100);
    }
    // Setting the alpha bits on both sides leaves only red, green and blue to compare.
    const QRgb topPixel = ToPixel(top) | 0xFF000000u;
    EXPECT_NE(images[0].pixel(70, 10) | 0xFF000000u, topPixel);  // x = 6 of 0..10
    EXPECT_EQ(images[1].pixel(70, 10) | 0xFF000000u, topPixel);  // above 5
    // Here x is roughly 2, inside both ranges: about a fifth of the way up 0..10 but two fifths up
    // 0..5, so its colour moves as well.
    EXPECT_NE(images[1].pixel(20, 10), images[0].pixel(20, 10));
}

TEST(FigureProgram, AFailedFigureWriteNamesTheFile) {
    QTemporaryDir dir;
    // A regular file used as a directory makes the write fail whatever the user's permissions are.
    QFile regular(dir.filePath(QStringLiteral("regular")));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    const QString target = dir.filePath(QStringLiteral("regular/figure.pdf"));
    const ProgramRun run = RunZephyl({QStringLiteral("--figure"), target});
    EXPECT_EQ(run.status, 1);
    // Only the start of the message is compared, as the reason after the colon depends on the
    // system.
    EXPECT_EQ(run.err.rfind("zephyl: Could not write \"" + target.toStdString() + "\": ", 0), 0u)
        << run.err;
}

TEST(FigureProgram, ContoursAndTheirLabelsGoIntoTheFigureAsVectors) {
    QTemporaryDir dir;
    // The paths in the groups drawn in the contours' ink, unfilled.
    const auto contourPaths = [](const std::string& svg) {
        // `[^]` matches newlines too, which a dot would not, and the lazy `*?` stops at the first
        // closing tag, so each group is matched on its own.
        static const std::regex group("<g fill=\"none\" stroke=\"#202020\"[^>]*>([^]*?)</g>");
        size_t paths = 0;
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), group);
             m != std::sregex_iterator(); ++m) {
            const std::string inside = (*m)[1];
            for (size_t at = inside.find("<path"); at != std::string::npos;
                 at = inside.find("<path", at + 1)) {
                ++paths;
            }
        }
        return paths;
    };
    const QString plain = dir.filePath(QStringLiteral("plain.svg"));
    const QString lined = dir.filePath(QStringLiteral("lined.svg"));
    // x*x + y*y runs from about 0 to 8 here. The levels 1 and 2.5 are circles of radius 1 and
    // about 1.58, both wholly inside the square, so each is a single path.
    const QStringList common{QStringLiteral("--expression"), QStringLiteral("x*x + y*y"),
                             QStringLiteral("--x=-2:2:60"), QStringLiteral("--y=-2:2:60")};
    EXPECT_EQ(RunZephyl(common + QStringList{QStringLiteral("--figure"), plain}).status, 0);
    const ProgramRun run =
        RunZephyl(common + QStringList{QStringLiteral("--contours"), QStringLiteral("1,2.5"),
                                       QStringLiteral("--contour-labels"),
                                       QStringLiteral("--figure"), lined});
    EXPECT_EQ(run.status, 0) << run.err;
    // The run without contours shows that nothing else in the figure uses this ink, so the two
    // paths below come from the contours.
    EXPECT_EQ(contourPaths(FileText(plain)), 0u);
    const std::string text = FileText(lined);
    EXPECT_TRUE(QSvgRenderer(lined).isValid());
    EXPECT_EQ(contourPaths(text), 2u);
    EXPECT_NE(text.find(">1</text>"), std::string::npos);
    EXPECT_NE(text.find(">2.5</text>"), std::string::npos);
}

TEST(FigureProgram, ExploreOpensTheExploringViewWithTheWindow) {
    FrmZephyl form;
    const CommandLineOptions o = Options({"--explore", "--equation", "4"});
    ApplyOptions(form, o);
    bool explored = false;
    QTimer poll;
    // RunWindow blocks until the window closes, so the check is set up beforehand and runs from a
    // timer inside its event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ExploreView* view = form.plotMenu->Explorer();
        // The view may not exist, be visible or have a result yet; the next tick tries again.
        if (view == nullptr || !view->isVisible() || view->Shown() == nullptr) return;
        poll.stop();
        explored = form.isVisible() && view->Shown()->content.title == kEquation4;
        form.close();
    });
    poll.start(5);
    // If the view never shows a result, this ends the loop with 99 and the status check fails
    // instead of the test hanging. With the form as context, the call is dropped once the form is
    // gone and can't reach a later test.
    QTimer::singleShot(60000, &form, [] { QApplication::exit(99); });
    EXPECT_EQ(RunWindow(form, o), 0);
    EXPECT_TRUE(explored);
}

TEST(FigureProgram, ContoursGoToTheExploringView) {
    FrmZephyl form;
    const CommandLineOptions o = Options({"--explore", "--equation", "4", "--contours", "3"});
    ApplyOptions(form, o);
    size_t levels = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ExploreView* view = form.plotMenu->Explorer();
        // Waits for the evaluator to be idle as well, so the contours are not counted while work
        // is still under way.
        if (view == nullptr || view->Shown() == nullptr || view->Evaluator().Busy()) return;
        poll.stop();
        // Copied out before closing, as the check comes after the event loop has ended.
        levels = view->Shown()->content.contours.size();
        form.close();
    });
    poll.start(5);
    QTimer::singleShot(60000, &form, [] { QApplication::exit(99); });
    EXPECT_EQ(RunWindow(form, o), 0);
    // COS(...) runs over -1..1: 3 nice values are -0.5, 0 and 0.5.
    EXPECT_EQ(levels, 3u);
}
}  // namespace
