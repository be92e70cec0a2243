/*
 * Reads a JSON object's members by key and refuses a wrong type or value by throwing SetupFault
 * with the key's path. The getters look keys up through Member, which also records them in asked_;
 * NoteUnknownKeys reports the keys not recorded there, so it has to run after the reading is done.
 * A nested object gets a reader with a record of its own and must be asked for its unknown keys
 * separately.
 */
#include "setup/json_fields.h"

#include <cmath>
#include <limits>

#include "plot/parameters.h"
#include "rules/echoed_text.h"
#include "setup/color_text.h"
#include "setup/setup_file.h"

namespace {

// Enough to recognise a value; a message stays one short line.
constexpr std::size_t kShownBytes = 40;
constexpr std::size_t kLineBytes = 200;

// The length of the longest start of text within `bytes` that ends on a character boundary.
std::size_t WholeCharacters(std::string_view text, std::size_t bytes) {
    // Past this return, bytes is below text.size(), so text[bytes] in the loop is in range.
    if (text.size() <= bytes) return text.size();
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    // "aé" is the bytes 61 C3 A9: with a limit of 2, text[2] is the continuation byte A9 and
    // text[1] is not one, so 1 is returned and the é is dropped whole.
    return bytes;
}

// The limit counts bytes before escaping, so the result can be longer than `bytes`.
std::string Shortened(std::string_view text, std::size_t bytes) {
    const std::size_t kept = WholeCharacters(text, bytes);
    return Escaped(text.substr(0, kept)) + (kept < text.size() ? "..." : "");
}

bool HoldsControlCharacter(std::string_view text) {
    for (char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// UTF-16 units of a UTF-8 text: two for a character beyond U+FFFF (a four-byte sequence).
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A character is counted at its first byte: é (C3 A9) adds 1, a character starting with F0
        // adds 2.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string ChoiceList(std::span<const std::string_view> names) {
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Three names give "a", "b" or "c".
        if (k > 0) list += k + 1 == names.size() ? " or " : ", ";
        list += Shown(Json(std::string(names[k])));
    }
    return list;
}

}  // namespace

std::string Shown(const Json& value) {
    // The replace handler keeps dump from throwing on invalid UTF-8, which would otherwise surface
    // as an exception other than SetupFault.
    return Shortened(value.dump(-1, ' ', false, Json::error_handler_t::replace), kShownBytes);
}

std::string KeyShown(std::string_view key) {
    return Shortened(key, kShownBytes);
}

std::string LineShown(std::string_view text) {
    return Shortened(text, kLineBytes);
}

// The object is held by reference: the JSON tree must outlive this reader and the ones Object
// makes from it.
JsonFields::JsonFields(const Json& object, std::string path)
    : object_(object), path_(std::move(path)) {}

std::string JsonFields::PathOf(std::string_view key) const {
    const std::string name = KeyShown(key);
    return path_.empty() ? name : path_ + "." + name;
}

void JsonFields::Refuse(std::string_view key, std::string_view reason) const {
    throw SetupFault{PathOf(key) + ": " + std::string(reason)};
}

const Json& JsonFields::Member(std::string_view key) {
    asked_.emplace(key);
    const auto found = object_.find(key);
    if (found == object_.end()) Refuse(key, "missing");
    return *found;
}

std::string JsonFields::Text(std::string_view key) {
    const Json& value = Member(key);
    if (!value.is_string()) Refuse(key, Shown(value) + " is not a text");
    std::string text = value.get<std::string>();
    if (HoldsControlCharacter(text)) Refuse(key, Shown(value) + " holds a control character");
    if (const std::size_t length = Utf16Length(text); length > kMaxSetupTextLength) {
        Refuse(key, "a text of " + std::to_string(length) +
                        " characters, more than a field holds (" +
                        std::to_string(kMaxSetupTextLength) + ")");
    }
    return text;
}

bool JsonFields::Flag(std::string_view key) {
    const Json& value = Member(key);
    if (!value.is_boolean()) Refuse(key, Shown(value) + " is not true or false");
    return value.get<bool>();
}

