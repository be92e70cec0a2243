#pragma once
// Reading the numbers typed into the settings fields, and turning a number into a 16-bit count.
// Shared by the grid fields and the colour scale; independent of the locale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class NumberScan : uint8_t { Number, NoNumber, TooLarge };

struct ScannedNumber {
    NumberScan outcome = NumberScan::NoNumber;
    double value = 0;  // 0 unless outcome is Number; a value too small for a double reads as 0
    size_t end = 0;    // just past the number, or past the leading blanks when there is none
};

// The number a text begins with, after blanks: an optional sign, digits with at most one ".", and
// an optional exponent of "E" (or "e"), an optional sign and at least one digit. Reading stops at
// the first character that cannot continue the number.
ScannedNumber ScanLeadingNumber(std::string_view text);

// The whole text as one number (blanks around it allowed); nullopt for anything else in the text,
// for an empty text and for a value too large for a double.
std::optional<double> ParseWholeNumber(std::string_view text);

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4). The default
// rounding mode, which the program never changes, sends halves to even.
inline double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

// RoundHalfEven as a signed 16-bit count; nullopt outside -32768..32767 and for NaN.
std::optional<int16_t> CountOf(double number);
