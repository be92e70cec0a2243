// The setup file as a user handles it in the window: Ctrl+O, Ctrl+S and Ctrl+Shift+S with their
// file dialogs answered by typing a name, the same items in the plot's menu, a file dropped on the
// window, the refusal of a bad file, and the caption that names the file while idle.
#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <string>

#include "plot_menu_fixture.h"
#include "setup/embedded_setup.h"
#include "setup/setup.h"
#include "setup/setup_file.h"
#include "tests/setup/setup_printer.h"

namespace {

const QString kIdle = QStringLiteral("Plot a Mathematical Function");
const QString kDrawn = QStringLiteral("Create Grid from Math Function");

class SetupFileMenuTest : public PlotMenuTest {
  protected:
    // A key of the window, pressed with the focus in the expression field, and the name typed
    // into the file dialog it opens, if any.
    void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& fileName = {}) {
        user.Expect({}, fileName);
        user.dialogSeen = false;
        form->activateWindow();  // back from the last dialog
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->TxtExpression->setFocus();
        QTest::keyClick(form->TxtExpression, key, modifiers);
    }
    void PressOpen(const QString& fileName) { PressKeys(Qt::Key_O, Qt::ControlModifier, fileName); }
    void PressSave(const QString& fileName = {}) {
        PressKeys(Qt::Key_S, Qt::ControlModifier, fileName);
    }
    void PressSaveAs(const QString& fileName) {
        PressKeys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, fileName);
    }
    ::Setup FileSetup(const QString& path) const {
        const SetupReading reading = ReadSetup(FileText(path));
        EXPECT_TRUE(reading.setup) << reading.problem;
        return reading.setup.value_or(::Setup{});
    }
    void WriteFile(const QString& path, const std::string& text) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // A setup unlike the window's at the start, written to `name` in the folder.
    QString WriteOtherSetup(const char* name) {
        ::Setup setup = form->CurrentSetup();
        setup.expression = "x^2-y";
        setup.gridFields[kXLines] = "31";
        setup.levels = "24";
        setup.logScale = true;
        WriteFile(InDir(name), WriteSetup(setup));
        other = setup;
        return InDir(name);
    }
    // Sends the drag of the URLs and, when the window takes it, their drop.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = form->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        return drop.isAccepted();
    }
    ::Setup other;
};

TEST_F(SetupFileMenuTest, SaveAsWritesTheControlsSetupAndSaveThenWritesThereWithoutAsking) {
    Retype(form->TxtExpression, "x*y+1");
    PressSaveAs(InDir("mine"));  // no extension: .zephyl added
    EXPECT_TRUE(user.dialogSeen);
    EXPECT_EQ(user.suggestedName, QStringLiteral("setup.zephyl"));
    EXPECT_EQ(FileSetup(InDir("mine.zephyl")), form->CurrentSetup());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("mine.zephyl - ") + kIdle);

    Retype(form->TxtExpression, "x-y");
    PressSave();
    EXPECT_FALSE(user.dialogSeen);
    EXPECT_EQ(FileSetup(InDir("mine.zephyl")).expression, "x-y");

    // Save As offers the file's own name, and then works on the new file.
    PressSaveAs(InDir("other.zephyl"));
    EXPECT_EQ(user.suggestedName, QStringLiteral("mine.zephyl"));
    EXPECT_EQ(user.dialogFolder, dir.path());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other.zephyl - ") + kIdle);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SetupFileMenuTest, TheFirstSaveAsksForAName) {
    PressSave(InDir("first"));
    EXPECT_TRUE(user.dialogSeen);
    EXPECT_EQ(FileSetup(InDir("first.zephyl")), form->CurrentSetup());
    EXPECT_EQ(form->SetupFile(), InDir("first.zephyl"));
}

TEST_F(SetupFileMenuTest, OpenSetsTheControlsAndCalculatesNothing) {
    const QString path = WriteOtherSetup("other.zephyl");
    PressOpen(path);
    EXPECT_TRUE(user.dialogSeen);
    EXPECT_EQ(form->CurrentSetup(), other);
    EXPECT_EQ(form->LastGrid(), nullptr);  // the user presses Calculate
    EXPECT_EQ(form->windowTitle(), QStringLiteral("other.zephyl - ") + kIdle);
    EXPECT_TRUE(messages.texts.empty());
    // Save writes back to the file opened.
    Retype(form->TxtExpression, "y");
    PressSave();
    EXPECT_FALSE(user.dialogSeen);
    EXPECT_EQ(FileSetup(path).expression, "y");
}

