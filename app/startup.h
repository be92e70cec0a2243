#pragma once
// Starting Qt for either way of running, and the one line the program gives when it cannot.
#include <QApplication>
#include <memory>

// A closed standard stream gets a descriptor on which every use fails as on a closed one, so that
// no file opened later takes its number and receives what was meant for the stream.
void HoldClosedStandardStreams();

// For a run without a window: the offscreen platform, whatever the environment names, and only
// Qt's errors on standard error.
void ChooseOffscreenPlatform();

// For a run with the window: false, after one line on standard error, when no display is named.
bool DisplayNamed();

// The application, with the program's name and version, and its icon for a window. When its
// platform cannot start (a display that does not answer, say), prints one line and ends the
// program with status 1.
std::unique_ptr<QApplication> StartApplication(char* programName, bool withWindow);
