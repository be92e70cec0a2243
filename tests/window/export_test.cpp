// The plot's context menu, opened with a right click and used as a user does: copy the plot,
// save it, export the grid values, and the message for a file that cannot be written.
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "calculate_fixture.h"
#include "figure_size_answerer.h"
#include "plot/grid_csv.h"
#include "plot_menu_fixture.h"
#include "setup/setup_file.h"
#include "window/frm_zephyl.h"

namespace {

// These labels both pick the item to trigger and index user.enabled, so they must match the menu's
// text exactly, including the single "…" character.
const QString kCopy = QStringLiteral("Copy Plot");
const QString kSave = QStringLiteral("Save Plot As…");
const QString kExport = QStringLiteral("Export Grid Values…");

TEST_F(PlotMenuTest, ItemsAreDisabledUntilACalculateHasDrawnAPlot) {
    RightClickPlot(kCopy);
    // Subscripting a map with a label it lacks yields false, so without this check a missing
    // export item would pass as a disabled one.
    ASSERT_TRUE(user.enabled.count(kExport));
    EXPECT_FALSE(user.enabled[kCopy]);
    EXPECT_FALSE(user.enabled[kSave]);
    EXPECT_FALSE(user.enabled[kExport]);
    Calculate("sin(");  // refused: still nothing drawn
    EXPECT_EQ(messages.texts.size(), 1u);
    RightClickPlot({});
    EXPECT_FALSE(user.enabled[kExport]);
    Calculate("x*y");
    RightClickPlot({});
    EXPECT_TRUE(user.enabled[kCopy]);
    EXPECT_TRUE(user.enabled[kSave]);
    EXPECT_TRUE(user.enabled[kExport]);
}

TEST_F(PlotMenuTest, CopyPutsThePlotImageOnTheClipboard) {
    Calculate("x*y");
    // Emptied first, so that the image compared below can only come from the menu item.
    QGuiApplication::clipboard()->clear();
    RightClickPlot(kCopy);
    // QImage's comparison also depends on the pixel format, so the clipboard's image is brought to
    // RGB32 first.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), Plot());
}

TEST_F(PlotMenuTest, SaveWritesPngByDefaultAndTheFormatOfTheExtension) {
    // Minimum, maximum and line count for x, then for y: 21 lines from -5 to 5 lie 0.5 apart, so
    // one falls on x = 0, where 1/x has no value.
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("1/x");
    struct Case {
        const char* typed;
        const char* written;
        QByteArray format;
    };
    // A name without an extension gains ".png"; "plot.JPG" keeps its capitals on disk and still
    // selects JPEG.
    for (const Case& c : {Case{"plot", "plot.png", "png"}, Case{"plot.bmp", "plot.bmp", "bmp"},
                          Case{"plot.JPG", "plot.JPG", "jpeg"}}) {
        RightClickPlot(kSave, InDir(c.typed));
        EXPECT_TRUE(user.dialogSeen);
        QImageReader reader(InDir(c.written));
        EXPECT_EQ(reader.format(), c.format) << c.written;
        if (c.format != "jpeg") {  // lossy
            EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), Plot());
        }
    }
    EXPECT_TRUE(messages.texts.empty());
}

