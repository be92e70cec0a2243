// The toolkit adapter: the behaviours the window's handlers rely on.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/key_ascii.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/text_box.h"

namespace {

// A write from code calls onChange before SetText returns, which is why the result can be checked
// on the very next line. The handler is attached after the first write, so "5" is not among the
// texts seen.
TEST(TextBoxTest, CodeSetRaisesChangeBeforeReturningAndEqualTextRaisesNone) {
    QWidget host;
    TextBox box(&host);
    box.SetText("5");
    std::vector<std::string> seen;
    box.onChange = [&] { seen.push_back(box.Text()); };
    box.SetText("7");
    ASSERT_EQ(seen, std::vector<std::string>{"7"});
    // Writing the text that is already there is no change. Handlers that write to each other's
    // boxes can settle because of this.
    box.SetText("7");
    EXPECT_EQ(seen.size(), 1u);
}

// Writing "e" enters the handler, which writes "E" and so enters it again; the inner call ends
// before the outer one goes on. The outer call therefore leaves with "E", not the "e" it came in
// with. If changes were queued, "leave E" would come before "enter E".
TEST(TextBoxTest, WriteFromInsideTheChangeHandlerNestsAndFinishesFirst) {
    QWidget host;
    TextBox box(&host);
    std::vector<std::string> order;
    box.onChange = [&] {
        order.push_back("enter " + box.Text());
        if (box.Text() == "e") box.SetText("E");
        order.push_back("leave " + box.Text());
    };
    box.SetText("e");
    EXPECT_EQ(order, (std::vector<std::string>{"enter e", "enter E", "leave E", "leave E"}));
}

TEST(TextBoxTest, TypingLimitStopsKeysButNotCodeWrites) {
    QWidget host;
    TextBox box(&host);
    // The limit applies to keys only: of six typed digits four stay, while the much longer text
    // written by code is kept whole.
    box.SetMaxTypedLength(4);
    QTest::keyClicks(&box, "123456");
    EXPECT_EQ(box.Text(), "1234");
    box.SetText("1000000000000000000000000000000");
    EXPECT_EQ(box.Text(), "1000000000000000000000000000000");
}

TEST(TextBoxTest, KeyCodeZeroDiscardsTheKeyAndOthersPass) {
    QWidget host;
    TextBox box(&host);
    std::vector<int16_t> codes;
    // The code is passed by reference, and the handler answers through it: 0 drops the character,
    // and a value left alone lets it in. The handler sees "x" before dropping it, so "x" is in the
    // codes but not in the text.
    box.onKeyPress = [&](int16_t& code) {
        codes.push_back(code);
        if (code == 'x') code = 0;
    };
    QTest::keyClicks(&box, "axb");
    QTest::keyClick(&box, Qt::Key_Left);  // moves the caret, types nothing: not offered
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(codes, (std::vector<int16_t>{'a', 'x', 'b'}));
}

TEST(TextBoxTest, ClipboardKeysWorkWhereTheHandlerLetsThemThrough) {
    QWidget host;
    TextBox box(&host);
    // A handler that changes nothing must not get in the way of pasting, whichever of the two key
    // pairs is used.
    box.onKeyPress = [](int16_t&) {};
    QGuiApplication::clipboard()->setText("x!");
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier},
                                         std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        box.SetText("5");
        // Puts the caret behind the "5", so the pasted text has to follow it.
        box.SetSelStart(1);
        QTest::keyClick(&box, key, modifiers);
        EXPECT_EQ(box.Text(), "5x!") << key;
    }
}

TEST(KeyAsciiTest, ControlLettersAndEditingKeysHaveTheirClassicCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<int16_t> code;
    };
    // A control letter's code is its place in the alphabet: C is 3, V is 22 and X is 24.
    // Shift+Insert, Ctrl+Insert and Shift+Delete share the codes for paste, copy and cut. Delete
    // alone has no code, even though its event carries the text "\x7f".
    const std::vector<Case> cases{
        {Qt::Key_C, Qt::ControlModifier, "c", 3},  // QTest sends "c", X11 "\x03"
        {Qt::Key_V, Qt::ControlModifier, "\x16", 22},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
        {Qt::Key_E, Qt::ShiftModifier, "E", 'E'},
        {Qt::Key_Comma, Qt::NoModifier, ",", ','},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", std::nullopt},
        {Qt::Key_Home, Qt::NoModifier, "", std::nullopt},
        {Qt::Key_Insert, Qt::ShiftModifier, "", 22},  // the other clipboard keys
        {Qt::Key_Insert, Qt::ControlModifier, "", 3},
        {Qt::Key_Delete, Qt::ShiftModifier, "\x7f", 24},
    };
    for (const Case& c : cases) {
        // The event is built by hand so that its text can be set freely, including the forms that
        // differ between platforms.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(KeyAsciiOf(event), c.code) << c.key;
    }
}

