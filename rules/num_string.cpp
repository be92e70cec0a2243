#include "rules/num_string.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// A numeric picture such as "0.0#" (1 fixed, 1 optional fraction digit) or "0.00E+00".
struct Picture {
    int fixedDigits;
    int optionalDigits;
    bool scientific;
};

// ln 10 held in single precision: slightly above ln 10, so the brackets start just above the
// powers.
constexpr float kLn10Float = 2.30258509299404568402f;
constexpr double kLn10Single = kLn10Float;

constexpr std::array<double, 5> kBracketStarts = {1, 2, 3, 5, 6};

// Pictures for the brackets A < 1, 1 <= A < 2, 2 <= A < 3, 3 <= A < 5, 5 <= A < 6, 6 <= A.
constexpr std::array<std::array<Picture, 6>, 3> kPictures = {{
    {{{4, 0, false}, {1, 1, false}, {0, 1, false}, {0, 0, false}, {2, 0, true}, {2, 0, true}}},
    {{{5, 0, false}, {2, 1, false}, {1, 1, false}, {0, 1, false}, {2, 0, true}, {2, 0, true}}},
    {{{6, 0, false}, {3, 1, false}, {2, 1, false}, {1, 1, false}, {1, 0, false}, {3, 0, true}}},
}};

std::optional<Picture> PictureFor(double a, uint8_t nspace) {
    if (nspace >= kPictures.size() || std::isnan(a)) return std::nullopt;
    size_t bracket = 0;
    while (bracket < kBracketStarts.size() && a >= kBracketStarts[bracket]) ++bracket;
    return kPictures[nspace][bracket];
}

std::string Formatted(double magnitude, const Picture& picture) {
    // Wide enough for any double in fixed notation.
    std::array<char, 400> buffer;
    auto format = picture.scientific ? std::chars_format::scientific : std::chars_format::fixed;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format,
                                picture.fixedDigits + picture.optionalDigits);
    std::string text(buffer.data(), result.ptr);
    for (int i = 0; i < picture.optionalDigits && !text.empty() && text.back() == '0'; ++i) {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

}  // namespace

std::string NumString(double Num, uint8_t nspace, uint8_t nformat) {
    bool negative = Num < 0;
    if (negative) Num = -Num;
    if (Num == 0) return "0.000";
    if (nformat != 0) return "";

    double a = std::log(Num) / kLn10Single;
    std::optional<Picture> picture = PictureFor(a, nspace);
    std::string text = picture ? Formatted(Num, *picture) : std::string();
    if (negative) text.insert(text.begin(), '-');
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
