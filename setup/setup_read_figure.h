#pragma once
// Reading the optional keys of what the figures and the exploring view draw: contour lines, the
// colour range and the view's range.
#include "setup/json_fields.h"
#include "setup/setup.h"

// Left out, no contour lines and the grid's own range. A fixed range under Log Scale needs
// values above 0, so logScale is read before.
void ReadFigureSettings(JsonFields& file, Setup& setup, std::vector<std::string>& notes);