int64_t JsonFields::Whole(std::string_view key) {
    const Json& value = Member(key);
    if (!value.is_number_integer()) Refuse(key, Shown(value) + " is not a whole number");
    // The library stores a parsed non-negative whole number as unsigned; without this check
    // 9223372036854775808 would turn negative in get<int64_t>. One beyond 64 unsigned bits is
    // parsed as floating-point and already refused above.
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        Refuse(key, Shown(value) + " is too large");
    }
    return value.get<int64_t>();
}

int64_t JsonFields::Whole(std::string_view key, int64_t low, int64_t high) {
    const int64_t number = Whole(key);
    if (number < low || number > high) {
        Refuse(key, std::to_string(number) + " is not from " + std::to_string(low) + " to " +
                        std::to_string(high));
    }
    return number;
}

int32_t JsonFields::Color(std::string_view key) {
    const Json& value = Member(key);
    // The type is checked before get, which throws the library's own exception for a non-string.
    const auto color = value.is_string() ? ColorFromText(value.get<std::string>()) : std::nullopt;
    if (!color) Refuse(key, Shown(value) + " is not a colour #RRGGBB");
    return *color;
}

// A caller may cast the index to an enum, as ReadBody does for MixMode, so the order of names
// matters.
int JsonFields::Choice(std::string_view key, std::span<const std::string_view> names) {
    const Json& value = Member(key);
    if (value.is_string()) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (value.get<std::string>() == names[k]) return static_cast<int>(k);
        }
    }
    Refuse(key, Shown(value) + " is not one of " + ChoiceList(names));
}

std::vector<int32_t> JsonFields::Colors(std::string_view key, std::size_t count) {
    const Json& value = Member(key);
    const std::string counted = std::to_string(count) + " colours #RRGGBB";
    if (!value.is_array()) Refuse(key, Shown(value) + " is not a list of " + counted);
    if (value.size() != count) {
        Refuse(key, "a list of " + std::to_string(value.size()) + ", not of " + counted);
    }
    std::vector<int32_t> colors;
    for (std::size_t k = 0; k < count; ++k) {
        const Json& item = value[k];
        const auto color = item.is_string() ? ColorFromText(item.get<std::string>()) : std::nullopt;
        if (!color) {
            // Thrown directly, not through Refuse, so that the index, counted from 0, can follow
            // the path: "anchors[2]: ...".
            throw SetupFault{PathOf(key) + "[" + std::to_string(k) + "]: " + Shown(item) +
                             " is not a colour #RRGGBB"};
        }
        colors.push_back(*color);
    }
    return colors;
}

JsonFields JsonFields::Object(std::string_view key) {
    const Json& value = Member(key);
    if (!value.is_object()) Refuse(key, Shown(value) + " is not an object {...}");
    return JsonFields(value, PathOf(key));
}

double JsonFields::Number(std::string_view key) {
    const Json& value = Member(key);
    if (!value.is_number()) Refuse(key, Shown(value) + " is not a number");
    const double number = value.get<double>();
    // A NaN would pass the range check in the other overload, as both comparisons are false for
    // it.
    if (!std::isfinite(number)) Refuse(key, Shown(value) + " is beyond the range of a double");
    return number;
}

double JsonFields::Number(std::string_view key, double low, double high) {
    const double number = Number(key);
    if (number < low || number > high) {
        Refuse(key, ShortestNumberText(number) + " is not from " + ShortestNumberText(low) +
                        " to " + ShortestNumberText(high));
    }
    return number;
}

// Unlike in Member, an absent key is no fault here, so a caller can test for an optional one
// before reading it.
bool JsonFields::Has(std::string_view key) {
    if (!object_.contains(key)) return false;
    asked_.emplace(key);
    return true;
}

std::vector<std::string> JsonFields::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object_.items()) keys.push_back(key);
    return keys;
}

void JsonFields::NoteUnknownKeys(std::vector<std::string>& notes) const {
    for (const auto& [key, value] : object_.items()) {
        if (!asked_.contains(key)) {
            notes.push_back(PathOf(key) + ": not a setting of version " +
                            std::to_string(kSetupVersion) + "; left out");
        }
    }
}
