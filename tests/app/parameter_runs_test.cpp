// --param in file runs (values, notes, the figure's subtitle, frames) and in a window run, where
// the exploring view takes the values and the main window plots as it always has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <vector>

#include "app/apply_options.h"
#include "app/command_line.h"
#include "app/run_modes.h"
#include "program_runner.h"
#include "window/explore_view.h"
#include "window/frm_zephyl.h"
#include "window/plot_menu.h"

namespace {

// A file that cannot be opened reads as "(missing)", so a comparison with expected text fails and
// shows why instead of matching an empty string.
std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
}

// Samples x and y at 1 and 2 each, so a CSV has four rows, with y changing fastest. The extra
// arguments follow the expression and ranges.
ProgramRun RunOn(const char* expression, const QStringList& more) {
    return RunZephyl(QStringList{QStringLiteral("--expression"), QString::fromLatin1(expression),
                                 QStringLiteral("--x=1:2:2"), QStringLiteral("--y=1:2:2")} +
                         more,
                     Platform::None);
}

// The names differ in case both ways, A for a and b for B, and the two spellings of the option are
// both used; --param=b=0.5 must split at its first equals sign after the option. At (1,1) z is 2*1
// + 0.5*1 + 0 = 2.5, and at (2,2) it is 4 + 1 + 0 = 5.
TEST(ParameterRuns, ValuesReachTheGridAndTheUnsetOnesStillGetTheirNote) {
    const ProgramRun run = RunOn("a*x + B*y + c", {QStringLiteral("--param"), QStringLiteral("A=2"),
                                                   QStringLiteral("--param=b=0.5"),
                                                   QStringLiteral("--csv"), QStringLiteral("-")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "x,y,z\n1,1,2.5\n1,2,3\n2,1,4.5\n2,2,5\n");
    // The note goes to standard error, so the CSV on standard output holds nothing but the grid.
    EXPECT_EQ(run.err, "zephyl: note: c is not x or y: it counts as 0\n");
}

TEST(ParameterRuns, ANameTheExpressionLacksGetsANoteNotARefusal) {
    const ProgramRun run =
        RunOn("a*x", {QStringLiteral("--param"), QStringLiteral("a=3"), QStringLiteral("--param"),
                      QStringLiteral("zz=1"), QStringLiteral("--csv"), QStringLiteral("-")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "x,y,z\n1,1,3\n1,2,3\n2,1,6\n2,2,6\n");
    EXPECT_EQ(run.err,
              "zephyl: note: --param zz: the expression has no name zz, so it changes "
              "nothing\n");
}

// Both the command line and the expression's text have b first, yet the subtitle expected has a
// first. The angle brackets in the search pin the whole text of an SVG element, so an extra value
// or word beside the two would fail it.
TEST(ParameterRuns, TheFiguresSubtitleListsTheValuesInTheExpressionsOrder) {
    QTemporaryDir dir;
    const QString with = dir.filePath(QStringLiteral("with.svg"));
    const QString without = dir.filePath(QStringLiteral("without.svg"));
    EXPECT_EQ(RunOn("b*x + a*y",
                    {QStringLiteral("--param"), QStringLiteral("b=0.5"), QStringLiteral("--param"),
                     QStringLiteral("a=2"), QStringLiteral("--figure"), with})
                  .status,
              0);
    EXPECT_EQ(RunOn("b*x + a*y", {QStringLiteral("--figure"), without}).status, 0);
    EXPECT_NE(FileText(with).find(">a = 2, b = 0.5<"), std::string::npos);
    EXPECT_EQ(FileText(without).find(" = "), std::string::npos);
}

// The range 0:1:3 gives the three values 0, 0.5 and 1. The term 0*x adds nothing, so every z in a
// frame equals that frame's a.
TEST(ParameterRuns, ARangeWritesANumberedFrameOfEachFilePerValue) {
    QTemporaryDir dir;
    const ProgramRun run =
        RunOn("a + 0*x", {QStringLiteral("--param"), QStringLiteral("a=0:1:3"),
                          QStringLiteral("--figure"), dir.filePath(QStringLiteral("frame.svg")),
                          QStringLiteral("--csv"), dir.filePath(QStringLiteral("grid.csv"))});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Sorting by name makes the order fixed, and comparing the whole list also shows that no
    // unnumbered frame.svg or grid.csv was written.
    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"frame-001.svg", "frame-002.svg", "frame-003.svg",
                                    "grid-001.csv", "grid-002.csv", "grid-003.csv"}));
    const char* const values[] = {"0", "0.5", "1"};
    for (int frame = 1; frame <= 3; ++frame) {
        const std::string value = values[frame - 1];
        const QString number = QStringLiteral("-00%1").arg(frame);
        EXPECT_EQ(
            FileText(dir.filePath("grid" + number + ".csv")),
            "x,y,z\n1,1," + value + "\n1,2," + value + "\n2,1," + value + "\n2,2," + value + "\n");
        EXPECT_NE(FileText(dir.filePath("frame" + number + ".svg")).find(">a = " + value + "<"),
                  std::string::npos)
            << frame;
    }
}

// The view samples with the values; the main window's plot of the same text stays as without.
TEST(ParameterRuns, AWindowRunGivesTheValuesToTheExploringViewAlone) {
    // With a = 3 the view's largest z is 3; in the main window a counts as 0, so its largest z is
    // 0.
    FrmZephyl form;
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string_view>{
        "--explore", "--calculate", "--expression", "a + 0*x", "--param", "a=3"});
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const CommandLineOptions& o = parsed.options;
    ApplyOptions(form, o);
    // Both start at values other than those expected, so a run that ends before the poll reads the
    // grids fails.
    double viewMax = 0, mainMax = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ExploreView* view = form.plotMenu->Explorer();
        // Either grid may be ready first, so the poll keeps returning until both exist. It copies
        // the two maxima before it closes the form.
        if (view == nullptr || view->Shown() == nullptr || form.LastGrid() == nullptr) return;
        poll.stop();
        viewMax = view->Shown()->grid->zMax;
        mainMax = form.LastGrid()->zMax;
        form.close();
    });
    poll.start(5);
    // Should a grid never come, this ends the event loop after a minute with status 99, which
    // fails the check on RunWindow instead of hanging the test.
    QTimer::singleShot(60000, &form, [] { QApplication::exit(99); });
    EXPECT_EQ(RunWindow(form, o), 0);
    EXPECT_EQ(viewMax, 3);
    EXPECT_EQ(mainMax, 0);
}

}  // namespace
