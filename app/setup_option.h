#pragma once
// The file of --setup, read once every option has been: a file that cannot be read or that is
// refused is the option's problem, reported as a bad value is.
#include <optional>
#include <string>

#include "app/command_line.h"

// Fills o.setup and o.setupNotes from o.setupFile ("-" is standard input), and adds the setup's
// parameters to o.parameters where no --param gave them; nothing without one.
std::optional<std::string> ReadSetupOption(CommandLineOptions& o);
