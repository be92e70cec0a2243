/*
 * Reads numbers out of the settings fields' text and filters the keys typed into them. Number
 * reading goes through TryLeadingNumber, which reports a number too large for a double as nullopt;
 * LeadingNumber turns that into 0, while ExpandExponent gives up on it. CheckNum works on a
 * trimmed, upper-case copy of the field's text. No state is kept between calls.
 */
#include "rules/grid_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/ascii_case.h"
#include "plot/number_reading.h"

namespace {

// Editing and movement keys reach the filter as character codes too, so they must be let through.
constexpr int16_t kBackspace = 8;
constexpr int16_t kTab = 9;
constexpr int16_t kEnter = 13;

// Upper case lets one search for 'E' find an exponent typed in either case. Text of blanks alone
// becomes empty.
std::string TrimmedUpper(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return AsciiUpperCase(text.substr(first, last - first + 1));
}

bool IsLetThrough(int16_t key) {
    if (key >= '0' && key <= '9') return true;
    switch (key) {
        case 'e':
        case 'E':
        case '.':
        case '-':
        case ',':
        case kBackspace:
        case kTab:
        case kEnter:
            return true;
        default:
            return false;
    }
}

// A "-" may follow the first "-" only as the sign of an exponent.
bool MinusAllowed(const std::string& text) {
    size_t minus = text.find('-');
    if (minus == std::string::npos) return true;
    return minus > 0 && text[minus - 1] == 'E';
}

}  // namespace

double LeadingNumber(std::string_view text) {
    return TryLeadingNumber(text).value_or(0);
}

std::optional<double> TryLeadingNumber(std::string_view text) {
    ScannedNumber scanned = ScanLeadingNumber(text);
    if (scanned.outcome == NumberScan::TooLarge) return std::nullopt;
    return scanned.value;
}

std::optional<std::string> ExpandExponent(std::string_view text) {
    size_t e = text.find_first_of("Ee");
    if (e == std::string_view::npos) return std::nullopt;
    std::optional<double> mantissa = TryLeadingNumber(text.substr(0, e));
    std::optional<double> exponent = TryLeadingNumber(text.substr(e + 1));
    if (!mantissa || !exponent) return std::nullopt;
    // "1.5E3" gives 1.5 * 10^3 = 1500. Two readable parts can still overflow together, hence the
    // check that follows.
    double value = *mantissa * std::pow(10.0, *exponent);
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0) value = 0;  // no "-0"
    // Wide enough for any double in plain decimal notation.
    std::array<char, 400> buffer;
    // Without a precision, to_chars writes the shortest digits that read back as exactly this
    // double.
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

int16_t CheckNum(int16_t KeyAscii, std::string_view NumText) {
    std::string text = TrimmedUpper(NumText);
    switch (KeyAscii) {
        case '.':
            if (text.find('.') != std::string::npos) return 0;
            break;
        case '-':
            if (!MinusAllowed(text)) return 0;
            break;
        case 'e':
        case 'E':
            // An exponent needs something before it, and only one is accepted.
            if (NumInStr("E", text) > 0 || text.empty()) return 0;
            break;
        default:
            break;
    }
    return IsLetThrough(KeyAscii) ? KeyAscii : 0;
}

int16_t NumInStr(std::string_view SearchFor, std::string_view MainString) {
    if (SearchFor.size() != 1) return 0;
    int count = 0;
    for (char c : MainString) {
        // Counting stops at 32767 so that the cast below cannot change the value.
        if (c == SearchFor[0] && count < std::numeric_limits<int16_t>::max()) ++count;
    }
    return static_cast<int16_t>(count);
}
