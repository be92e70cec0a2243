#pragma once
// The one way the program reads a setup from a file, for the window's Open, a dropped file and the
// command line: a setup file today; the files that carry a setup of their own read here too.
#include <filesystem>

#include "setup/setup_file.h"

// The file's setup, or the one-line reason it is refused (nothing of a refused file is taken).
SetupReading OpenSetup(const std::filesystem::path& file);
