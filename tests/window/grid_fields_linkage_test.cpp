// The grid fields typed into as a user does: linkage between the fields and the key filter.
#include <QClipboard>
#include <QGuiApplication>
#include <vector>

#include "window_fixture.h"

namespace {

class GridFieldsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ShowPage(0);
        // X from -5 to 5 with 21 lines, as the cases below start from.
        Retype(form->Text1[3], "21");
        Retype(form->Text1[0], "-5");
        Retype(form->Text1[1], "5");
        ASSERT_EQ(Field(2), "0.5000");
    }
    std::vector<std::string> YFields() const { return {Field(4), Field(5), Field(6), Field(7)}; }
};

struct TypedCase {
    int field;
    const char* typed;
    const char* shown;  // the typed field afterwards
    int otherField;
    const char* other;       // the field it drives
    int firstField = -1;     // typed before, when set
    const char* first = "";  // what it is typed to
};

TEST_F(GridFieldsTest, TypedValuesDriveTheLinkedField) {
    const TypedCase cases[] = {
        {3, "11", "11", 2, "1.0000"},
        {3, "2", "2", 2, "10.0000"},
        {3, "2.", "2", 2, "10.0000"},  // rewritten to the whole number at once
        {3, "1", "1", 2, "0.5000"},    // below two lines the spacing stays
        {3, "0", "0", 2, "0.5000"},
        {2, "0.25", "0.25", 3, "41"},
        {2, "3", "3", 3, "4"},
        {2, "0", "0", 3, ""},
        {2, "0.", "0.", 3, ""},
        {2, "0.2", "0.2", 3, "51"},
        {1, "-5", "-5", 2, ""},  // maximum not above minimum
        {1, "-7", "-7", 2, ""},
        {1, "1E2", "1E2", 2, "5.2500"},  // the text stays, the linkage uses 100
        {1, "1e2", "1E2", 2, "5.2500"},
        {1, "1E", "1E", 2, "0.3000"},  // the 1 set the spacing; the open exponent nothing
        {0, "-", "-", 2, "0.5000"},
        {1, "7", "7", 2, "12.0", 3, "2"},  // two lines still give a spacing
        {0, "-3", "-3", 2, "8.0000", 3, "2"},
        {2, "1", "1", 3, "32767", 1, "32761"},  // the most lines a count holds
        {2, "1", "1", 3, "21", 1, "32762"},     // one more does not fit: the old text stays
    };
    const std::vector<std::string> yBefore = YFields();
    for (const TypedCase& c : cases) {
        SetUp();
        SCOPED_TRACE(std::string("Text1(") + std::to_string(c.field) + ") := " + c.typed);
        if (c.firstField >= 0) Retype(form->Text1[c.firstField], c.first);
        Retype(form->Text1[c.field], c.typed);
        EXPECT_EQ(Field(c.field), c.shown);
        EXPECT_EQ(Field(c.otherField), c.other);
        EXPECT_EQ(form->Text1[c.field]->cursorPosition(), static_cast<int>(Field(c.field).size()));
        EXPECT_EQ(YFields(), yBefore);
    }
}

TEST_F(GridFieldsTest, EmptyingAFieldChangesNothingElse) {
    const std::vector<std::string> before{Field(0), Field(1), Field(2), Field(3)};
    for (int i = 0; i < 4; ++i) {
        form->Text1[i]->setFocus();
        form->Text1[i]->selectAll();
        QTest::keyClick(form->Text1[i], Qt::Key_Backspace);
        EXPECT_EQ(Field(i), "");
        for (int k = 0; k < 4; ++k) {
            if (k == i) continue;
            EXPECT_EQ(Field(k), before[k]) << "after emptying " << i;
        }
        form->Text1[i]->SetText(before[i]);
    }
}

TEST_F(GridFieldsTest, PastedHalfLinesRoundToEven) {
    form->Text1[3]->selectAll();
    form->Text1[3]->insert("2.5");  // the way a paste from the context menu arrives
    EXPECT_EQ(Field(3), "2");
    form->Text1[3]->selectAll();
    form->Text1[3]->insert("3.5");
    EXPECT_EQ(Field(3), "4");
    EXPECT_EQ(Field(2), "3.3333");
}

