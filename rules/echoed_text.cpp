/*
 * Rewrites control characters byte by byte as visible escapes, so that quoted text stays on one
 * line.
 */
#include "rules/echoed_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned char kLastControl = 0x1F, kDelete = 0x7F;

std::string EscapeOf(unsigned char byte) {
    switch (byte) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative without this cast,
        // pass the test below and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= kLastControl || byte == kDelete) {
            shown += EscapeOf(byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string Quoted(std::string_view text) {
    return "'" + Escaped(text) + "'";
}
