#pragma once
// Starting Qt for either way of running, and the one line the program gives when it cannot.
#include <QApplication>
#include <memory>

// A closed standard stream gets a descriptor on which every use fails as on a closed one, so that
// no file opened later takes its number and receives what was meant for the stream.
void HoldClosedStandardStreams();

// Whether the files of a run without a window show text: a figure or a surface does; a plot
// image, a CSV and a setup do not.
enum class FileText { Drawn, None };

// For a run without a window: a platform that needs no display, whatever the environment names,
// one without fonts when no file shows text, and only Qt's errors on standard error.
void ChooseFilePlatform(FileText text);

// For a run with the window: false, after one line on standard error, when no display is named.
bool DisplayNamed();

// The application, with the program's name and version, and its icon for a window. When its
// platform cannot start (a display that does not answer, say), prints one line and ends the
// program with status 1.
std::unique_ptr<QApplication> StartApplication(char* programName, bool withWindow);

// Ends a run without a window once its files are written: standard output and error flushed, the
// status given, and no teardown of the window and of Qt, which the system's own at exit makes
// needless (about a millisecond of a 10 x 10 run). Built with AddressSanitizer it returns the
// status instead, for the usual teardown: its leak check counts what Qt frees only there.
int EndFileRun(int status);
