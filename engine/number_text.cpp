/*
 * Converts numbers to text and text to numbers. Writing goes through one general form at a fixed
 * digit count. Reading first scans the text by hand into a Numeral, which settles the syntax and
 * records the sign, cleaned digits and decimal size; only then does from_chars compute the
 * magnitude, and the sign is put back last. The recorded size later tells an overflow from an
 * underflow.
 */
#include "engine/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

template <typename T>
std::string GeneralForm(T value, int digits) {
    if (value == 0) return "0";  // also for -0, which would otherwise print as "-0"
    char buffer[48];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The pieces of a numeral, checked by hand so that words such as "inf" or "nan" are not numbers.
struct Numeral {
    bool negative = false;
    std::string digits;  // mantissa digits and point, ready for from_chars
    // Decimal exponent of the first non-zero digit, without the E part.
    int64_t leadingExponent = 0;
    bool allZero = true;
    int64_t exponent = 0;  // the E part, saturated
    bool hasExponent = false;
};

bool ScanMantissa(std::string_view text, size_t& i, Numeral& n) {
    int64_t intDigits = 0;
    int64_t leadingFracZeros = 0;
    bool seenDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        seenDigit = true;
        // Leading zeros are not counted, so 0012 has two integer digits and a leading exponent of
        // 1.
        if (text[i] != '0' || !n.allZero) ++intDigits;
        if (text[i] != '0') n.allZero = false;
        n.digits += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        n.digits += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            seenDigit = true;
            if (n.allZero && text[i] == '0') ++leadingFracZeros;
            if (text[i] != '0') n.allZero = false;
            n.digits += text[i];
        }
    }
    // For 1234 this is 3; for 0.001, with two zeros after the point, it is -3. It means nothing
    // when all digits are zero, a case ParseNumber settles before using it.
    n.leadingExponent = intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1);
    return seenDigit;
}

bool ScanExponent(std::string_view text, size_t& i, Numeral& n) {
    if (i >= text.size()) return true;
    const char c = text[i];
    // Another character is no error here: the position stays put, and ScanNumeral rejects whatever
    // is left over after trailing blanks.
    if (c != 'E' && c != 'e' && c != 'D' && c != 'd') return true;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i])) return false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Digits past the limit are still consumed but no longer added, so the value stays below
        // 10^10 and cannot overflow 64 bits.
        if (n.exponent < 1'000'000'000) n.exponent = n.exponent * 10 + (text[i] - '0');
    }
    if (negative) n.exponent = -n.exponent;
    n.hasExponent = true;
    return true;
}

bool ScanNumeral(std::string_view text, Numeral& n) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) n.negative = text[i++] == '-';
    if (!ScanMantissa(text, i, n) || !ScanExponent(text, i, n)) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i == text.size();
}

}  // namespace

std::string NumberText(double value) {
    return GeneralForm(value, 15);
}
std::string NumberText(float value) {
    return GeneralForm(value, 7);
}
std::string NumberText(int32_t value) {
    return std::to_string(value);
}

NumberParse ParseNumber(std::string_view text, double& value) {
    Numeral n;
    if (!ScanNumeral(text, n)) return NumberParse::NotNumber;
    // Zero is settled whatever its exponent, so 0E999 is 0 and not an overflow.
    if (n.allZero) {
        value = n.negative ? -0.0 : 0.0;
        return NumberParse::Ok;
    }
    std::string normal = n.digits;
    // Rebuilt with a plain e, since from_chars knows neither D exponents nor a plus sign: 1D+5
    // becomes 1e5.
    if (n.hasExponent) normal += 'e' + std::to_string(n.exponent);
    double magnitude = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike, so the decimal size decides: 0.001E400
        // gives -3 + 400 = 397 and overflows, while 1E-400 gives -400 and reads as 0.
        if (n.leadingExponent + n.exponent > 0) return NumberParse::Overflow;
        magnitude = 0;
    } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
        return NumberParse::NotNumber;
    }
    value = n.negative ? -magnitude : magnitude;
    return NumberParse::Ok;
}
