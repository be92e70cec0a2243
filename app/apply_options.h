#pragma once
// Sets the window's controls from the options, in the order a user would, each through the
// control's own handler, so every linkage between the controls applies as it does for a user.
#include "app/command_line.h"

class FrmZephyl;

void ApplyOptions(FrmZephyl& form, const CommandLineOptions& options);