// What the saved plot and figure claim is the setup that drew them, not the fields as edited
// since; the grid values stay plain.
TEST_F(PlotMenuTest, SavedFilesCarryTheSetupOfTheirPlot) {
    // Must exist before the figure is saved: its timer finds the modal size dialog and presses
    // Return, and without it nothing here would close that dialog.
    const FigureSizeAnswerer sizes;
    SetGrid("-5", "5", "21", "-5", "5", "21");
    Calculate("x*y");
    // Taken before the expression is edited, so a file that stored the edited field, x+y, would
    // differ from it.
    const ::Setup drawn = form->CurrentSetup();
    form->TxtExpression->SetText("x+y");
    RightClickPlot(kSave, InDir("plot.png"));
    RightClickPlot(QStringLiteral("Save Figure As…"), InDir("figure.svg"));
    RightClickPlot(kExport, InDir("grid.csv"));
    for (const char* name : {"plot.png", "figure.svg"}) {
        const SetupReading reading = ReadSetupFile(InDir(name).toStdString());
        ASSERT_TRUE(reading.setup) << name << ": " << reading.problem;
        EXPECT_EQ(*reading.setup, drawn) << name;
    }
    EXPECT_EQ(FileText(InDir("grid.csv")).find("zephyl"), std::string::npos);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PlotMenuTest, ExportWritesTheGridOfTheLastCalculate) {
    SetGrid("-1", "1", "3", "0", "1", "2");
    Calculate("x*y");
    SetGrid("-1", "1", "3", "0", "1", "2");
    // The second calculation replaces the first: a file still holding x*y would have z = 1 at x =
    // 1, y = 1 but z = 0 at x = 1, y = 0, where 1/x gives 1 for both.
    Calculate("1/x");
    RightClickPlot(kExport, InDir("grid"));
    // Three x values times two y values give six rows, with y running fastest. At x = 0 the row
    // stays but its z is empty. The typed name "grid" gained ".csv".
    EXPECT_EQ(FileText(InDir("grid.csv")), "x,y,z\n-1,0,-1\n-1,1,-1\n0,0,\n0,1,\n1,0,1\n1,1,1\n");
    SetGrid("-2", "2", "50", "-2", "2", "70");
    Calculate("x*y");
    RightClickPlot(kExport, InDir("big.csv"));
    ASSERT_NE(form->LastGrid(), nullptr);
    EXPECT_EQ(FileText(InDir("big.csv")), CsvOf(*form->LastGrid()));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PlotMenuTest, AFileThatCannotBeWrittenIsNamedInAMessage) {
    Calculate("x*y");
    // A plain file used as a folder makes the writes below fail whatever the user's permissions,
    // which a read-only folder would not do for an administrator.
    QFile regular(InDir("regular"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    const QString targets[] = {InDir("regular/plot.png"), InDir("regular/grid.csv")};
    RightClickPlot(kSave, targets[0]);
    RightClickPlot(kExport, targets[1]);
    ASSERT_EQ(messages.texts.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const std::string start = "Could not write \"" + targets[k].toStdString() + "\": ";
        // rfind with position 0 matches only at the start of the text; the size check after it
        // demands that some reason follows the colon.
        EXPECT_EQ(messages.texts[k].rfind(start, 0), 0u) << messages.texts[k];
        EXPECT_GT(messages.texts[k].size(), start.size());
        EXPECT_EQ(messages.titles[k], "Zephyl");
    }
    // The failed writes must leave nothing behind, neither a partial file nor a temporary one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("regular")});
}

// A dialog opens where the last file was written, not where a write failed (such a folder may be
// one the dialog cannot even look into), and offers a name.
TEST_F(PlotMenuTest, DialogsOfferANameAndOpenWhereTheLastFileWasWritten) {
    const FigureSizeAnswerer sizes;  // Save Figure As… asks the size after the file
    Calculate("x*y");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept")));
    QFile regular(InDir("regular"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    const QString kept = QFileInfo(InDir("kept")).absoluteFilePath();
    struct Step {
        QString item;
        QString typed;
        QString offered;
        QString folder;  // where the dialog opened; empty: not checked
    };
    // The order matters, as each step's folder depends on the writes before it. The first save
    // makes "kept" the folder for all three items, and failures in "regular" don't move it. The
    // successful figure.png then moves it to the temporary folder itself, which the last step
    // sees.
    const Step steps[] = {
        {kSave, InDir("kept/plot.png"), QStringLiteral("plot.png"), {}},
        {kSave, InDir("regular/plot.png"), QStringLiteral("plot.png"), kept},
        {kExport, InDir("regular/grid.csv"), QStringLiteral("grid.csv"), kept},
        {kExport, InDir("kept/grid.csv"), QStringLiteral("grid.csv"), kept},
        {kSave, InDir("regular/plot.png"), QStringLiteral("plot.png"), kept},
        {QStringLiteral("Save Figure As…"), InDir("regular/figure.png"),
         QStringLiteral("figure.png"), kept},
        {QStringLiteral("Save Figure As…"), InDir("figure.png"), QStringLiteral("figure.png"),
         kept},
        {kExport, InDir("grid.csv"), QStringLiteral("grid.csv"),
         QFileInfo(dir.path()).absoluteFilePath()},
    };
    for (const Step& step : steps) {
        // Names the step in any failure inside the loop, since all steps share the same checks.
        SCOPED_TRACE(step.typed.toStdString());
        RightClickPlot(step.item, step.typed);
        EXPECT_EQ(user.suggestedName.toStdString(), step.offered.toStdString());
        if (!step.folder.isEmpty()) {
            EXPECT_EQ(user.dialogFolder.toStdString(), step.folder.toStdString());
        }
    }
    // Four steps aim into "regular": two plots, one grid and one figure.
    EXPECT_EQ(messages.texts.size(), 4u);  // the writes into "regular" failed
    EXPECT_TRUE(QFile::exists(InDir("kept/plot.png")));
    EXPECT_TRUE(QFile::exists(InDir("kept/grid.csv")));
}

}  // namespace
