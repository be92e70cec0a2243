#pragma once
// The printable form of a compiled program.
#include <string>

#include "engine/program.h"

// Each entry preceded by one blank: symbols, variable names, numbers in the general number form and
// strings in quotes that survive reading back.
std::string ProgramListing(const CompiledProgram& program);
