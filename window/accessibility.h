#pragma once
// The window for keyboard and screen-reader users: accessible names, the Tab order, and
// descriptions of the plot and the legend that follow their readouts.
class FrmZephyl;
class QAbstractButton;

// Enter clicks the button while it has the focus, as Space does. (A push button's own Enter
// handling would also draw it as the default button, which the window never shows.)
void ClickOnEnter(QAbstractButton* button);

// Every input named as a sighted user reads it beside the control; labels become buddies.
void NameControls(FrmZephyl& form);

// Tab goes through each page top to bottom, left to right, then Calculate and the plot.
void SetReadingOrder(FrmZephyl& form);

// Keeps the descriptions of the plot and the legend equal to their readouts and the z range.
void DescribeReadouts(FrmZephyl& form);
