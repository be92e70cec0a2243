// --surface without a display: each format, its view and size, and the setup it carries.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <string>

#include "figure/figure_output.h"
#include "output_folder.h"
#include "program_runner.h"
#include "setup/embedded_setup.h"
#include "setup/setup_file.h"

namespace {

// Every check works on a file that a separate run of the program has written: Surface makes the
// file and returns its bytes, and CarriedSetup reads the setup back out of it, so it needs an
// earlier Surface call with the same name.
class SurfaceProgramTest : public OutputFolderTest {
  protected:
    // The program run with the options and --surface to the file `name`.
    QByteArray Surface(QStringList options, const char* name) const {
        // The list is taken by value, so appending here leaves the caller's options, such as the
        // shared kEquation, as they were.
        const ProgramRun run = RunZephyl(options << QStringLiteral("--surface") << PathOf(name));
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return Read(name);
    }
    ::Setup CarriedSetup(const char* name) const {
        const QByteArray bytes = Read(name);
        const SetupReading reading = ReadSetupOrCarried(bytes.toStdString());
        EXPECT_TRUE(reading.setup) << reading.problem;
        // After a failed reading the test is already marked as failed; the default setup lets it
        // go on without reading an empty optional.
        return reading.setup.value_or(::Setup{});
    }
};

const QStringList kEquation = {QStringLiteral("--expression"), QStringLiteral("SIN(x)*COS(y)"),
                               QStringLiteral("--x=-3:3:61"), QStringLiteral("--y=-3:3:61")};

TEST_F(SurfaceProgramTest, WritesEachFormatByItsExtension) {
    Surface(kEquation, "s.png");
    QImageReader png(PathOf("s.png"));
    EXPECT_EQ(png.format(), "png");
    EXPECT_EQ(png.size(), kDefaultFigureSize);
    const QByteArray svg = Surface(kEquation, "s.svg");
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    // 100 points a side leave 99 faces between them, 99 * 99 = 9801 in all, so the strict
    // comparison asks for at least 9802 paths.
    EXPECT_GT(svg.count("<path"), 99 * 99) << "a path for every face of the 100 x 100 mesh";
    EXPECT_EQ(svg.count("<image"), 0);
    const QByteArray pdf = Surface(kEquation, "s.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(CarriedSetup("s.svg").expression, "SIN(x)*COS(y)");
    EXPECT_EQ(CarriedSetup("s.pdf").expression, "SIN(x)*COS(y)");
}

TEST_F(SurfaceProgramTest, ViewAndSizeApplyAndTheFileCarriesTheAngles) {
    QStringList options = kEquation;
    options << QStringLiteral("--view") << QStringLiteral("30:45:1.5") << QStringLiteral("--size")
            << QStringLiteral("400x300");
    const QByteArray turned = Surface(options, "turned.png");
    EXPECT_EQ(QImage::fromData(turned).size(), QSize(400, 300));
    EXPECT_EQ(CarriedSetup("turned.png").surface, (SurfaceAngles{30, 45, 1.5}));
    // Without --view, the default angles; reopened, the file's own.
    EXPECT_NE(
        Surface(QStringList(kEquation) << QStringLiteral("--size") << QStringLiteral("400x300"),
                "plain.png"),
        turned);
    EXPECT_EQ(CarriedSetup("plain.png").surface, SurfaceAngles{});
    // Neither an expression nor a view is passed, so both must come from turned.png; equal bytes
    // also need the output to be the same from run to run.
    const QByteArray again = Surface({QStringLiteral("--setup"), PathOf("turned.png"),
                                      QStringLiteral("--size"), QStringLiteral("400x300")},
                                     "again.png");
    EXPECT_EQ(again, turned);
}

}  // namespace
