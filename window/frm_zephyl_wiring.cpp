// Which handler each control's events run.
#include <QPushButton>

#include "window/accessibility.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/color_button.h"
#include "window/toolkit/drop_down_list.h"
#include "window/toolkit/picture_box.h"
#include "window/toolkit/tab_container.h"
#include "window/toolkit/text_box.h"

// Needs the controls to exist, as it dereferences their pointers. An assignment to an "on…" member
// replaces the handler there, whereas connect adds one, so a second call would make a click on
// "Calculate" run its handler twice.
void FrmZephyl::ConnectHandlers() {
    SSTab1->onMouseMove = [this](int b, int s, float x, float y) { SSTab1_MouseMove(b, s, x, y); };
    CmbEquations->onClick = [this] { CmbEquations_Click(); };
    // The key goes on by reference, so a change the handler makes to it reaches the text box; a
    // by-value parameter would lose it.
    TxtLevels->onKeyPress = [this](int16_t& keyAscii) { TxtLevels_KeyPress(keyAscii); };
    TxtLevels->onLostFocus = [this] { TxtLevels_LostFocus(); };
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // The expression box has no handler of its own: Enter there presses "Calculate".
    connect(TxtExpression, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    Picture1->onMouseMove = [this](int b, int s, float x, float y) {
        Picture1_MouseMove(b, s, x, y);
    };
    Piccolor->onMouseMove = [this](int b, int s, float x, float y) {
        Piccolor_MouseMove(b, s, x, y);
    };
    ConnectGridFields();
    ConnectColorControls();
    ConnectPlotExplore();
    DescribeReadouts(*this);
}

// The index is captured by value because the lambda outlives the loop; index 4, for example,
// reports the Y-direction minimum.
void FrmZephyl::ConnectGridFields() {
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i) {
        Text1[i]->onChange = [this, i] { Text1_Change(i); };
        Text1[i]->onKeyPress = [this, i](int16_t& keyAscii) { Text1_KeyPress(i, keyAscii); };
    }
}

void FrmZephyl::ConnectColorControls() {
    CmbColorSchemes->onClick = [this] { CmbColorSchemes_Click(); };
    CmbMix->onClick = [this] { CmbMix_Click(); };
    connect(CmdReverse, &QPushButton::clicked, this, [this] { CmdReverse_Click(); });
    // The number passed on is the button's place in the anchors table, not on screen: 0 is blue
    // and 4 is yellow. Each entry of pic1 must already hold a button.
    for (int k = 0; k < static_cast<int>(pic1.size()); ++k) {
        connect(pic1[k], &QAbstractButton::clicked, this, [this, k] { pic1_Click(k); });
    }
    PicHoleColor->onClick = [this] { PicHoleColor_Click(); };
}
