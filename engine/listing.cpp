/*
 * Turns a compiled program back into text by walking its stored entries in order, writing pushed
 * operands by value or name and other opcodes by their table symbol.
 */
#include "engine/listing.h"

#include "engine/op_table.h"
#include "engine/variable.h"

namespace {

std::string QuotedText(const std::string& s) {
    // A text holding both quote kinds goes in double quotes with inner ones doubled: a"b'c becomes
    // "a""b'c".
    if (s.find('"') == std::string::npos) return '"' + s + '"';
    if (s.find('\'') == std::string::npos) return '\'' + s + '\'';
    std::string quoted = "\"";
    for (char c : s) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

std::string OperandText(const DynValue& operand) {
    if (operand.IsReference()) return operand.AsReference()->Name;
    if (operand.Kind() == DynKind::String) return QuotedText(operand.AsString());
    return operand.ToText().value_or("");
}

}  // namespace

std::string ProgramListing(const CompiledProgram& program) {
    const COpTable& table = StandardOpTable();
    std::string listing;
    const int32_t count = program.StoredCount();
    for (int32_t i = 1; i <= count; ++i) {
        const int16_t code = program.rpnOp[i];
        listing += ' ';
        // Push is tested first because its table symbol is empty; codes outside the table add only
        // the blank.
        if (code == op::Push) {
            listing += OperandText(program.rpnArg[i]);
        } else if (code >= 0 && code < op::kCount) {
            listing += table.Symbol(code);
        }
    }
    return listing;
}
