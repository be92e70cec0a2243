#include "engine/language_reference.h"

#include <algorithm>
#include <vector>

#include "engine/expression.h"
#include "engine/operators.h"

namespace {

const char* const kArgumentNames[] = {"a", "b", "c"};

bool IsOperator(const OperatorRow& row) {
    const bool prefix = row.code == op::Negate || row.code == op::Not;
    const bool binary = row.code >= op::kFirstBinary && row.code <= op::kLastOperator;
    return (prefix || binary) && !row.summary.empty();
}

bool IsConstant(const OperatorRow& row) {
    return row.code >= op::kFirstName && row.argCount == 0;
}

bool IsFunction(const OperatorRow& row) {
    return row.code >= op::kFirstName && row.argCount > 0;
}

// How the entry is written: "a ^ b", "-a", "NOT a", "PI", "MID(a, b, c)".
std::string Usage(const OperatorRow& row) {
    const std::string symbol(row.symbol);
    if (row.code == op::Negate) return "-a";
    if (row.code == op::Not) return "NOT a";
    if (IsOperator(row)) return "a " + symbol + " b";
    if (IsConstant(row)) return symbol;
    std::string usage = symbol + "(";
    for (int k = 0; k < row.argCount; ++k)
        usage += std::string(k > 0 ? ", " : "") + kArgumentNames[k];
    return usage + ")";
}

std::string KindInWords(const DynValue& value, const std::string& text) {
    switch (value.Kind()) {
        case DynKind::Int16:
        case DynKind::Int32:
            return "the whole number " + text;
        case DynKind::Single:
        case DynKind::Double:
            return "the double " + text;
        case DynKind::Boolean:
            return value.AsBoolean() ? "True (-1)" : "False (0)";
        case DynKind::String:
            return "the text \"" + text + "\"";
        case DynKind::Empty:
        case DynKind::Reference:
            break;
    }
    return "nothing";
}

std::string RefusedInWords(const EngineError& error) {
    switch (error.Kind()) {
        case EngineErrorKind::Overflow:
            return "refused: out of range";
        case EngineErrorKind::ConversionFailure:
            return "refused: cannot be read";
        case EngineErrorKind::IndexOutOfRange:
            break;
    }
    return "refused: too long";
}

// The rows that the reference lists, in table order or by priority.
std::vector<const OperatorRow*> RowsWhere(bool (*wanted)(const OperatorRow&)) {
    std::vector<const OperatorRow*> rows;
    for (const OperatorRow& row : kOperators) {
        if (wanted(row)) rows.push_back(&row);
    }
    return rows;
}

std::vector<const OperatorRow*> OperatorsByPriority() {
    std::vector<const OperatorRow*> rows = RowsWhere(IsOperator);
    // Equal priorities keep the table's order.
    std::sort(rows.begin(), rows.end(), [](const OperatorRow* a, const OperatorRow* b) {
        return a->priority != b->priority ? a->priority > b->priority : a->code < b->code;
    });
    return rows;
}

std::string Code(std::string_view text) {
    return "`" + std::string(text) + "`";
}

// "`1E3` is the whole number 1000", "`1/0` fails: "Division by zero"".
std::string Example(const std::string& expression) {
    const std::string value = ValueInWords(expression);
    return Code(expression) + (value.starts_with("fails") ? " " : " is ") + value;
}

std::string ExampleCell(const OperatorRow& row) {
    return row.example.empty() ? "" : Example(std::string(row.example));
}

// "`1.0e-3` (the double 0.001)".
std::string Aside(const std::string& expression) {
    return Code(expression) + " (" + ValueInWords(expression) + ")";
}

std::string TableRow(const std::vector<std::string>& cells) {
    std::string line = "|";
    for (const std::string& cell : cells) line += " " + cell + " |";
    return line + "\n";
}

std::string ValuesSection() {
    return "## Values and their kinds\n\n"
           "Every value has a kind, and the operations follow the kinds:\n\n"
           "| Kind | Where it comes from |\n"
           "| --- | --- |\n"
           "| whole number | a literal without a decimal point, `SGN`, `LEN`, `INSTR`, `ASC`, "
           "`\\`, `MOD`, and `+ - *` of whole numbers |\n"
           "| double | a literal with a decimal point, x and y of the grid, `PI`, `DEG`, `RAD`, "
           "`/`, `^` and every function of a number (the pointer's readout takes x and y in "
           "single precision) |\n"
           "| truth value | the comparisons, and `AND`, `OR`, `XOR`, `NOT` of truth values: True "
           "counts as -1 and False as 0 |\n"
           "| text | a literal in quotes, `&`, `SPACE`, `STRING`, `LEFT`, `RIGHT`, `MID` |\n\n"
           "- x and y are the point of the grid. Any other name is a parameter: unset, it is "
           "Empty, so it counts as 0 (and as \"\" in a text); the exploring view's rows and "
           "`zephyl --param NAME=VALUE` give it a number (the main window leaves it unset).\n"
           "- Whole numbers never wrap around: a result too large for 32 bits becomes a "
           "double, so " +
           Example("100000 * 100000") + ".\n" +
           "- A truth value counts as -1 or 0 in arithmetic: " + Example("(1 < 2) * 5") + ".\n" +
           "- The plot takes the value as a number; a text that does not read as one leaves a "
           "hole. A double that would be infinite or not a number is a failure, never a "
           "value.\n\n";
}

std::string LiteralsSection() {
    return "## Literals\n\n"
           "- A number with a decimal point is a double: " +
           Example("1.5E+3") + ", " + Example(".5") +
           ". The exponent may be written with E, e, D or d.\n" +
           "- A number without a decimal point is a whole number, at most 2147483647, "
           "exponent included: " +
           Example("1E3") + ", " + Example("1e-3") + " (see Traps).\n" +
           "- A text is written in double or single quotes; the quote doubled stands for itself: " +
           Example("'it''s'") + ".\n" +
           "- Names of functions, constants and word operators are read without regard to letter "
           "case: `sin(x)`, `Sin(x)` and `SIN(x)` are the same. A name is letters, digits and `_`, "
           "starting with a letter.\n"
           "- Blanks may stand between any two parts; a tab is not a blank.\n"
           "- There is no implied multiplication: `2x` and `2(x + 1)` are refused; write `2 * "
           "x`.\n\n";
}

std::string OperatorsSection() {
    std::string text =
        "## Operators by priority\n\n"
        "From the tightest binding down. A function call binds tighter than any operator "
        "(priority " +
        std::to_string(operator_rows::kFunctionPriority) +
        "). Operators of equal priority group from the left: " + Example("2^3^2") + " and " +
        Example("8 / 4 / 2") +
        ". `MOD`, `AND`, `OR` and `XOR` need a blank or a bracket on each side.\n\n"
        "| Priority | Operator | What it gives | Example |\n"
        "| --- | --- | --- | --- |\n";
    for (const OperatorRow* row : OperatorsByPriority()) {
        text += TableRow({std::to_string(row->priority), Code(Usage(*row)),
                          std::string(row->summary), ExampleCell(*row)});
    }
    return text + "\n";
}

std::string FunctionsSection() {
    std::string text =
        "## Constants\n\n"
        "A constant needs no brackets; `PI()` is allowed too.\n\n"
        "| Constant | What it is | Value |\n"
        "| --- | --- | --- |\n";
    for (const OperatorRow* row : RowsWhere(IsConstant)) {
        text += TableRow({Code(row->symbol), std::string(row->summary), ExampleCell(*row)});
    }
    text +=
        "\n## Functions\n\n"
        "A function's arguments are in brackets, separated by commas. Angles are in radians, "
        "except for the `_D` functions, which take degrees.\n\n"
        "| Function | What it gives | Example |\n"
        "| --- | --- | --- |\n";
    for (const OperatorRow* row : RowsWhere(IsFunction)) {
        text += TableRow({Code(Usage(*row)), std::string(row->summary), ExampleCell(*row)});
    }
    return text + "\n";
}

std::string GuardInWords(Guard guard) {
    switch (guard) {
        case Guard::NonZeroDivisor:
            return "b is 0";
        case Guard::Positive:
            return "a is 0 or less";
        case Guard::UnitInterval:
            return "a is below -1 or above 1";
        case Guard::None:
            break;
    }
    return "";
}

std::string DomainErrorsSection() {
    std::string text =
        "## Domain errors\n\n"
        "Five operations test their argument first and stop with an error of their own:\n\n"
        "| Operation | Fails where | Error |\n"
        "| --- | --- | --- |\n";
    for (const OperatorRow& row : kOperators) {
        if (row.guard == Guard::None) continue;
        text += TableRow({Code(Usage(row)), GuardInWords(row.guard),
                          "\"" + std::string(row.domainError) + "\""});
    }
    return text + "\nOther steps fail too: a result too large (" + Example("EXP(1000)") +
           "), no real result (" + Example("SQR(-4)") + ", " + Example("(-8) ^ (1 / 3)") +
           "), a zero divisor in `\\`, `MOD`, `CSC` and `COT` (" + Example("7 MOD 0") +
           "). In the plot every point that fails is a hole, drawn in the hole colour.\n\n";
}

std::string TrapsSection() {
    return "## Traps\n\n"
           "- A literal without a decimal point is a whole number, exponent and all: " +
           Example("1E3") + ", but " + Example("1e-3") + ": write " + Aside("1.0e-3") +
           ". Such a literal is rounded, a half to the even neighbour: " + Example("25E-1") +
           ".\n" + "- A whole-number literal beyond 32 bits is refused: " + Example("3e9") +
           "; write " + Aside("3.0e9") + ".\n" +
           "- `LOG` is base 10 and `LN` natural: " + Example("LOG(100)") + ", " +
           Example("LN(100)") + ".\n" +
           "- Angles are in radians except for `SIN_D`, `COS_D` and `TAN_D`: " +
           Example("SIN(90)") + ", " + Example("SIN_D(90)") + ".\n" +
           "- `SQR` is the square root, not the square: " + Example("SQR(9)") +
           "; the square is `x^2`.\n" +
           "- A minus sign right before a number is part of the number, so " + Example("-2^2") +
           ", while `-x^2` is -(x^2).\n" +
           "- `IIF` works out all three arguments before it chooses: `IIF(x = 0, 0, 1 / x)` "
           "still fails at x = 0.\n" +
           "- There is no `SQRT`, `LOG10`, `ATAN2`, `FLOOR` or `CEIL`: a refusal names the "
           "function meant (`SQR`, `LOG`, `INT`, ...).\n";
}

}  // namespace