TEST_F(GridFieldsTest, SpacingIgnoresTheOrderOfMinimumAndMaximum) {
    Retype(form->Text1[0], "5");
    Retype(form->Text1[1], "-5");
    Retype(form->Text1[2], "0.25");
    EXPECT_EQ(Field(3), "-39");
}

TEST_F(GridFieldsTest, SpacingThatIsNotWhollyANumberLeavesTheLines) {
    // 0.5 would give the same 21 lines; 0.25 would give 41.
    for (const char* pasted : {"0.5-1", "0.25-1"}) {
        form->Text1[2]->selectAll();
        form->Text1[2]->insert(pasted);
        EXPECT_EQ(Field(3), "21") << pasted;
    }
}

TEST_F(GridFieldsTest, YFieldsFollowTheSameRulesAndLeaveXAlone) {
    Retype(form->Text1[7], "21");
    Retype(form->Text1[4], "-5");
    Retype(form->Text1[5], "5");
    const std::vector<std::string> x{Field(0), Field(1), Field(2), Field(3)};
    EXPECT_EQ(Field(6), "0.5000");
    Retype(form->Text1[6], "0.25");
    EXPECT_EQ(Field(7), "41");
    Retype(form->Text1[7], "11");
    EXPECT_EQ(Field(6), "1.0000");
    Retype(form->Text1[5], "1E2");
    EXPECT_EQ(Field(5), "1E2");
    EXPECT_EQ(Field(6), "10.5");
    EXPECT_EQ((std::vector<std::string>{Field(0), Field(1), Field(2), Field(3)}), x);
}

TEST_F(GridFieldsTest, AHugeExponentIsWrittenInFullAndRestored) {
    // The expansion (31 digits) is longer than the typing limit and must not be cut.
    Retype(form->Text1[1], "1E30");
    EXPECT_EQ(Field(1), "1E30");
    EXPECT_NE(Field(2), "");
    EXPECT_NE(Field(2), "0.5000");
}

struct KeyCase {
    const char* before;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* after;
};

TEST_F(GridFieldsTest, KeyFilterLetsThroughOnlyWhatANumberNeeds) {
    const KeyCase cases[] = {
        {"1.5", Qt::Key_Period, Qt::NoModifier, "1.5"},
        {"", Qt::Key_Minus, Qt::NoModifier, "-"},
        {"5", Qt::Key_Minus, Qt::NoModifier, "5-"},
        {"-5", Qt::Key_Minus, Qt::NoModifier, "-5"},
        {"1E", Qt::Key_Minus, Qt::NoModifier, "1E-"},
        {"", Qt::Key_E, Qt::ShiftModifier, ""},
        {"1E5", Qt::Key_E, Qt::NoModifier, "1E5"},
        {"12", Qt::Key_X, Qt::NoModifier, "12"},
        {"12", Qt::Key_Space, Qt::NoModifier, "12"},
        {"12", Qt::Key_A, Qt::ControlModifier, "12"},
        {"12", Qt::Key_Comma, Qt::NoModifier, "12,"},
        {"12", Qt::Key_Backspace, Qt::NoModifier, "1"},
    };
    TextBox* box = form->Text1[0];
    for (const KeyCase& c : cases) {
        box->setFocus();
        box->SetText(c.before);
        box->SetSelStart(static_cast<int>(box->text().size()));
        QTest::keyClick(box, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(box->Text(), c.after) << "key " << c.key << " into '" << c.before << "'";
    }
}

TEST_F(GridFieldsTest, ClipboardKeysHaveNoEffect) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_C, Qt::ControlModifier},      {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},      {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
    };
    TextBox* box = form->Text1[3];
    for (const auto& k : keys) {
        QGuiApplication::clipboard()->setText("x!");
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, k.key, k.modifiers);
        EXPECT_EQ(Field(3), "21") << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "x!")
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }
}

TEST_F(GridFieldsTest, TypingStopsAtTwelveCharacters) {
    Retype(form->Text1[0], "-1234567890123");
    EXPECT_EQ(Field(0), "-12345678901");
}

}  // namespace
