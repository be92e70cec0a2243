#pragma once
// What a setup gives a plot of it: the grid its fields describe and the colours of its levels,
// as the main window reads them from the same settings in its controls.
#include "plot/color_scale.h"
#include "plot/sampling.h"
#include "setup/setup.h"

// As the Calculate command reads the fields: the minimum, spacing and # of lines of each
// direction, by their leading numbers, a # of lines that is no count as 0; and Log Scale.
GridSettings GridSettingsOf(const Setup& setup);

// The colours of the levels the Levels text gives (100 for one the window resets): from the
// colour map while the levels are the map's, otherwise mixed from the anchors in the setup's
// mode.
LevelTables LevelTablesOf(const Setup& setup);
