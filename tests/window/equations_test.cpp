// Choosing a pre-defined equation writes the expression and the grid range; the spacings follow
// from the unchanged 100 lines.
#include "window_fixture.h"

namespace {

// Picks each entry of the equation list and checks the text, range and spacing it writes into the
// form. Ranges are compared as text, so their spelling counts too. The 100 lines enclose 99 gaps,
// so a range of 10 gives 10 / 99 = 0.1010 and one of 2.5 gives 0.0253.
struct EquationCase {
    int index;
    const char* text;
    const char* xMin;
    const char* xMax;
    const char* xSpacing;
    const char* yMin;
    const char* yMax;
    const char* ySpacing;
};

const EquationCase kEquations[] = {
    {0, "Sin(x^2 + Y^2) / (x^2 + Y^2)", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {1, "COS(SIN(X*Y)) + SIN(COS(X/Y))", "1", "3", "0.0202", "1", "3", "0.0202"},
    {2, "3*X*Y - X*X*X - Y*Y*Y", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {3, "((Y*Y <=1) + (X*X >1)) * SIN(X-Y)", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {4, "COS(4*(SIN(X) + COS(Y)))", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {5, "Y * (Y-1) * (Y-1.1) - 10*X*X*(X*X-1)", "-1", "1", "0.0202", "1", "4", "0.0303"},
    {6, "ACOS(X*Y)", "-2", "2", "0.0404", "-2", "2", "0.0404"},
    {7, "POW(POW(X, -LOG(Y)), POW(Y, -LOG(X)))", "0", "1", "0.0101", "0", "1", "0.0101"},
    {8, "ATAN(POW(X, Y))", "0", "2.5", "0.0253", "0", "2.5", "0.0253"},
    {9, "SIN(X*Y)", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {10, "COS(X*Y)", "-5", "5", "0.1010", "-5", "5", "0.1010"},
    {11, "TAN(X*Y)", "-5", "5", "0.1010", "-5", "5", "0.1010"},
};

TEST_F(WindowTest, EachEquationSetsItsRangeAndTheSpacingsFollow) {
    ShowPage(0);
    // Going through the list from the last one makes every -5..5 row follow another range.
    for (int k = 11; k >= 0; --k) {
        // As 5 and 12 share no factor, each row comes up exactly once, beginning 7, 2, 9, 4.
        const EquationCase& c = kEquations[(k * 5) % 12];  // a shuffled order
        Pick(form->CmbEquations, c.index);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(form->CmbEquations->ListIndex(), c.index);
        EXPECT_EQ(form->TxtExpression->Text(), c.text);
        EXPECT_EQ(Field(0), c.xMin);
        EXPECT_EQ(Field(1), c.xMax);
        EXPECT_EQ(Field(2), c.xSpacing);
        // An equation leaves the line counts alone, and the spacings rest on that.
        EXPECT_EQ(Field(3), "100");
        EXPECT_EQ(Field(4), c.yMin);
        EXPECT_EQ(Field(5), c.yMax);
        EXPECT_EQ(Field(6), c.ySpacing);
        EXPECT_EQ(Field(7), "100");
    }
}

TEST_F(WindowTest, PickingTheShownEquationAgainRestoresItsText) {
    ShowPage(0);
    // Both the text and the X maximum are changed by hand while the list selection stays. The pick
    // must write them again even though the chosen index does not change.
    Retype(form->TxtExpression, "x+y");
    Retype(form->Text1[1], "9");
    Pick(form->CmbEquations, 6);
    EXPECT_EQ(form->TxtExpression->Text(), "ACOS(X*Y)");
    EXPECT_EQ(Field(1), "2");
}

}  // namespace
