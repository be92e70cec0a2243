// --setup and --save-setup: a setup file applied before the other options, which override it,
// and the setup the options made written out; the program run from a shell.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "app/apply_options.h"
#include "program_runner.h"
#include "setup/setup_file.h"
#include "window_fixture.h"

namespace {

// Most tests build on one round trip: SavedSetup() runs the program to turn options into setup
// text, Write() puts that text into a file, and a second run reads it with --setup. The directory
// is new for each test, so names such as plot.zephyl can be reused.
class SetupProgramTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // The file is closed, and its data flushed, when the local QFile goes out of scope on return.
    // The returned path can therefore be given straight to a program run.
    QString Write(const char* name, const std::string& bytes) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    std::string Read(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll().toStdString();
    }
    // The setup the options make, from --save-setup -.
    std::string SavedSetup(QStringList options) const {
        // The list is taken by value, so << adds to a copy and shared lists such as kOptions stay
        // as they are. With "-" the setup arrives on standard output.
        const ProgramRun run = RunZephyl(options << QStringLiteral("--save-setup") << "-");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    // The start-up setup's text with its first `from` replaced by `to`.
    std::string StartUpWith(std::string_view from, std::string_view to) const {
        // Starting from what the program itself writes keeps the rest of the text valid, so a test
        // changes one setting only.
        std::string text = SavedSetup({});
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // ASSERT cannot be used in a function that returns a value, so a missing text is reported
        // above and skipped here; replace at npos would throw. Only the first match changes, even
        // if the same text occurs again.
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    QTemporaryDir dir_;
};

// The first test compares the saved setup with these values one by one, so a change here needs the
// same change there.
const QStringList kOptions = {
    QStringLiteral("--scheme"),    QStringLiteral("Fiery"),        QStringLiteral("--levels"),
    QStringLiteral("23"),          QStringLiteral("--expression"), QStringLiteral("x*x-y"),
    QStringLiteral("--x=-1:2:31"), QStringLiteral("--y=0:3:17"),   QStringLiteral("--hole-color"),
    QStringLiteral("#00FF80"),     QStringLiteral("--log")};

TEST_F(SetupProgramTest, SavesTheSetupTheOptionsMadeAndReadsItBack) {
    const std::string saved = SavedSetup(kOptions);
    const SetupReading reading = ReadSetup(saved);
    ASSERT_TRUE(reading.setup) << reading.problem << "\n" << saved;
    EXPECT_EQ(reading.setup->expression, "x*x-y");
    EXPECT_EQ(reading.setup->levels, "23");
    EXPECT_EQ(reading.setup->scheme, 1);
    // The setup keeps the colour with blue in the highest of three bytes: #00FF80 has red 00,
    // green FF and blue 80, which gives 0x80FF00.
    EXPECT_EQ(reading.setup->holeColor, 0x80FF00);
    EXPECT_TRUE(reading.setup->logScale);
    EXPECT_EQ(reading.setup->gridFields[kXLines], "31");
    // Reopened and saved again: the same bytes, from a file and from standard input.
    const QString file = Write("plot.zephyl", saved);
    // Equal bytes mean that reading loses nothing and that writing depends on the settings alone,
    // not on how they were made.
    EXPECT_EQ(SavedSetup({QStringLiteral("--setup"), file}), saved);
    // The shell is needed for the redirection. With "-" for both options, the setup comes in on
    // standard input and goes out on standard output.
    const ProgramRun piped =
        RunInShell(QStringLiteral("\"$ZEPHYL\" --setup - --save-setup - < ") + file);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, saved);
    // Written to a file through the file writer.
    const ProgramRun toFile = RunZephyl(
        {QStringLiteral("--setup"), file, QStringLiteral("--save-setup"), PathOf("again.zephyl")});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(Read(PathOf("again.zephyl")), saved);
}

TEST_F(SetupProgramTest, TheOtherOptionsOverrideTheSetup) {
    const QString file = Write("plot.zephyl", SavedSetup(kOptions));
    // The saved setup is read back, so these checks see what was in force after both sources were
    // applied: Marine replaces Fiery, and 40 levels replace 23.
    const SetupReading reading = ReadSetup(SavedSetup(
        {QStringLiteral("--setup"), file, QStringLiteral("--levels"), QStringLiteral("40"),
         QStringLiteral("--x=::5"), QStringLiteral("--scheme"), QStringLiteral("Marine")}));
    ASSERT_TRUE(reading.setup) << reading.problem;
    EXPECT_EQ(reading.setup->levels, "40");
    EXPECT_EQ(reading.setup->gridFields[kXMin], "-1");  // kept from the setup
    // --x=::5 has two empty parts, so only the 31 lines become 5 while the minimum of -1 remains.
    EXPECT_EQ(reading.setup->gridFields[kXLines], "5");
    EXPECT_EQ(reading.setup->scheme, 3);
    EXPECT_EQ(reading.setup->expression, "x*x-y");
}

// A preset with its anchors, and a colour map whose levels are not the anchors' mix.
TEST_F(SetupProgramTest, TheSamePlotFromOptionsAndFromTheirSetup) {
    const QStringList map = {QStringLiteral("--scheme"), QStringLiteral("viridis"),
                             QStringLiteral("--levels"), QStringLiteral("30")};
    for (const QStringList& options : {kOptions, map}) {
        // Opening for writing empties the file first, so the second pass does not find remains of
        // the first setup.
        const QString file = Write("plot.zephyl", SavedSetup(options));
        const ProgramRun fromOptions =
            RunZephyl(options + QStringList{QStringLiteral("--render"), PathOf("options.png")});
        const ProgramRun fromSetup = RunZephyl(
            {QStringLiteral("--setup"), file, QStringLiteral("--render"), PathOf("setup.png")});
        EXPECT_EQ(fromOptions.status, 0) << fromOptions.err;
        EXPECT_EQ(fromSetup.status, 0) << fromSetup.err;
        const std::string png = Read(PathOf("options.png"));
        // Without this, two empty files would count as the same plot.
        EXPECT_FALSE(png.empty());
        // The files are compared byte for byte, which is stricter than comparing pixels: it also
        // covers what the PNG stores besides them.
        EXPECT_EQ(Read(PathOf("setup.png")), png) << options.join(' ').toStdString();
    }
}

TEST_F(SetupProgramTest, ABadSetupIsRefusedBeforeAnythingRuns) {
    // 500 is over the upper limit of 200. The edit relies on the start-up setup having 100 levels;
    // if that changes, StartUpWith() reports the text it could not find.
    const QString bad = Write("bad.zephyl", StartUpWith("\"levels\": 100", "\"levels\": 500"));
    const struct {
        QString file;
        std::string message;
    } cases[] = {
        {bad, "zephyl: --setup: '" + bad.toStdString() + "': levels: 500 is not from 2 to 200\n"},
        {PathOf("missing.zephyl"), "zephyl: --setup: '" + PathOf("missing.zephyl").toStdString() +
                                       "': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunZephyl(
            {QStringLiteral("--setup"), c.file, QStringLiteral("--render"), PathOf("plot.png")});
        // A setup that cannot be read counts as a bad command line: status 2 and the pointer to
        // the help, with no plot written.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message + "Try 'zephyl --help'.\n");
        EXPECT_FALSE(QFile::exists(PathOf("plot.png")));
    }
}

TEST_F(SetupProgramTest, AKeyNotKnownGetsANoteAndTheRestIsApplied) {
    // The replacement changes the levels and slips in a second key, so one file shows both halves:
    // zoom is left out and the levels beside it still count.
    const QString file =
        Write("new.zephyl", StartUpWith("\"levels\": 100", "\"levels\": 30, \"zoom\": 2"));
    const ProgramRun run =
        RunZephyl({QStringLiteral("--setup"), file, QStringLiteral("--save-setup"), "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zephyl: note: '" + file.toStdString() +
                           "': zoom: not a setting of version 1; left out\n");
    // The comma is part of the search, so a value that merely begins with 30, such as 300, does
    // not match.
    EXPECT_NE(run.out.find("\"levels\": 30,"), std::string::npos) << run.out;
}

// As typed fields are: the setup opens, and Calculate refuses it.
TEST_F(SetupProgramTest, ASetupThatCannotBePlottedOpensAndCalculateRefusesIt) {
    // One setup has a bracket that is never closed, the other more lines than can be sampled. Both
    // are well formed as files.
    const std::string cases[] = {
        StartUpWith("\"expression\": \"ACOS(X*Y)\"", "\"expression\": \"sin(x\""),
        StartUpWith("\"lines\": \"100\"", "\"lines\": \"30000\""),
    };
    for (const std::string& text : cases) {
        const QString file = Write("plot.zephyl", text);
        // The text comes back unchanged, so opening a setup neither corrects nor drops a value
        // that Calculate will refuse.
        EXPECT_EQ(SavedSetup({QStringLiteral("--setup"), file}), text);
        const ProgramRun run = RunZephyl(
            {QStringLiteral("--setup"), file, QStringLiteral("--render"), PathOf("plot.png")});
        // Status 1, as the refusal comes from Calculate. The same 30000 lines given as
        // --x=0:1:30000 are refused as an option, with status 2.
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_EQ(run.err.rfind("zephyl: ", 0), 0u) << run.err;
        EXPECT_FALSE(QFile::exists(PathOf("plot.png")));
    }
}

// The parameters go into the setup the options make, and come back from it for the file runs,
// a --param of the same name overriding the setup's value.
TEST_F(SetupProgramTest, ParametersGoIntoTheSetupAndComeBackFromIt) {
    const QStringList grid = {QStringLiteral("--expression"), QStringLiteral("a*x + b"),
                              QStringLiteral("--x=1:2:2"), QStringLiteral("--y=0:0:1")};
    // The list is copied before the parameters are added, because grid is used once more below
    // without them.
    const std::string saved =
        SavedSetup(QStringList(grid) << QStringLiteral("--param") << QStringLiteral("b=0.5")
                                     << QStringLiteral("--param") << QStringLiteral("a=2"));
    // b was given first but a is written first: the names are sorted. The whole number 2 is
    // written as 2.0, and the parameters are the last key before the closing brace.
    EXPECT_NE(saved.find("  \"parameters\": {\n    \"a\": 2.0,\n    \"b\": 0.5\n  }\n}"),
              std::string::npos)
        << saved;
    const QString file = Write("parameters.zephyl", saved);
    const ProgramRun run = RunZephyl({QStringLiteral("--setup"), file, QStringLiteral("--param"),
                                      QStringLiteral("b=-1"), QStringLiteral("--csv"), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    // a = 2 comes from the setup and b = -1 from the command line instead of the saved 0.5: 2 * 1
    // - 1 is 1 and 2 * 2 - 1 is 3. With 0.5 the values would be 2.5 and 4.5.
    EXPECT_EQ(run.out, "x,y,z\n1,0,1\n2,0,3\n");
    // Without parameters, the setup has no such key.
    EXPECT_EQ(SavedSetup(grid).find("parameters"), std::string::npos);
}

}  // namespace
