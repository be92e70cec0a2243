#pragma once
// What the exploring view and a file run say beside the picture: why the text on show is not the
// one typed, and which names the function reads as nothing.
#include <string>
#include <vector>

#include "rules/expression_refusal.h"

// The refusal as the window gives it: "Error in expression", then the detail. The fault's hints
// go beside it, where the view gives its notes.
std::vector<std::string> RefusalNotice(const CompileFault& fault);

// "ex is not x or y: it counts as 0", or for several names "a, b and ex are not x or y: they
// count as 0"; empty for none.
std::string NotXOrYNote(const std::vector<std::string>& names);
