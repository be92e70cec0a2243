#pragma once
// Sets the window's controls from the options, in the order a user would, each through the
// control's own handler, so every linkage between the controls applies as it does for a user.
#include <optional>
#include <string>

#include "app/command_line.h"

class FrmZephyl;

void ApplyOptions(FrmZephyl& form, const CommandLineOptions& options);

// What makes the grid in the fields unusable once the options are set, as one line naming the
// option; nullopt for a usable grid. The spacing is read back from its field, which shows 4
// decimals: a spacing that reads as 0 puts every line at the minimum.
std::optional<std::string> GridProblem(const FrmZephyl& form);
