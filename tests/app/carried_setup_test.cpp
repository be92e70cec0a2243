// The files the program writes carry the setup that drew them: reopened with --setup they draw
// the same figure again, and the same setup gives the same file wherever it came from.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <string>

#include "../figure/document_rendering.h"
#include "program_runner.h"
#include "setup/embedded_setup.h"
#include "window_fixture.h"

namespace {

class CarriedSetupTest : public ::testing::Test {
  protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QByteArray Read(const QString& name) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    // The program run with the options, writing `option` to the file `name`; an image at
    // 320×240.
    QByteArray Written(QStringList options, const char* option, const QString& name) const {
        const QString written = QString::fromLatin1(option);
        if (written == QLatin1String("--figure") || written == QLatin1String("--render")) {
            options << QStringLiteral("--size") << QStringLiteral("320x240");
        }
        const ProgramRun run = RunZephyl(options << written << PathOf(name));
        EXPECT_EQ(run.status, 0) << run.err;
        return Read(name);
    }
    QByteArray Reopened(const QString& from, const char* option, const QString& name) const {
        return Written({QStringLiteral("--setup"), PathOf(from)}, option, name);
    }

    QTemporaryDir dir_;
};

const QStringList kOptions = {QStringLiteral("--scheme"),     QStringLiteral("Marine"),
                              QStringLiteral("--levels"),     QStringLiteral("17"),
                              QStringLiteral("--expression"), QStringLiteral("x*y<1 & \"π\""),
                              QStringLiteral("--x=-1:2:31"),  QStringLiteral("--y=0:3:17")};

TEST_F(CarriedSetupTest, AFigureReopenedAndSavedAgainIsTheSamePng) {
    const QByteArray first = Written(kOptions, "--figure", QStringLiteral("first.png"));
    EXPECT_EQ(Reopened(QStringLiteral("first.png"), "--figure", QStringLiteral("again.png")),
              first);
    // The same bytes from the setup file the options make: nothing that varies is carried.
    Written(kOptions, "--save-setup", QStringLiteral("options.zephyl"));
    EXPECT_EQ(Reopened(QStringLiteral("options.zephyl"), "--figure", QStringLiteral("file.png")),
              first);
    // The text another PNG reader sees, whole and in UTF-8 (Qt's folds its white space).
    QImageReader reader(PathOf(QStringLiteral("first.png")));
    EXPECT_EQ(reader.text(QString(kEmbeddedSetupKey.data())),
              QString::fromUtf8(Read(QStringLiteral("options.zephyl"))).simplified());
    EXPECT_FALSE(reader.read().isNull());
}

// The parameters' values of the run that drew it, each frame of a sweep its own.
TEST_F(CarriedSetupTest, AFigureCarriesTheParametersItWasDrawnWith) {
    const QStringList options = {QStringLiteral("--expression"), QStringLiteral("a*x+y"),
                                 QStringLiteral("--param"), QStringLiteral("a=1:3:3")};
    const ProgramRun sweep = RunZephyl(
        QStringList(options) << QStringLiteral("--size") << QStringLiteral("320x240")
                             << QStringLiteral("--figure") << PathOf(QStringLiteral("sweep.png")));
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_EQ(Reopened(QStringLiteral("sweep-002.png"), "--figure", QStringLiteral("again.png")),
              Read(QStringLiteral("sweep-002.png")));
    EXPECT_NE(Read(QStringLiteral("sweep-001.png")), Read(QStringLiteral("sweep-002.png")));
}

// Contour lines and a colour range go with the setup: reopened, the figure has them again, and the
// plot file its colour range.
TEST_F(CarriedSetupTest, ContoursAndTheColorRangeAreCarriedAndDrawnAgain) {
    const QStringList options = QStringList(kOptions)
                                << QStringLiteral("--contours") << QStringLiteral("0.5,1.5")
                                << QStringLiteral("--contour-labels")
                                << QStringLiteral("--zrange=-1:0.5");
    const QByteArray plain = Written(kOptions, "--figure", QStringLiteral("plain.png"));
    for (const char* name : {"first.png", "first.svg"}) {
        const QString file = QString::fromLatin1(name);
        const QByteArray first = Written(options, "--figure", file);
        EXPECT_EQ(Reopened(file, "--figure", QStringLiteral("again.") + file.section('.', 1)),
                  first)
            << name;
        EXPECT_NE(first.indexOf("\"contours\""), -1) << name;
        EXPECT_NE(first.indexOf("\"colorRange\""), -1) << name;
    }
    EXPECT_NE(Read(QStringLiteral("first.png")), plain);
    Written(options, "--save-setup", QStringLiteral("options.zephyl"));
    const QByteArray saved = Read(QStringLiteral("options.zephyl"));
    EXPECT_NE(saved.indexOf("\"levels\": [\n      0.5,\n      1.5\n    ],\n    \"labels\": true"),
              -1)
        << saved.toStdString();
    EXPECT_NE(saved.indexOf("\"mode\": \"fixed\",\n    \"minimum\": -1.0,\n    \"maximum\": 0.5"),
              -1)
        << saved.toStdString();
    // The options override the setup's: auto is the grid's own range again, and the lines stay.
    Written({QStringLiteral("--setup"), PathOf(QStringLiteral("first.png")),
             QStringLiteral("--zrange"), QStringLiteral("auto")},
            "--save-setup", QStringLiteral("override.zephyl"));
    const QByteArray overridden = Read(QStringLiteral("override.zephyl"));
    EXPECT_EQ(overridden.indexOf("\"colorRange\""), -1) << overridden.toStdString();
    EXPECT_NE(overridden.indexOf("\"contours\""), -1) << overridden.toStdString();
    const QByteArray plot = Written(QStringList(kOptions) << QStringLiteral("--zrange=-1:0.5"),
                                    "--render", QStringLiteral("plot.png"));
    const QByteArray plainPlot = Written(kOptions, "--render", QStringLiteral("plain-plot.png"));
    EXPECT_NE(plot, plainPlot);
    EXPECT_EQ(Reopened(QStringLiteral("plot.png"), "--render", QStringLiteral("again-plot.png")),
              plot);
}

TEST_F(CarriedSetupTest, ThePlotImageCarriesItsSetupAndTheCsvStaysPlain) {
    const QByteArray plot = Written(kOptions, "--render", QStringLiteral("plot.png"));
    EXPECT_EQ(Reopened(QStringLiteral("plot.png"), "--render", QStringLiteral("again.png")), plot);
    const QByteArray csv = Written(kOptions, "--csv", QStringLiteral("grid.csv"));
    EXPECT_TRUE(csv.startsWith("x,y,z\n"));
    EXPECT_EQ(csv.indexOf("zephyl"), -1);
}

TEST_F(CarriedSetupTest, AnSvgOrPdfReopenedDrawsTheSameFigure) {
    const QByteArray svg = Written(kOptions, "--figure", QStringLiteral("first.svg"));
    EXPECT_NE(svg.indexOf("<metadata><zephyl-setup"), -1);
    EXPECT_EQ(Reopened(QStringLiteral("first.svg"), "--figure", QStringLiteral("again.svg")), svg);
    const QImage svgDrawn = RenderedByRsvg(svg);

    const QByteArray pdf = Written(kOptions, "--figure", QStringLiteral("first.pdf"));
    EXPECT_NE(pdf.indexOf("<zephyl:setup>"), -1);
    const QByteArray again =
        Reopened(QStringLiteral("first.pdf"), "--figure", QStringLiteral("again.pdf"));
    const QImage pdfDrawn = RenderedByPdftoppm(pdf);
    if (svgDrawn.isNull() || pdfDrawn.isNull()) {
        GTEST_SKIP() << "pdftoppm or rsvg-convert is not installed";
    }
    EXPECT_EQ(RenderedByPdftoppm(again), pdfDrawn);
    // The PNG made from the reopened PDF is the one the options make.
    EXPECT_EQ(Reopened(QStringLiteral("first.pdf"), "--figure", QStringLiteral("from-pdf.png")),
              Written(kOptions, "--figure", QStringLiteral("options.png")));
}

}  // namespace
