/*
 * Cuts the compiler's work text into numbers, names, strings and operator symbols. Each reader
 * starts at the position it is given and, on success, leaves it just past what it consumed, so
 * calls can follow one another. The caller picks the reader from the character at hand. A bad
 * number throws, an unclosed string returns false, and an unmatched symbol returns 0.
 */
#include "engine/scanner.h"

#include "engine/ascii_case.h"
#include "engine/engine_error.h"
#include "engine/number_text.h"
#include "engine/op_table.h"

namespace {

bool IsExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Call it only with a failed parse: Ok would be thrown as a ConversionFailure too.
[[noreturn]] void RaiseFor(NumberParse parse) {
    throw EngineError(parse == NumberParse::Overflow ? EngineErrorKind::Overflow
                                                     : EngineErrorKind::ConversionFailure);
}

}  // namespace

void Scanner::SkipBlanks(int64_t& pos) const {
    while (At(pos) == ' ') ++pos;
}

// The decimal point alone decides the kind: 1E3 gives the integer 1000 and 1.0E3 a double. A whole
// literal beyond 32 bits raises Overflow and does not become a double.
DynValue Scanner::ReadNumber(int64_t& pos) const {
    const int64_t start = pos;
    while (IsDigitChar(At(pos))) ++pos;
    const bool decimal = At(pos) == '.';
    if (decimal) {
        ++pos;
        while (IsDigitChar(At(pos))) ++pos;
    }
    const int64_t mantissaEnd = pos;
    int64_t exponentDigits = pos;
    if (IsExponentLetter(At(pos))) {
        ++pos;
        if (At(pos) == '+' || At(pos) == '-') ++pos;
        exponentDigits = pos;
        while (IsDigitChar(At(pos))) ++pos;
    }
    double value = 0;
    if (!decimal) {
        // A whole-number literal converts as a whole, exponent included, and rounds to an integer.
        const NumberParse parse = ParseNumber(Slice(start, pos), value);
        if (parse != NumberParse::Ok) RaiseFor(parse);
        int32_t integer = 0;
        if (RoundToInt32(value, integer) != DynStatus::Ok) RaiseFor(NumberParse::Overflow);
        return DynValue(integer);
    }
    // An exponent letter without digits counts as no exponent, and "." alone reads as 0.
    std::string literal(Slice(start, mantissaEnd));
    if (literal == ".") literal = "0";
    // Puts e in place of the letter read, so 1.5D+3 becomes 1.5e+3. For 1.5E, pos equals
    // exponentDigits and nothing is appended.
    if (pos > exponentDigits) literal.append("e").append(Slice(mantissaEnd + 1, pos));
    const NumberParse parse = ParseNumber(literal, value);
    if (parse != NumberParse::Ok) RaiseFor(parse);
    return DynValue(value);
}

std::string Scanner::ReadName(int64_t& pos) const {
    const int64_t start = pos;
    while (IsDigitChar(At(pos)) || IsLetterChar(At(pos)) || At(pos) == '_') ++pos;
    std::string name(Slice(start, pos));
    SkipBlanks(pos);
    return name;
}

bool Scanner::ReadString(int64_t& pos, std::string& content) const {
    const int64_t start = pos;
    const char quote = At(pos);
    bool doubled = false;
    for (;;) {
        ++pos;
        if (pos >= EndMarkerPos()) return false;
        if (At(pos) != quote) continue;
        ++pos;
        if (At(pos) != quote) break;
        doubled = true;
    }
    // Leaves out both delimiters. For 'a''b' the slice is a''b, and the loop below shortens it to
    // a'b.
    const std::string_view inside = Slice(start + 1, pos - 1);
    content.clear();
    for (size_t i = 0; i < inside.size(); ++i) {
        content += inside[i];
        if (doubled && inside[i] == quote) ++i;  // a doubled delimiter stands for one
    }
    return true;
}

int16_t Scanner::MatchOperator(int64_t& pos) const {
    const COpTable& table = StandardOpTable();
    // The first match wins, so <> and <= need lower opcodes than <. The range has to exclude empty
    // symbols, which would match at once.
    for (int16_t code = op::kFirstOperator; code <= op::kLastOperator; ++code) {
        const std::string& symbol = table.Symbol(code);
        size_t k = 0;
        while (k < symbol.size() && AsciiUpper(At(pos + static_cast<int64_t>(k))) == symbol[k]) ++k;
        // A symbol may cover the end marker but nothing after it, where At also gives code 0.
        if (k == symbol.size() && pos + static_cast<int64_t>(k) <= EndMarkerPos() + 1) {
            pos += static_cast<int64_t>(k);
            return code;
        }
    }
    return 0;
}

int16_t FindFunction(std::string_view upperName) {
    const COpTable& table = StandardOpTable();
    for (int16_t code = op::kFirstName; code < op::kCount; ++code) {
        if (table.Symbol(code) == upperName) return code;
    }
    return upperName == "NOT" ? op::Not : 0;
}
