#pragma once
// Reading the members of one JSON object with the types and values a setup allows. The first
// fault throws SetupFault with the message the file is refused with: "path.key: reason".
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::json;

struct SetupFault {
    std::string message;
};

// A value as a message shows it: its JSON text, escaped, cut short when long.
std::string Shown(const Json& value);
// A key, and a text for a message line of its own, the same way.
std::string KeyShown(std::string_view key);
std::string LineShown(std::string_view text);

class JsonFields {
  public:
    // path: the object's place in the file ("x"), "" for the file itself.
    JsonFields(const Json& object, std::string path);

    std::string Text(std::string_view key);  // a string without control characters
    bool Flag(std::string_view key);
    int64_t Whole(std::string_view key);
    int64_t Whole(std::string_view key, int64_t low, int64_t high);
    int32_t Color(std::string_view key);
    // The index of the value in names, which it must equal exactly.
    int Choice(std::string_view key, std::span<const std::string_view> names);
    std::vector<int32_t> Colors(std::string_view key, std::size_t count);
    JsonFields Object(std::string_view key);
    // A number, whole or not, as a double; one beyond the doubles' range is refused.
    double Number(std::string_view key);
    double Number(std::string_view key, double low, double high);
    // The value of a key that may take more than one type; the caller checks it.
    const Json& Value(std::string_view key) { return Member(key); }
    // Whether the object has the key, which is then no longer unknown.
    bool Has(std::string_view key);
    // The object's keys, in the order its JSON library holds them (sorted by their bytes).
    std::vector<std::string> Keys() const;

    // A note for each key that was never asked for ("zoom: not a setting of version 1; left
    // out"), added to notes.
    void NoteUnknownKeys(std::vector<std::string>& notes) const;

    [[noreturn]] void Refuse(std::string_view key, std::string_view reason) const;

  private:
    const Json& Member(std::string_view key);
    std::string PathOf(std::string_view key) const;

    const Json& object_;
    std::string path_;
    std::set<std::string, std::less<>> asked_;
};
