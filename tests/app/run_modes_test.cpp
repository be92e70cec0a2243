// The two ways of running, in the test's own process: without a window (files written, no
// message box ever) and with it (--calculate once it is shown).
#include "app/run_modes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/apply_options.h"
#include "plot/grid_csv.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/picture_box.h"

namespace {

// Both ways of running take a form and the options already applied to it. Each test therefore goes
// through Options() first and hands the same options to RenderToFiles or RunWindow, then looks at
// the form, the files and the count of message boxes.
class RunModesTest : public ::testing::Test {
  protected:
    CommandLineOptions Options(std::vector<std::string_view> arguments) {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        // The text after << is evaluated only when the check fails, so the error is dereferenced
        // only when there is one.
        EXPECT_FALSE(parsed.error) << *parsed.error;
        ApplyOptions(*form, parsed.options);
        return parsed.options;
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // A message box would wait for a click that never comes on the command line; count any.
    void WatchForMessageBoxes() {
        // A message box runs its own event loop, in which this timer keeps ticking; accept()
        // closes the box and lets the blocked code go on.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++messageBoxes;
                box->accept();
            }
        });
        watch.start(5);
    }

    QTemporaryDir dir;
    std::unique_ptr<FrmZephyl> form = std::make_unique<FrmZephyl>();
    QTimer watch;
    int messageBoxes = 0;
};

std::string GridCsvText(const GridResult& grid) {
    std::string text;
    // The expected text comes from the program's own grid writer, so the test shows which grid
    // reached the file. The format itself is fixed by the literal rows in the program tests.
    WriteGridCsv(grid, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

TEST_F(RunModesTest, WithoutAWindowWritesThePlotImageAndTheGridOfOneCalculate) {
    const std::string png = Path("plot.png"), csv = Path("grid.csv");
    // 21 lines from -1 to 1 are 0.1 apart, so the eleventh is x = 0 and the comparison includes
    // holes.
    const CommandLineOptions o = Options(
        {"--expression", "1/x", "--x=-1:1:21", "--y=0:2:11", "--render", png, "--csv", csv});
    EXPECT_EQ(RenderToFiles(*form, o), 0);
    EXPECT_FALSE(form->isVisible());
    // The CSV check dereferences the grid, so the test cannot go on without one.
    ASSERT_NE(form->LastGrid(), nullptr);
    const QImage written(QString::fromStdString(png));
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              form->Picture1->Image().convertToFormat(QImage::Format_RGB32));
    QFile file(QString::fromStdString(csv));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), GridCsvText(*form->LastGrid()));
}

TEST_F(RunModesTest, SizePaintsThePlotAtThatManyPixels) {
    const std::string png = Path("big.png");
    const CommandLineOptions o = Options({"--render", png, "--size", "640x200"});
    EXPECT_EQ(RenderToFiles(*form, o), 0);
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(640, 200));
}

TEST_F(RunModesTest, ARefusalWithoutAWindowShowsNoMessageAndWritesNothing) {
    WatchForMessageBoxes();
    const std::string png = Path("plot.png");
    // Arguments are evaluated before the call, so Options() has changed the form by the time
    // RenderToFiles starts on it.
    EXPECT_EQ(RenderToFiles(*form, Options({"--expression", "sin(", "--render", png})), 1);
    EXPECT_EQ(RenderToFiles(*form, Options({"--x=::1001", "--y=::1000", "--render", png})), 1);
    EXPECT_EQ(messageBoxes, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
    EXPECT_EQ(form->LastGrid(), nullptr);
}

TEST_F(RunModesTest, AnExpressionLongerThanTheTextBoxIsRefusedForItsLengthInBothModes) {
    WatchForMessageBoxes();
    const std::string longText = std::string(40000, ' ') + "x*y";
    const std::string png = Path("plot.png");
    const std::string line = "zephyl: Expression cannot have more than 200 characters\n";
    // Only one capture can be active at a time: each is read back before the next begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RenderToFiles(*form, Options({"--expression", longText, "--render", png})), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
    // Ends a loop that would otherwise run for ever; 99 then fails the check for 1. With the form
    // as its context, the timer dies with the form and cannot fire into a later test.
    QTimer::singleShot(20000, form.get(), [] { QApplication::exit(99); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunWindow(*form, Options({"--expression", longText, "--calculate"})), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(messageBoxes, 0);
    EXPECT_EQ(form->LastGrid(), nullptr);
}

TEST_F(RunModesTest, CalculateIsPressedOnceTheWindowIsShown) {
    const CommandLineOptions o = Options({"--calculate"});
    bool shownWhenDrawn = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until Calculate has produced a grid there is nothing to look at, so the tick does
        // nothing and the next one asks again.
        if (form->LastGrid() == nullptr) return;
        // Once only: the close can run inside the Calculate's yield, and a later tick would see
        // the window already hidden.
        poll.stop();
        shownWhenDrawn = form->isVisible();
        form->close();  // the last window: the event loop ends
    });
    poll.start(5);
    QTimer::singleShot(20000, form.get(), [] { QApplication::exit(99); });
    // RunWindow blocks until the loop ends, so the locals the timer's function refers to are still
    // alive at each tick.
    EXPECT_EQ(RunWindow(*form, o), 0);
    EXPECT_TRUE(shownWhenDrawn);
}

TEST_F(RunModesTest, ARefusedCalculateEndsTheWindowWithStatusOne) {
    WatchForMessageBoxes();
    QTimer::singleShot(20000, form.get(), [] { QApplication::exit(99); });
    EXPECT_EQ(RunWindow(*form, Options({"--expression", "x +* y", "--calculate"})), 1);
    EXPECT_EQ(messageBoxes, 0);
    // Later presses are the user's: their refusals are shown in the window again.
    form->Command1_Click();
    // The form still holds "x +* y", so this press is refused too. The box it opens is counted and
    // closed by the watch timer, without which the call would not return.
    EXPECT_EQ(messageBoxes, 1);
}

}  // namespace
