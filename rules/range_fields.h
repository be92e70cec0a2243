#pragma once
// Whether a range typed into the grid fields keeps its points apart: the spacing field shows the
// spacing through NumString, and a spacing that reads back as 0 samples every line at one place.
#include <optional>
#include <string>

// The spacing field's text once the minimum and maximum fields hold these numbers, with this
// number in the # of lines field: "" for fewer than two lines.
std::string SpacingFieldText(double minimum, double maximum, double lines);

// Why the range cannot go into the fields of one direction ("x" or "y") as it is: the spacing
// its lines would get reads back as 0, with the largest number of lines that would do, if any.
// None when it can.
std::optional<std::string> RangeFieldsRefusal(const std::string& direction, double minimum,
                                              double maximum, double lines);
