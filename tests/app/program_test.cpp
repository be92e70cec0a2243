// The zephyl program run from a shell: its exit statuses and messages, and files rendered with no
// display that match what the window itself paints.
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <string>
#include <thread>

#include "engine/language_reference.h"
#include "program_runner.h"
#include "window_fixture.h"

namespace {

// Where the two images first differ, or "" when they are equal pixel for pixel.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Sizes are settled first because the loops below run over a's bounds and read b at the same
    // places; with unequal sizes b could be read outside its edges.
    if (a.size() != b.size()) {
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // pixel() gives the whole colour value, alpha included, so images should reach this in
            // one format; the render tests convert both sides to RGB32 first. The scan goes row by
            // row: images that differ at 5,0 and at 0,1 are reported as "pixel 5,0".
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// Each run checks both streams, so text that moves from standard output to standard error fails
// here even when its wording is right.
TEST(Program, HelpAndVersionGoToStandardOutput) {
    const ProgramRun version = RunZephyl({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The literals around ZEPHYL_VERSION are joined by the compiler, so the build must define it
    // as a quoted string.
    EXPECT_EQ(version.out, "zephyl " ZEPHYL_VERSION "\n");
    EXPECT_EQ(version.err, "");
    const ProgramRun help = RunZephyl({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, which makes it a prefix test; the
    // help below the usage line may change freely.
    EXPECT_EQ(help.out.rfind("Usage: zephyl [OPTIONS] [FILE.zephyl]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    // An option with a value ahead of --help must not change the outcome: the text has to equal
    // that of --help alone.
    const ProgramRun titled =
        RunZephyl({QStringLiteral("--title"), QStringLiteral("t"), QStringLiteral("--help")});
    EXPECT_EQ(titled.status, 0) << titled.err;
    EXPECT_EQ(titled.out, help.out);
    EXPECT_EQ(titled.err, "");
}

TEST(Program, FunctionsListsTheLanguageOnStandardOutput) {
    const ProgramRun run = RunZephyl({QStringLiteral("--functions")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, FunctionListText());
    // The comparison above takes its expected text from FunctionListText(), so it would also pass
    // if that text were wrong or empty. This literal line ties the list to real content.
    EXPECT_NE(run.out.find("  SQR(a)          the square root of a"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(Program, ABadOptionGivesOneLineAndAPointerToTheHelpWithStatusTwo) {
    struct Case {
        QStringList arguments;
        std::string line;
    };
    // The line is what stands between "zephyl: " and the line break. In the last case the value
    // holds a real line break, which must come out as a backslash and an n, or the rest of the
    // value would look like a message of its own.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, "unknown option '--bogus'"},
        {{QStringLiteral("--levels"), QStringLiteral("500"), QStringLiteral("--csv"),
          QStringLiteral("never.csv")},
         "--levels: expected a whole number from 2 to 200, got '500'"},
        {{QStringLiteral("--csv"), QStringLiteral("--log")},
         "--csv needs a value, and '--log' is an option; write --csv=--log if it is the value"},
        {{QStringLiteral("--levels"), QStringLiteral("3\nzephyl: injected")},
         "--levels: expected a whole number from 2 to 200, got '3\\nzephyl: injected'"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunZephyl(c.arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        // The whole of standard error is compared, so a second complaint or a missing pointer to
        // the help fails. Status 2 marks a command line that is refused; refusals of Calculate
        // give 1.
        EXPECT_EQ(run.err, "zephyl: " + c.line + "\nTry 'zephyl --help'.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(QFile::exists(QStringLiteral("never.csv")));
        // A file named --log would mean that --csv had swallowed the next option as its file name.
        EXPECT_FALSE(QFile::exists(QStringLiteral("--log")));
    }
}

// The environment names the vector kind of the library functions; every kind writes the same
// grid to the last digit.
TEST(Program, EveryVectorKindWritesTheSameGrid) {
    // 40 by 40 lines make 1600 points. The expression mixes sine, arctangent, logarithm and power,
    // and x runs from -3 to 3, so the power also meets negative bases with fractional exponents.
    const QStringList csv{QStringLiteral("--expression=SIN(x*y) + ATN(x) * LOG(y*y + 1) + x^y"),
                          QStringLiteral("--x=-3:3:40"), QStringLiteral("--y=0.5:2:40"),
                          QStringLiteral("--csv"), QStringLiteral("-")};
    const ProgramRun reference = RunZephyl(csv);
    ASSERT_EQ(reference.status, 0) << reference.err;
    // The loop does not ask which kinds the processor has, so each name has to end with status 0
    // and the reference text on whatever machine runs the test.
    for (const char* kind : {"scalar", "sse2", "avx2", "avx512", "none"}) {
        const ProgramRun run = RunZephyl(
            csv, Platform::None, {{QStringLiteral("ZEPHYL_VECTOR"), QString::fromLatin1(kind)}});
        EXPECT_EQ(run.status, 0) << kind;
        // The texts are compared, not numbers within a tolerance: a difference in one printed
        // digit fails.
        EXPECT_EQ(run.out, reference.out) << kind;
    }
}

TEST(Program, AThreadCountNotTakenGetsAWarningAndTheDefault) {
    // hardware_concurrency() may return 0 when the count is unknown; max turns that into 1, so the
    // expected warning never speaks of 0 threads.
    const std::string cores = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    const std::string plural = cores == "1" ? "" : "s";
    // Empty parts of a range leave the start-up limits alone and set only the number of lines: 3
    // by 2 lines, or 6 points, which keeps the many runs short.
    const QStringList csv{QStringLiteral("--x=::3"), QStringLiteral("--y=::2"),
                          QStringLiteral("--csv"), QStringLiteral("-")};
    const ProgramRun reference = RunZephyl(csv);
    // The accepted range is 1 to 1024, so 0 and 1025 sit just outside its two ends. The others are
    // negative, not a number, fractional, empty, or a number with more text behind a line break.
    for (const char* text : {"0", "-1", "abc", "2.5", "", "1025", "4\nzephyl: injected"}) {
        const QString value = QString::fromLatin1(text);
        const ProgramRun run =
            RunZephyl(csv, Platform::None, {{QStringLiteral("ZEPHYL_THREADS"), value}});
        EXPECT_EQ(run.status, 0) << text;
        EXPECT_EQ(run.out, reference.out) << text;
        // The warning shows the line break escaped, so the expected text is escaped the same way.
        // Replacing one is enough, as no text in the list has a second.
        std::string shown = text;
        if (const size_t newline = shown.find('\n'); newline != std::string::npos) {
            shown.replace(newline, 1, "\\n");
        }
        EXPECT_EQ(run.err, "zephyl: warning: ZEPHYL_THREADS='" + shown +
                               "' is not a whole number from 1 to 1024; using " + cores +
                               " thread" + plural + "\n");
    }
    // A count within the range gives no warning, and the grid it computes equals the reference:
    // the number of threads must not show in the output.
    const ProgramRun taken =
        RunZephyl(csv, Platform::None, {{QStringLiteral("ZEPHYL_THREADS"), QStringLiteral("3")}});
    EXPECT_EQ(taken.err, "");
    EXPECT_EQ(taken.out, reference.out);
}

TEST(Program, AGridThatCannotBeSampledIsRefusedWithStatusTwo) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    // The first asks for far too many lines, the second for ten lines within 1e-300. The third is
    // 2e308 wide, more than the largest double of about 1.8e308, so the maximum minus the minimum
    // would overflow to infinity.
    for (const char* x : {"--x=0:1:30000", "--x=0:1e-300:10", "--x=-1e308:1e308:10"}) {
        const ProgramRun run = RunZephyl({QString::fromLatin1(x), QStringLiteral("--csv"), csv});
        EXPECT_EQ(run.status, 2) << x;
        EXPECT_EQ(run.err.rfind("zephyl: --x: ", 0), 0u) << run.err;
        // Exactly one line break: unlike a misspelt option, these refusals carry no second line
        // pointing to the help, though the status is 2 as well.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(QFile::exists(csv)) << x;
    }
    // The fields take a tab before a number; the message shows it as what it is.
    const ProgramRun tab = RunZephyl({QStringLiteral("--x=\t1:1:3"), QStringLiteral("--csv"), csv});
    // From 1 to 1 has no width, so three lines there are refused. A single line on such a range is
    // accepted, as --y=0:0:1 in the setup tests shows.
    EXPECT_EQ(tab.status, 2);
    EXPECT_NE(tab.err.find(" lines from \\t1 to 1 have "), std::string::npos) << tab.err;
}

TEST(Program, AnImageExtensionWithoutAWriterIsRefusedBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    const QString xyz = dir.filePath(QStringLiteral("plot.xyz"));
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    // The CSV request is valid and comes first on the command line. If the image extension were
    // checked only when its turn came, grid.csv would already be on the disk and the directory
    // would not be empty.
    const ProgramRun run =
        RunZephyl({QStringLiteral("--csv"), csv, QStringLiteral("--render"), xyz});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("zephyl: --render: no image writer for the extension of '", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("png"), std::string::npos) << run.err;
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(Program, WithoutADisplayTheWindowRefusesInOneLineWhileFilesAreWritten) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    // None of these reaches a display here: a platform named without one, a display without a
    // server, a platform that is not there at all.
    const QList<EnvironmentSetting> settings[] = {
        {},
        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}},
        {{QStringLiteral("DISPLAY"), QStringLiteral(":4321")}},
        {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("no-such-wayland")}},
    };
    for (const QList<EnvironmentSetting>& setting : settings) {
        // setting[0] does not exist for the empty entry, hence the fixed word; the other entries
        // are named by the value of their one variable.
        const std::string named = setting.isEmpty() ? "nothing" : setting[0].second.toStdString();
        // No arguments at all asks for the window. The command line is correct, so the refusal has
        // status 1 and not 2.
        const ProgramRun window = RunZephyl({}, Platform::None, setting);
        EXPECT_EQ(window.status, 1) << named;
        // One line break in all, and the text searched for below ends in one: together they show
        // that the hint closes the only line.
        EXPECT_EQ(std::count(window.err.begin(), window.err.end(), '\n'), 1) << window.err;
        EXPECT_NE(window.err.find(
                      "use --render, --csv, --figure or --surface to write files without one.\n"),
                  std::string::npos)
            << window.err;
        // The same environment must not matter once only files are asked for: status 0 and not a
        // word on standard error, not even about the display.
        const ProgramRun files = RunZephyl(
            {QStringLiteral("--x=::3"), QStringLiteral("--y=::3"), QStringLiteral("--csv"), csv},
            Platform::None, setting);
        EXPECT_EQ(files.status, 0) << named << ": " << files.err;
        EXPECT_EQ(files.err, "") << named;
        // remove() fails when there is no file, so this also proves that the CSV was written. It
        // clears the path too, so the next setting cannot pass with this one's file.
        EXPECT_TRUE(QFile::remove(csv)) << named;
    }
}

TEST(Program, RefusalsOfCalculateGoToStandardErrorWithStatusOne) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    struct Case {
        QStringList arguments;
        std::string line;
    };
    // Positions count from 1. "sin(" has four characters, so the missing operand is at 5; in
    // "sqrt(x)" the bracket is the fifth character. 201 digits are one over the limit of 200, and
    // 1001 by 1000 lines make 1,001,000 points, just over the million.
    const Case cases[] = {
        {{QStringLiteral("--expression"), QStringLiteral("sin(")},
         "Error in expression: position 5: Syntax Error: unexpected end of expression"},
        {{QStringLiteral("--expression"), QStringLiteral("1E20 * x")},
         "Error in expression: a number in it is out of range\nzephyl: hint: 1E20 is a whole "
         "number (no decimal point), and whole numbers end at 2147483647; write 1.0E20 for a "
         "double"},
        {{QStringLiteral("--expression"), QStringLiteral("sqrt(x)")},
         "Error in expression: position 5: Unknown operator\nzephyl: hint: there is no function "
         "SQRT; SQR is the square root"},
        {{QStringLiteral("--expression"), QString(201, QLatin1Char('1'))},
         "Expression cannot have more than 200 characters"},
        // More than the text box holds: what it keeps, all blanks, must not count as the text.
        {{QStringLiteral("--expression"), QString(40000, QLatin1Char(' ')) + QStringLiteral("x")},
         "Expression cannot have more than 200 characters"},
        {{QStringLiteral("--x=::1001"), QStringLiteral("--y=::1000")},
         "too many data points.  The total number of points cannot exceed 1,000,000 points.  "
         "Please reduce the number of rows or columns."},
    };
    for (const Case& c : cases) {
        // A refusal must read the same whichever output was asked for. Both runs use one path,
        // which must stay free; its png ending does not matter to --csv.
        for (const QString& output : {QStringLiteral("--render"), QStringLiteral("--csv")}) {
            const ProgramRun run = RunZephyl(c.arguments + QStringList{output, png});
            EXPECT_EQ(run.status, 1) << c.line;
            EXPECT_EQ(run.err, "zephyl: " + c.line + "\n");
            EXPECT_FALSE(QFile::exists(png));
        }
    }
}

// A text that compiles but may not mean what it looks like is written, with a note.
TEST(Program, ATrapInATextThatCompilesIsNotedOnStandardError) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    // Whole numbers cut the fraction off, so 0.001 becomes 0 and the entire grid of x * 1e-3 is 0.
    // Compare 1E20 above, which does not fit a whole number and is refused.
    const ProgramRun run = RunZephyl({QStringLiteral("--expression"), QStringLiteral("x * 1e-3"),
                                      QStringLiteral("--x=0:1:2"), QStringLiteral("--y=0:1:2"),
                                      QStringLiteral("--csv"), csv});
    // A note changes neither the status nor the output: the run counts as a success and the file
    // is there.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "zephyl: note: 1e-3 is a whole number (no decimal point), so it reads as 0; write "
              "1.0e-3 for 0.001\n");
    EXPECT_TRUE(QFile::exists(csv));
}

TEST(Program, ARefusalOfCalculateWithTheWindowAlsoEndsWithStatusOne) {
    // The offscreen platform lets the window open without a display, so --calculate is carried out
    // by the window and not by the path that writes files.
    const ProgramRun run = RunZephyl(
        {QStringLiteral("--expression"), QStringLiteral("x +* y"), QStringLiteral("--calculate")},
        Platform::Offscreen);
    // A window that stayed open after the refusal would leave no exit status to compare, so the
    // test stops here.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 1);
    // The line is searched for rather than compared with all of standard error, so other output
    // beside it does not fail the test. Position 4 is the star: x, a blank and the plus come
    // before it.
    EXPECT_NE(
        run.err.find("zephyl: Error in expression: position 4: Syntax Error: unknown symbol\n"),
        std::string::npos)
        << run.err;
}

TEST(Program, CsvWithoutADisplayHoldsEveryPointAndEmptyHoles) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    const ProgramRun run = RunZephyl({QStringLiteral("--expression"), QStringLiteral("1/x"),
                                      QStringLiteral("--x=-1:1:3"), QStringLiteral("--y=0:1:2"),
                                      QStringLiteral("--csv"), csv});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // x is the outer loop and y the inner one, so both y values appear for x = -1 before x moves
    // on. 1/0 has no value: the row 0,0 keeps its second comma and leaves z empty, so each row has
    // three fields.
    EXPECT_EQ(file.readAll().toStdString(), "x,y,z\n-1,0,-1\n-1,1,-1\n0,0,\n0,1,\n1,0,1\n1,1,1\n");
}

TEST(Program, AGridWithoutAnyValueIsStillWrittenWithAWarning) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    const QString png = dir.filePath(QStringLiteral("plot.png"));
    // -1-x*x is at most -1, and the logarithm of a negative number has no real value, so all six
    // points are holes.
    const ProgramRun run =
        RunZephyl({QStringLiteral("--expression"), QStringLiteral("ln(-1-x*x)"),
                   QStringLiteral("--x=-1:1:3"), QStringLiteral("--y=0:1:2"),
                   QStringLiteral("--csv"), csv, QStringLiteral("--render"), png});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zephyl: no point of the grid has a value\n");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "x,y,z\n-1,0,\n-1,1,\n0,0,\n0,1,\n1,0,\n1,1,\n");
    // QImage is null when the file is missing or cannot be decoded, so this asks for a readable
    // picture and not just for a file.
    EXPECT_FALSE(QImage(png).isNull());
}

// The file is written as asked; the note says why it may be flat.
TEST(Program, NamesThatAreNotXOrYGetANoteAndStatusZero) {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    struct Case {
        const char* expression;
        const char* err;
    };
    // "xy" is read as one name and not as x times y. The note lists names in alphabetical order, b
    // before xy, though xy comes first in the text. A capital X is the same as x, so the last case
    // gets no note.
    for (const Case& c :
         {Case{"sin(x*y)*ex", "zephyl: note: ex is not x or y: it counts as 0\n"},
          Case{"xy + b", "zephyl: note: b and xy are not x or y: they count as 0\n"},
          Case{"X*y", ""}}) {
        const ProgramRun run =
            RunZephyl({QStringLiteral("--expression"), QString::fromLatin1(c.expression),
                       QStringLiteral("--x=-1:1:3"), QStringLiteral("--y=0:1:2"),
                       QStringLiteral("--csv"), csv});
        EXPECT_EQ(run.status, 0) << c.expression;
        EXPECT_EQ(run.err, c.err) << c.expression;
        EXPECT_TRUE(QFileInfo(csv).size() > 0) << c.expression;
    }
}

TEST(Program, AFailedWriteNamesTheFileAndLeavesNothingBehind) {
    QTemporaryDir dir;
    // Two targets that cannot be written: a path that treats a plain file as a folder, and a path
    // that is itself a folder. Opening for writing is enough to create the empty file.
    QFile regular(dir.filePath(QStringLiteral("regular")));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString underAFile = dir.filePath(QStringLiteral("regular/plot.png"));
    const QString aFolder = dir.filePath(QStringLiteral("folder"));
    for (const auto& [option, target] : {std::pair{QStringLiteral("--render"), underAFile},
                                         std::pair{QStringLiteral("--csv"), aFolder}}) {
        const ProgramRun run = RunZephyl({QStringLiteral("--x=::5"), option, target});
        EXPECT_EQ(run.status, 1);
        // Only the beginning is fixed, up to the colon after the quoted path: the reason behind it
        // depends on what went wrong and differs between the two targets.
        EXPECT_EQ(run.err.rfind("zephyl: Could not write \"" + target.toStdString() + "\": ", 0),
                  0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A name that would break the line is shown escaped.
    const QString broken = dir.filePath(QStringLiteral("none/a\nzephyl: b.csv"));
    const ProgramRun run = RunZephyl({QStringLiteral("--x=::5"), QStringLiteral("--csv"), broken});
    // The folder "none" was never made, so the write fails with the system's reason for a missing
    // path. The line break in the name must not split the message.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zephyl: Could not write \"" + dir.path().toStdString() +
                           "/none/a\\nzephyl: b.csv\": No such file or directory\n");
    EXPECT_TRUE(QFileInfo(aFolder).isDir());
    // entryList sorts by name unless told otherwise, so folder stands before regular. A partly
    // written file left beside either target would show up as a third entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{QStringLiteral("folder"), QStringLiteral("regular")}));
}

// Answers the next modal colour dialog from the event loop it runs.
void AnswerColorDialog(QColor choice) {
    // A timer of zero fires only when an event loop next runs, so this must be called before the
    // click that opens the dialog. The click then blocks in the dialog's own loop, where the
    // answer arrives. The colour is captured by value because the function has returned by then.
    QTimer::singleShot(0, [choice] {
        if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
            // accept() takes the current colour as the answer, so it has to be set first.
            dialog->setCurrentColor(choice);
            dialog->accept();
        }
    });
}

// A user sets up the window as the options below do, then presses Calculate.
class RenderMatchesWindowTest : public WindowTest {
  protected:
    // These steps and Options() describe one setup in two ways. A change to either needs the same
    // change in the other, or the images will differ for no fault of the painting.
    void SetUpAsTheOptions() {
        Pick(form->CmbColorSchemes, 2);  // Earth
        Pick(form->CmbMix, 2);           // 3 Color Automatic Mix
        Retype(form->TxtLevels, "25");
        QTest::keyClick(form->TxtLevels, Qt::Key_Return);
        ShowPage(0);
        Pick(form->CmbEquations, 7);
        // Fields 0, 1 and 3 are the minimum, maximum and number of lines of x, and 4, 5 and 7
        // those of y: they match --x=0.1:1:40 and --y=-0.2:1:30.
        for (const auto& [field, text] :
             {std::pair{0, "0.1"}, {1, "1"}, {3, "40"}, {4, "-0.2"}, {5, "1"}, {7, "30"}}) {
            Retype(form->Text1[field], text);
        }
        // A click toggles the box, so this relies on its being off at the start; --log has no such
        // dependence.
        QTest::mouseClick(form->Chklogged, Qt::LeftButton);
        // The answer must be waiting before the click, which does not return until the dialog is
        // closed.
        AnswerColorDialog(QColor(255, 0, 255));
        QTest::mouseClick(form->PicHoleColor, Qt::LeftButton);
    }
    QStringList Options() const {
        return {QStringLiteral("--scheme"),     QStringLiteral("Earth"),
                QStringLiteral("--mix"),        QStringLiteral("3 Color Automatic Mix"),
                QStringLiteral("--levels"),     QStringLiteral("25"),
                QStringLiteral("--equation"),   QStringLiteral("7"),
                QStringLiteral("--x=0.1:1:40"), QStringLiteral("--y=-0.2:1:30"),
                QStringLiteral("--log"),        QStringLiteral("--hole-color"),
                QStringLiteral("#FF00FF")};
    }
    // Runs the program as a separate process, so nothing done to the form can reach it except
    // through the options. A file that is missing or unreadable gives a null image, which
    // FirstDifference reports as a size of 0x0.
    QImage Render(const QStringList& extra) {
        const QString png = dir.filePath(QStringLiteral("plot.png"));
        const ProgramRun run =
            RunZephyl(Options() + QStringList{QStringLiteral("--render"), png} + extra);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }
    QImage WindowPlot() {
        QTest::mouseClick(form->Command1, Qt::LeftButton);
        // The colour is a number with red in the lowest byte and blue in the third: 255 + 0 * 256
        // + 255 * 65536 is magenta. It shows that the dialog was answered before the images are
        // compared.
        EXPECT_EQ(form->PicHoleColor->BackColor(), 255 + 255 * 65536);
        return form->Picture1->Image().convertToFormat(QImage::Format_RGB32);
    }

    // The test framework builds a new fixture for each test, so plot.png from one test is never
    // seen by another; the directory is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(RenderMatchesWindowTest, RenderWithoutADisplayIsTheWindowsOwnPlot) {
    SetUpAsTheOptions();
    const QImage window = WindowPlot();
    const QImage rendered = Render({});
    EXPECT_EQ(FirstDifference(rendered, window), "");
    // The plot holds holes (x or y at 0) and several levels.
    EXPECT_TRUE(window.pixelColor(window.width() / 2, window.height() - 1) == QColor(255, 0, 255) ||
                window.pixelColor(0, window.height() / 2) == QColor(255, 0, 255));
}

TEST_F(RenderMatchesWindowTest, SizeRendersAtThatSizeWhatTheWindowPaintsThere) {
    SetUpAsTheOptions();
    // The size has to be fixed before WindowPlot() presses Calculate, so that the plot is painted
    // at 517 by 203 pixels.
    form->Picture1->FixImageSize(QSize(517, 203));
    const QImage window = WindowPlot();
    const QImage rendered = Render({QStringLiteral("--size"), QStringLiteral("517x203")});
    // Checked by itself, because two images of the same wrong size would still be equal to each
    // other.
    EXPECT_EQ(rendered.size(), QSize(517, 203));
    EXPECT_EQ(FirstDifference(rendered, window), "");
}

}  // namespace
