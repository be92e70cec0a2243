#pragma once
// gtest shows a Setup as its file's text.
#include <ostream>

#include "setup/setup.h"
#include "setup/setup_file.h"

inline void PrintTo(const Setup& setup, std::ostream* out) {
    *out << "\n" << WriteSetup(setup);
}
