#pragma once
// The two ways the program runs: with its window, or without one, writing files.
#include "app/command_line.h"

class FrmZephyl;

// Writes the setup when asked; presses Calculate on the window, which is never shown, and writes
// the files the options name (no Calculate for a setup alone).
// Returns the exit status: 0, or 1 after one line on standard error (a refusal, a failed write).
int RenderToFiles(FrmZephyl& form, const CommandLineOptions& options);

// Shows the window, presses Calculate once it is shown when asked to, and runs the event loop
// until the window is closed. A refusal of that Calculate ends the program with status 1.
int RunWindow(FrmZephyl& form, const CommandLineOptions& options);
