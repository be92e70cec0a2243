#pragma once
// Part of the engine's public interface: the one general number-to-text form (listing, "&", LEN,
// to-text) and the text-to-number reading.
#include <cstdint>
#include <string>
#include <string_view>

// 15 significant digits, whole numbers without a point, exponent form as in 1E+20 or 1E-05.
std::string NumberText(double value);
// 7 significant digits, otherwise as for doubles.
std::string NumberText(float value);
std::string NumberText(int32_t value);

enum class NumberParse { Ok, NotNumber, Overflow };

// Reads a whole text as a decimal number: blanks around it, an optional sign, digits with at most
// one ".", an optional exponent (E, e, D or d, optional sign, at least one digit). A value too
// small for a double reads as 0; one too large is Overflow.
NumberParse ParseNumber(std::string_view text, double& value);