TEST(DropDownListTest, AddingSelectsNothingAndCodeSetsAlwaysClick) {
    QWidget host;
    DropDownList list(&host);
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.AddItem("a");
    list.AddItem("b");
    // -1 stands for no selection; filling the list leaves it so and runs no handler.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.onClick = [&] {
        ++clicks;
        EXPECT_EQ(list.ListIndex(), 1);  // the index is set when the handler runs
    };
    list.SetListIndex(1);
    // Selecting the same entry again still clicks, unlike a text box, which ignores equal text.
    // Code that sets the index must expect the handler to run each time.
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.ItemText(0), "a");
}

class PictureBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.resize(200, 200);
        // The host is the parent and deletes the box, so the fixture keeps a plain pointer.
        box = new PictureBox(&host);
        box->setGeometry(10, 10, 104, 54);  // 100 x 50 inside the 2-pixel border
        host.show();
        // Grabbing pixels and moving the pointer need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // Reads what is painted on the widget, border included, hence the shift by 2. Image() holds
    // the picture without the border.
    QRgb ShownPixel(int x, int y) { return box->grab().toImage().pixel(x + 2, y + 2); }

    QWidget host;
    PictureBox* box = nullptr;
};

TEST_F(PictureBoxTest, BoxesDrawnInUserCoordinatesSurviveRepaintAndResize) {
    box->SetBackColor(0xFFFFFF);
    // Left, top, width and height: x runs from -5 to 5, and the negative height takes y from 5 at
    // the top down to -5.
    box->SetScale(-5, 5, 10, -10);        // y grows upward
    // On 100 x 50 pixels this covers the left 50 columns and the upper 25 rows. The pixel at (10,
    // 10) is inside, (60, 10) lies to the right of it and (10, 40) below it. Red is the low byte
    // of the colour.
    box->FillBox(-5, 5, 0, 0, 0x0000FF);  // upper left quarter, red
    EXPECT_EQ(box->Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(box->Image().size(), QSize(100, 50));
    EXPECT_EQ(box->Image().pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(box->Image().pixel(60, 10), qRgb(255, 255, 255));
    EXPECT_EQ(box->Image().pixel(10, 40), qRgb(255, 255, 255));
    box->Refresh();
    EXPECT_EQ(ShownPixel(10, 10), qRgb(255, 0, 0));
    // The picture drawn before must outlast a change of size, without being drawn again.
    box->resize(124, 64);
    box->repaint();
    EXPECT_EQ(ShownPixel(10, 10), qRgb(255, 0, 0));
    box->Clear();
    EXPECT_EQ(box->Image().pixel(10, 10), qRgb(255, 255, 255));
}

TEST_F(PictureBoxTest, ZeroExtentIsRefusedAndPreviousKept) {
    box->SetScale(1, 2, 3, 4);
    // The new left edge is taken, but the zero width and height are ignored, so 3 and 4 from the
    // first call remain.
    box->SetScale(7, 8, 0, 0);
    EXPECT_EQ(box->Scale().left, 7.0f);
    EXPECT_EQ(box->Scale().width, 3.0f);
    EXPECT_EQ(box->Scale().height, 4.0f);
}

TEST_F(PictureBoxTest, PointerMovesWithoutButtonArriveInUserCoordinates) {
    box->SetScale(0, 100, 1, -100);
    // Starting from -1, which the move cannot produce, shows whether the handler ran at all.
    float seenX = -1, seenY = -1;
    int seenButton = -1;
    box->onMouseMove = [&](int button, int, float x, float y) {
        seenButton = button;
        seenX = x;
        seenY = y;
    };
    // Inside the border this is pixel (50, 25) of 100 x 50, the middle: x = 0 + 0.5 * 1 = 0.5 and
    // y = 100 - 0.5 * 100 = 50.
    QTest::mouseMove(box, QPoint(2 + 50, 2 + 25));
    EXPECT_EQ(seenButton, 0);
    EXPECT_FLOAT_EQ(seenX, 0.5f);
    EXPECT_FLOAT_EQ(seenY, 50.0f);
}

TEST(ColorButtonTest, ShowsItsBackColour) {
    QWidget host;
    ColorButton button(&host);
    button.setGeometry(0, 0, 37, 16);
    // The low byte is red and the next is green; both are full, which makes yellow. Read in the
    // usual RGB order it would be cyan.
    button.SetBackColor(0x00FFFF);  // yellow
    host.show();
    EXPECT_EQ(button.grab().toImage().pixel(18, 8), qRgb(255, 255, 0));
    EXPECT_EQ(button.BackColor(), 0x00FFFF);
}

}  // namespace
