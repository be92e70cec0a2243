/*
 * Compiles an expression and, when the engine refuses it, puts together the reason, the position
 * and some hints. A refusal arrives in two ways, as an error code left in the engine or as a
 * thrown EngineError, and CompileText turns both into one CompileFault. The hints come from a
 * separate scan of the text that knows nothing of the engine's error position, so a hint may
 * concern another place than the reason does. That scan moves one index forward, and the readers
 * of strings and literals advance it by reference.
 */
#include "rules/expression_refusal.h"

#include <algorithm>
#include <string_view>

#include "engine/ascii_case.h"
#include "engine/dyn_value.h"
#include "engine/number_text.h"
#include "engine/op_codes.h"
#include "engine/operators.h"
#include "engine/scanner.h"

// The position is shown only when it is above 0; otherwise the description stands alone.
std::string CompileErrorDetail(const CExpression& engine) {
    if (engine.ErrorPos() <= 0) return engine.ErrorDescription();
    return "position " + std::to_string(engine.ErrorPos()) + ": " + engine.ErrorDescription();
}

// Words the thrown kinds in terms of the user's text; a kind without a case falls through to the
// error's own message.
std::string RaisedCompileErrorDetail(const EngineError& error) {
    switch (error.Kind()) {
        case EngineErrorKind::Overflow:
            return "a number in it is out of range";
        case EngineErrorKind::ConversionFailure:
            return "a number in it cannot be read";
        case EngineErrorKind::IndexOutOfRange:
            return "it is too long or nested too deeply";
    }
    return error.what();
}

// An empty result means that the text compiled. A thrown error is reported with position 0, since
// no position is taken from it.
std::optional<CompileFault> CompileText(CExpression& engine, const std::string& text) {
    try {
        engine.SetExpression(text);
    } catch (const EngineError& error) {
        return CompileFault{RaisedCompileErrorDetail(error), 0, ExpressionHints(text)};
    }
    if (engine.ErrorCode() == 0) return std::nullopt;
    return CompileFault{CompileErrorDetail(engine), engine.ErrorPos(), ExpressionHints(text)};
}