// A plot or figure the program wrote carries its setup, so Open offers such files and takes them.
TEST_F(SetupFileMenuTest, OpenTakesTheSetupAPictureCarries) {
    WriteOtherSetup("other.zephyl");
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(&buffer, "PNG"));
    WriteFile(InDir("plot.png"),
              PngWithSetup(std::string_view(png.constData(), static_cast<size_t>(png.size())),
                           WriteSetup(other)));
    PressOpen(InDir("plot.png"));
    EXPECT_TRUE(user.dialogSeen);
    ASSERT_FALSE(user.nameFilters.isEmpty());
    EXPECT_TRUE(user.nameFilters.constFirst().contains(QStringLiteral("*.png")));
    EXPECT_EQ(form->CurrentSetup(), other);
    EXPECT_TRUE(messages.texts.empty());
}

// During a run the window shows the specified progress captions; once idle, the file's name again.
TEST_F(SetupFileMenuTest, TheCaptionNamesTheFileOnlyWhileIdle) {
    PressOpen(WriteOtherSetup("other.zephyl"));
    QStringList captions;
    QObject::connect(form.get(), &QWidget::windowTitleChanged,
                     [&captions](const QString& title) { captions << title; });
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    ASSERT_NE(form->LastGrid(), nullptr);
    ASSERT_GE(captions.size(), 2);
    EXPECT_EQ(captions.takeLast(), QStringLiteral("other.zephyl - ") + kDrawn);
    for (const QString& caption : captions) {
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Calculating Grid...")) ||
                    caption.startsWith(QStringLiteral("Drawing plot...")))
            << caption.toStdString();
    }
}

TEST_F(SetupFileMenuTest, ABadFileIsRefusedWithItsReasonAndNothingIsApplied) {
    std::string text = WriteSetup(form->CurrentSetup());
    const std::string levels = "\"levels\": " + form->TxtLevels->Text();
    ASSERT_NE(text.find(levels), std::string::npos) << text;
    text.replace(text.find(levels), levels.size(), "\"levels\": 500");
    const QString bad = InDir("bad.zephyl");
    WriteFile(bad, text);
    Retype(form->TxtExpression, "x+y");
    const ::Setup before = form->CurrentSetup();
    PressOpen(bad);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              "Could not open \"" + bad.toStdString() + "\": levels: 500 is not from 2 to 200");
    EXPECT_EQ(form->CurrentSetup(), before);
    EXPECT_EQ(form->windowTitle(), kIdle);
    EXPECT_TRUE(form->SetupFile().isEmpty());  // Save still asks for a name
}

TEST_F(SetupFileMenuTest, AKeyNotKnownIsNamedAndTheRestOpens) {
    WriteOtherSetup("newer.zephyl");
    std::string text = WriteSetup(other);
    text.insert(text.find("\"expression\""), "\"zoom\": 2,\n  ");
    WriteFile(InDir("newer.zephyl"), text);
    PressOpen(InDir("newer.zephyl"));
    EXPECT_EQ(form->CurrentSetup(), other);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              "Opened \"" + InDir("newer.zephyl").toStdString() + "\", leaving out:");
    EXPECT_EQ(messages.details[0], "zoom: not a setting of version 1; left out");
}

TEST_F(SetupFileMenuTest, AFailedSaveIsReportedAndNamesNoFile) {
    const QString path = InDir("missing/setup.zephyl");
    PressSaveAs(path);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Could not write \"" + path.toStdString() + "\": ", 0), 0u)
        << messages.texts[0];
    EXPECT_TRUE(form->SetupFile().isEmpty());
    EXPECT_EQ(form->windowTitle(), kIdle);
}

TEST_F(SetupFileMenuTest, AFileDroppedOnTheWindowOpens) {
    const QString path = WriteOtherSetup("dropped.zephyl");
    // Remote files and several files at once are not taken.
    EXPECT_FALSE(Drop({QUrl(QStringLiteral("https://example.org/a.zephyl"))}));
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    EXPECT_TRUE(form->SetupFile().isEmpty());
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(path)}));
    EXPECT_EQ(form->CurrentSetup(), other);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("dropped.zephyl - ") + kIdle);
    EXPECT_EQ(form->LastGrid(), nullptr);
}

TEST_F(SetupFileMenuTest, ThePlotMenuOffersTheSetupItemsBeforeAnyPlot) {
    const QString path = WriteOtherSetup("menu.zephyl");
    RightClickPlot(QStringLiteral("Open Setup…"), path);
    for (const char* item : {"Open Setup…", "Save Setup", "Save Setup As…"}) {
        EXPECT_TRUE(user.enabled[QString::fromUtf8(item)]) << item;
    }
    EXPECT_EQ(form->CurrentSetup(), other);
    Retype(form->TxtExpression, "x");
    RightClickPlot(QStringLiteral("Save Setup"));
    EXPECT_EQ(FileSetup(path).expression, "x");
    RightClickPlot(QStringLiteral("Save Setup As…"), InDir("copy"));
    EXPECT_EQ(FileSetup(InDir("copy.zephyl")).expression, "x");
}

}  // namespace
