#pragma once
// The plain rules of the grid settings fields: reading their numbers, the count conversion, the
// exponent expansion and the key filter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The eight grid fields, by their index in the field array: minimum, maximum, spacing and # of
// lines of the X direction, then of the Y direction.
enum GridField : int {
    kXMin,
    kXMax,
    kXSpacing,
    kXLines,
    kYMin,
    kYMax,
    kYSpacing,
    kYLines,
    kGridFieldCount
};

// The number the text begins with, after leading blanks: sign, digits with at most one ".",
// optional E[sign]digits. 0 when the text begins with no number, and also when the number is too
// large for a double (the reading fails, so what it would set keeps its initial 0).
double LeadingNumber(std::string_view text);

// As LeadingNumber, but nullopt when the number is too large for a double.
std::optional<double> TryLeadingNumber(std::string_view text);

// For a text with an "E": a plain decimal text (no exponent) of m * 10^e, m the leading number of
// the part before the first E and e that of the part after it; the text reads back, as a leading
// number, as exactly that value. nullopt without an E or when the value is too large for a double.
std::optional<std::string> ExpandExponent(std::string_view text);

// The key filter: KeyAscii when the key may go into a field holding NumText, 0 to discard it.
int16_t CheckNum(int16_t KeyAscii, std::string_view NumText);

// How many characters of MainString equal the one character SearchFor (0 when SearchFor is not
// exactly one character); at most 32767.
int16_t NumInStr(std::string_view SearchFor, std::string_view MainString);