namespace {

// A function of another language and what stands for it here: a function of the table, or a
// formula in words where there is none.
struct OtherName {
    std::string_view name;
    std::string_view counterpart;  // a name of the table; empty for a formula
    std::string_view words;        // what the counterpart is, or the formula
};

// Searched from the top for an exact match with an upper-cased name, so entries must be in upper
// case. HintForCall comes here only after FindFunction has found nothing, so an entry that the
// engine's table also knows would have no effect.
constexpr OtherName kOtherNames[] = {
    {"SQRT", "SQR", "the square root"},
    {"LOG10", "LOG", "the base-10 logarithm"},
    {"LG", "LOG", "the base-10 logarithm"},
    {"ARCTAN", "ATN", "the arctangent"},
    {"ARCTG", "ATN", "the arctangent"},
    {"ARCSIN", "ASIN", "the arcsine"},
    {"ARCCOS", "ACOS", "the arccosine"},
    {"TG", "TAN", "the tangent"},
    {"CTG", "COT", "the cotangent"},
    {"COTAN", "COT", "the cotangent"},
    {"FLOOR", "INT", "the greatest whole number not above its argument"},
    {"TRUNC", "FIX", "the number with its fraction dropped"},
    {"TRUNCATE", "FIX", "the number with its fraction dropped"},
    {"SIGN", "SGN", "the sign"},
    {"SIGNUM", "SGN", "the sign"},
    {"FABS", "ABS", "the absolute value"},
    {"POWER", "POW", "the power"},
    {"IF", "IIF", "the choice"},
    {"SIND", "SIN_D", "the sine in degrees"},
    {"COSD", "COS_D", "the cosine in degrees"},
    {"TAND", "TAN_D", "the tangent in degrees"},
    {"ATAN2", "", "ATN(y / x) is the angle where x > 0 (add PI where x < 0)"},
    {"ARCTAN2", "", "ATN(y / x) is the angle where x > 0 (add PI where x < 0)"},
    {"CEIL", "", "-INT(-x) rounds x up"},
    {"CEILING", "", "-INT(-x) rounds x up"},
    {"ROUND", "", "INT(x + 0.5) rounds x to the nearest whole number"},
    {"CBRT", "", "x ^ (1 / 3) is the cube root of x >= 0"},
    {"HYPOT", "", "SQR(x^2 + y^2) is the length of (x, y)"},
    {"LOG2", "", "LOG(x) / LOG(2) is the base-2 logarithm"},
    {"SINH", "", "(EXP(x) - EXP(-x)) / 2 is the hyperbolic sine"},
    {"COSH", "", "(EXP(x) + EXP(-x)) / 2 is the hyperbolic cosine"},
    {"TANH", "", "(EXP(2 * x) - 1) / (EXP(2 * x) + 1) is the hyperbolic tangent"},
    {"RADIANS", "", "x * DEG turns degrees into radians"},
    {"DEGREES", "", "x * RAD turns radians into degrees"},
    {"SQ", "", "x^2 is the square"},
    {"SQUARE", "", "x^2 is the square"},
    {"FMOD", "", "a MOD b is the remainder"},
};

// Relies on the word operators having consecutive codes, and on the caller passing the name in
// upper case.
bool IsWordOperator(std::string_view upper) {
    for (int code = op::kFirstWordOperator; code <= op::kLastWordOperator; ++code) {
        if (Row(code).symbol == upper) return true;
    }
    return false;
}

// Edits (insertions, deletions, changes, swaps of neighbours) that turn a into b.
size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; the extra
    // row and column stand for the empty prefix, reached by deletions or insertions alone.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours counts as one edit: for SNI and SIN the last cell takes d[1][1]
            // + 1 = 1, where two changes would have cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The function of the table nearest to a misspelt name, if one is near enough to be meant.
std::string_view NearestFunction(std::string_view upper) {
    // Short names get one edit, since two would turn a name of three letters into almost any
    // other.
    const size_t allowed = upper.size() <= 4 ? 1 : 2;
    std::string_view best;
    // Starting one above the allowance lets the strict comparison below enforce the limit too;
    // among equally near names the first in the table stays.
    size_t bestDistance = allowed + 1;
    for (int code = op::kFirstName; code < op::kCount; ++code) {
        // Names without arguments are constants, and the hint is for a name followed by a bracket.
        if (Row(code).argCount == 0) continue;
        const size_t distance = EditDistance(upper, Row(code).symbol);
        if (distance < bestDistance) {
            best = Row(code).symbol;
            bestDistance = distance;
        }
    }
    return best;
}

// What a name followed by "(" that is no function of the table may have meant.
std::string HintForCall(const std::string& name) {
    const std::string upper = AsciiUpperCase(name);
    const int16_t code = FindFunction(upper);
    // Code 0 means the name was not found. NOT is let through by its code, whatever its argument
    // count, as it may stand before a bracket; a function that takes arguments needs no hint
    // either.
    if (code == op::Not || (code != 0 && Row(code).argCount > 0)) return "";
    if (code != 0) {
        return upper + " is a constant (" + std::string(Row(code).summary) +
               ") and takes no arguments";
    }
    if (IsWordOperator(upper)) return upper + " is an operator: write a " + upper + " b";
    // Has to come before the spelling search, where a single letter would be one edit away from
    // any two-letter function containing it. The name is shown in the user's own case.
    if (upper.size() == 1) {
        return "there is no implied multiplication: write " + name + " * (...)";
    }
    const std::string none = "there is no function " + upper;
    for (const OtherName& other : kOtherNames) {
        if (other.name != upper) continue;
        if (other.counterpart.empty()) return none + "; " + std::string(other.words);
        return none + "; " + std::string(other.counterpart) + " is " + std::string(other.words);
    }
    const std::string_view nearest = NearestFunction(upper);
    if (!nearest.empty()) return none + "; did you mean " + std::string(nearest) + "?";
    return none;
}

// A numeric literal as the compiler reads it, from its first digit or ".".
struct Literal {
    std::string text;
    bool decimal = false;
    // Counted from the start of the literal, not of the whole expression, so that DecimalForm can
    // cut text at it.
    size_t exponentAt = std::string::npos;  // where its exponent letter stands
};

// Called with i on a digit or a point, so at least one character is consumed and the caller's scan
// moves on; i ends just past the literal. 2.5E-3 gives decimal true and exponentAt 3.
Literal ReadLiteral(const std::string& text, size_t& i) {
    Literal literal;
    const size_t start = i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        literal.decimal = true;
        for (++i; i < text.size() && IsDigitChar(text[i]); ++i) {
        }
    }
    // The letter is taken even when no digits follow it; HintForLiteral has a message for that
    // case.
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        literal.exponentAt = i - start;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        while (i < text.size() && IsDigitChar(text[i])) ++i;
    }
    literal.text = text.substr(start, i - start);
    return literal;
}

