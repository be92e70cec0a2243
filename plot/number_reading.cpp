/*
 * Scans a decimal number by hand to find where it ends, then leaves the conversion to
 * std::from_chars, which ignores the locale. The whole-text reading builds on that scan and
 * accepts only blanks after the number. The 16-bit count works on a double already read, rounding
 * before it checks the range.
 */
#include "plot/number_reading.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Where an exponent that starts at i ends; i itself when there is no complete exponent there.
size_t ExponentEnd(std::string_view text, size_t i) {
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return i;
    size_t p = i + 1;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    size_t digitsEnd = SkipDigits(text, p);
    // Without a digit after the "E" nothing of it is consumed: "2e+" reads as 2 and ends at the
    // "e".
    return digitsEnd > p ? digitsEnd : i;
}

// Decimal exponent of the leading significant digit of an unsigned number text; tells an overflow
// from an underflow when the conversion reports the value out of range.
long long MagnitudeOf(std::string_view number) {
    size_t point = number.find('.');
    size_t mantissaEnd = number.find_first_of("Ee");
    if (mantissaEnd == std::string_view::npos) mantissaEnd = number.size();
    // Without a "." the point stands just after the last mantissa digit.
    if (point == std::string_view::npos || point > mantissaEnd) point = mantissaEnd;
    long long exponent = 0;
    if (mantissaEnd < number.size()) {
        size_t p = mantissaEnd + 1;
        bool negative = number[p] == '-';
        if (number[p] == '+' || number[p] == '-') ++p;
        // The cap keeps a very long exponent from overflowing; by then its size has settled the
        // sign of the result.
        for (; p < number.size() && exponent < 1'000'000'000; ++p) {
            exponent = exponent * 10 + (number[p] - '0');
        }
        if (negative) exponent = -exponent;
    }
    size_t first = number.find_first_of("123456789");
    if (first == std::string_view::npos || first >= mantissaEnd) return 0;
    // "12.5e3" has its point at 2 and first digit at 0: place 1, plus 3 gives 4. "0.05" gives 1 -
    // 3 = -2.
    long long place = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    return place + exponent;
}

}  // namespace

ScannedNumber ScanLeadingNumber(std::string_view text) {
    ScannedNumber result;
    size_t start = SkipBlanks(text, 0);
    result.end = start;
    size_t i = start;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    size_t unsignedStart = i;
    i = SkipDigits(text, i);
    size_t digits = i - unsignedStart;
    if (i < text.size() && text[i] == '.') {
        size_t fractionEnd = SkipDigits(text, i + 1);
        digits += fractionEnd - (i + 1);
        i = fractionEnd;
    }
    // A lone sign or "." is no number, and end stays before it, just past the blanks.
    if (digits == 0) return result;
    i = ExponentEnd(text, i);

    // The sign is left out because from_chars accepts no leading "+".
    std::string_view number = text.substr(unsignedStart, i - unsignedStart);
    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    result.end = i;
    if (ec == std::errc::result_out_of_range) {
        // Out of range covers both extremes: "1e999" gives 999 and is too large, "1e-999" gives
        // -999 and becomes 0.
        if (MagnitudeOf(number) > 0) {
            result.outcome = NumberScan::TooLarge;
            return result;
        }
        value = 0;
    }
    result.outcome = NumberScan::Number;
    result.value = negative ? -value : value;
    return result;
}

std::optional<double> ParseWholeNumber(std::string_view text) {
    ScannedNumber scanned = ScanLeadingNumber(text);
    if (scanned.outcome != NumberScan::Number) return std::nullopt;
    if (SkipBlanks(text, scanned.end) != text.size()) return std::nullopt;
    return scanned.value;
}

std::optional<int16_t> CountOf(double number) {
    double rounded = RoundHalfEven(number);
    // Written as a negation so that NaN, which fails both comparisons, is refused before the cast.
    // Rounding comes first: 32767.5 becomes 32768 and is refused, while -32768.5 becomes -32768
    // and passes.
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max())) {
        return std::nullopt;
    }
    return static_cast<int16_t>(rounded);
}