std::string ValueInWords(const std::string& expression) {
    CExpression engine;
    try {
        engine.SetExpression(expression);
    } catch (const EngineError& error) {
        return RefusedInWords(error);
    }
    if (engine.ErrorCode() != 0) return "refused: " + engine.ErrorDescription();
    const DynValue value = engine.Value({});
    if (engine.ErrorCode() != 0) return "fails: \"" + engine.ErrorDescription() + "\"";
    return KindInWords(value, value.ToText().value_or(""));
}

std::string LanguageReferenceMarkdown() {
    return "<!-- Written from the operator rows of engine/operators.h by LanguageReferenceMarkdown "
           "(engine/language_reference.cpp); do not edit by hand. Regenerate with: cmake --build "
           "build --target language-doc -->\n\n"
           "# The expression language\n\n"
           "An expression is a formula in x and y, such as `SIN(x^2 + y^2) / (x^2 + y^2)`, typed "
           "in the box \"f(x,y) =\" or given with `--expression`. `zephyl --functions` lists the "
           "operators and functions below; F1 in the window opens this page.\n\n" +
           ValuesSection() + LiteralsSection() + OperatorsSection() + FunctionsSection() +
           DomainErrorsSection() + TrapsSection();
}

std::string FunctionListText() {
    const auto line = [](const OperatorRow& row) {
        std::string usage = Usage(row);
        usage.resize(std::max<size_t>(usage.size() + 2, 16), ' ');
        std::string text = "  " + usage + std::string(row.summary);
        if (!row.example.empty()) {
            std::string example = Example(std::string(row.example));
            std::erase(example, '`');  // plain text, not markdown
            text += "; " + example;
        }
        return text + "\n";
    };
    std::string text = "Operators, from the tightest binding (equal ones group from the left):\n";
    for (const OperatorRow* row : OperatorsByPriority()) text += line(*row);
    text += "Constants:\n";
    for (const OperatorRow* row : RowsWhere(IsConstant)) text += line(*row);
    text += "Functions (angles in radians, except the _D functions in degrees):\n";
    for (const OperatorRow* row : RowsWhere(IsFunction)) text += line(*row);
    return text;
}