// The literal with a decimal point, which makes it a double: 1e-3 as 1.0e-3.
std::string DecimalForm(const Literal& literal) {
    // Meant for literals without a point: 1.5 would become 1.5.0.
    if (literal.exponentAt == std::string::npos) return literal.text + ".0";
    return literal.text.substr(0, literal.exponentAt) + ".0" +
           literal.text.substr(literal.exponentAt);
}

// A whole-number literal that does not read as it looks: one whose exponent makes it round, or
// one beyond the 32-bit range.
std::string HintForLiteral(const Literal& literal) {
    if (literal.decimal) return "";
    double value = 0;
    if (ParseNumber(literal.text, value) == NumberParse::NotNumber) {
        return literal.text + " has no digits after its exponent letter";
    }
    int32_t whole = 0;
    const std::string decimal = DecimalForm(literal);
    // Reached by 3000000000, for example, which does not fit in 32 bits; the hint then offers
    // 3000000000.0.
    if (RoundToInt32(value, whole) != DynStatus::Ok) {
        return literal.text + " is a whole number (no decimal point), and whole numbers end at " +
               "2147483647; write " + decimal + " for a double";
    }
    // 1e3 is exactly 1000 and gets no hint, while 1e-3 rounds to 0, differs from its value and
    // gets one.
    if (static_cast<double>(whole) == value) return "";
    return literal.text + " is a whole number (no decimal point), so it reads as " +
           std::to_string(whole) + "; write " + decimal + " for " + NumberText(value);
}

// Starts on the opening delimiter and leaves i just past the closing one, or at the end of the
// text when the string is never closed. Nothing inside a string is taken for a name or a number.
void SkipString(const std::string& text, size_t& i) {
    const char quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;  // a doubled delimiter stands for one
            continue;
        }
        ++i;
        return;
    }
}

size_t AfterBlanks(const std::string& text, size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

// More than a few hints would bury the refusal; a long text of odd names also stays cheap.
constexpr size_t kMaxHints = 4;

// An empty hint means there is nothing to say, so callers pass results on unchecked. Equal hints
// are kept once: sqrt(x) + sqrt(y) yields a single line.
void AddOnce(std::vector<std::string>& hints, std::string hint) {
    if (hint.empty() || hints.size() >= kMaxHints) return;
    if (std::find(hints.begin(), hints.end(), hint) != hints.end()) return;
    hints.push_back(std::move(hint));
}

// After a number, a name or a bracket where an operator belongs: 2x, 2(x + 1).
std::string HintForJuxtaposition(const std::string& text, const Literal& literal, size_t next) {
    // next is already past any blanks, so 2 x is treated like 2x; at the end of the text nothing
    // follows the number.
    if (next >= text.size()) return "";
    if (text[next] == '(') {
        return "there is no implied multiplication: write " + literal.text + " * (...)";
    }
    if (!IsLetterChar(text[next])) return "";
    size_t end = next;
    while (end < text.size() &&
           (IsLetterChar(text[end]) || IsDigitChar(text[end]) || text[end] == '_')) {
        ++end;
    }
    const std::string name = text.substr(next, end - next);
    // In 2 MOD 3 the name is the operator itself, so nothing is missing.
    if (IsWordOperator(AsciiUpperCase(name))) return "";
    return "there is no implied multiplication: write " + literal.text + " * " + name;
}

}  // namespace

std::vector<std::string> ExpressionHints(const std::string& text) {
    std::vector<std::string> hints;
    size_t i = 0;
    while (i < text.size() && hints.size() < kMaxHints) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            SkipString(text, i);
        } else if (IsLetterChar(c)) {
            const size_t start = i;
            // Digits belong to the name once it has begun; otherwise the 10 of LOG10 would be read
            // as a literal standing before the bracket.
            while (i < text.size() &&
                   (IsLetterChar(text[i]) || IsDigitChar(text[i]) || text[i] == '_')) {
                ++i;
            }
            const size_t next = AfterBlanks(text, i);
            // Only a name with a bracket after it is judged; a bare name such as a variable passes
            // without a hint.
            if (next < text.size() && text[next] == '(') {
                AddOnce(hints, HintForCall(text.substr(start, i - start)));
            }
        } else if (IsDigitChar(c) || c == '.') {
            const Literal literal = ReadLiteral(text, i);
            // One literal may earn both hints, as 1e-3x does. ReadLiteral has moved i past the
            // number by now, so the second looks at what follows it.
            AddOnce(hints, HintForLiteral(literal));
            AddOnce(hints, HintForJuxtaposition(text, literal, AfterBlanks(text, i)));
        } else {
            ++i;
        }
    }
    return hints;
}
