#pragma once
// The scanning routines of the compiler. Positions are 1-based in the work text, which ends with
// the end marker (one character of code 0).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dyn_value.h"

class Scanner {
  public:
    explicit Scanner(std::string_view workText) : text_(workText) {}

    // The character at a position; the end marker's code 0 outside the text.
    char At(int64_t pos) const {
        return pos >= 1 && pos <= static_cast<int64_t>(text_.size()) ? text_[pos - 1] : '\0';
    }
    int64_t EndMarkerPos() const { return static_cast<int64_t>(text_.size()); }

    void SkipBlanks(int64_t& pos) const;
    // A 32-bit integer or a double; raises EngineError for a literal that does not convert.
    DynValue ReadNumber(int64_t& pos) const;
    // Also skips the blanks after the name.
    std::string ReadName(int64_t& pos) const;
    // False when the closing delimiter is missing.
    bool ReadString(int64_t& pos, std::string& content) const;
    // An opcode of the operator range, or 0; advances past the symbol it matched.
    int16_t MatchOperator(int64_t& pos) const;

  private:
    std::string_view Slice(int64_t from, int64_t to) const {
        return text_.substr(from - 1, to - from);
    }

    std::string_view text_;
};

// For an upper-case name: a constant or function opcode, op::Not for "NOT", or 0.
int16_t FindFunction(std::string_view upperName);

inline bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetterChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
